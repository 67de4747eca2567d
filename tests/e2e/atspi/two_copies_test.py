"""Two copies of Keyloom on one Keyloom folder, each with its list window, as a person meets
them: a change in one copy shows in the other's list at once, the other keeps its chosen
macro, and a change made from a window that showed a macro since moved by the other copy is
refused with a message and writes nothing. The copies run in two sessions of the user (a second
start in one session opens the list of the copy running there)."""

import shutil
import tempfile
import unittest

import pyatspi

from keyloom_atspi import (KeyloomTestCase, click, find, is_enabled, table_cells, text_of,
                           wait_for)

LIST = "Ostrel Keyloom"
CATALOGUE = (
    "[Main]\nEntries=3\n"
    "[Macro1]\nName=Xray\nType=4\nFileName=Xray.key\n"
    "[Macro2]\nName=Yankee\nType=4\nFileName=Yankee.key\n"
    "[Macro3]\nName=Zulu\nType=4\nFileName=Zulu.key\n"
)
FILES = {"Xray.key": "x", "Yankee.key": "y", "Zulu.key": "z"}
CHANGED = "The macro list was changed by another copy of Keyloom; it has been reloaded."


class ListWindow:
    """One copy's list window, moved to a place of its own on the screen."""

    def __init__(self, program, x, y):
        self.program = program
        self.window = program.window(LIST)
        program.move_window(LIST, x, y)
        self.list = program.control(self.window, "tree", "Macros")
        wait_for("the list moved", lambda: self.list.queryComponent().getExtents(
            pyatspi.DESKTOP_COORDS).x >= x)

    def names(self):
        return [row[0] for row in table_cells(self.list)]

    def status(self):
        return find(self.window, "status bar").name

    def choose(self, name):
        row = self.names().index(name)
        cell = self.list.queryTable().getAccessibleAt(row, 0)
        wait_for(f'"{name}" chosen',
                 lambda: click(cell) or self.status() == f"{name} - Advanced Macro")

    def chosen_rows(self):
        table = self.list.queryTable()
        return [row for row in range(table.nRows) if table.isRowSelected(row)]

    def button(self, caption):
        return self.program.control(self.window, "push button", caption)

    def delete_chosen(self):
        wait_for("Delete Macro enabled", lambda: is_enabled(self.button("Delete Macro")))
        click(self.button("Delete Macro"))
        question = self.program.window("Warning")
        click(self.program.control(question, "push button", "Yes"))
        wait_for("the question gone", lambda: self.program.showing_window("Warning") is None)


class TwoCopiesTest(KeyloomTestCase):
    def open_both(self):
        self.first = self.start(CATALOGUE, FILES)
        self.a = ListWindow(self.first, 0, 0)
        session = tempfile.mkdtemp(prefix="keyloom-session.")
        self.addCleanup(shutil.rmtree, session, True)
        second = self.start_another_copy(self.first, environment={"XDG_RUNTIME_DIR": session})
        self.b = ListWindow(second, 860, 650)

    def test_a_delete_in_one_copy_shows_in_the_other_which_keeps_its_chosen_macro(self):
        self.open_both()
        self.a.choose("Zulu")
        self.b.choose("Xray")
        self.b.delete_chosen()
        wait_for("Xray gone from the other copy's list",
                 lambda: self.a.names() == ["Yankee", "Zulu"])
        self.assertEqual(self.a.chosen_rows(), [1])
        self.assertEqual(self.a.status(), "Zulu - Advanced Macro")
        # The list the copy shows is the one its Delete acts on: Zulu goes, Yankee stays.
        self.a.delete_chosen()
        wait_for("Zulu gone from both lists",
                 lambda: self.a.names() == ["Yankee"] and self.b.names() == ["Yankee"])
        self.assertTrue(self.first.exists("Yankee.key"))
        self.assertFalse(self.first.exists("Zulu.key"))
        self.assertFalse(self.first.exists("Xray.key"))
        self.assertIn("[Macro1]\nName=Yankee\n", self.first.read("macros.ini"))

    def test_a_deleted_chosen_macro_leaves_nothing_chosen_in_the_other_copy(self):
        self.open_both()
        self.a.choose("Yankee")
        self.b.choose("Yankee")
        self.b.delete_chosen()
        wait_for("Yankee gone from the other copy's list",
                 lambda: self.a.names() == ["Xray", "Zulu"])
        self.assertEqual(self.a.chosen_rows(), [])
        self.assertEqual(self.a.status(), "")
        self.assertFalse(is_enabled(self.a.button("Delete Macro")))
        self.assertFalse(is_enabled(self.a.button("Edit Macro")))

    def test_properties_ok_after_the_other_copy_moved_the_macro_changes_nothing(self):
        self.open_both()
        self.a.choose("Zulu")
        click(self.a.button("Edit Macro"))
        dialog = self.first.window("Macro Properties")
        name = self.first.control(dialog, "text", "Name")
        self.b.choose("Xray")
        self.b.delete_chosen()
        wait_for("Xray gone from the other copy's list",
                 lambda: self.a.names() == ["Yankee", "Zulu"])
        name.queryEditableText().setTextContents("Zed")
        wait_for('"Zed" typed', lambda: text_of(name) == "Zed")
        click(self.first.control(dialog, "push button", "OK"))
        box = self.first.window("Keyloom")
        self.assertIsNotNone(find(box, "label", CHANGED))
        click(self.first.control(box, "push button", "OK"))
        wait_for("the dialog closed",
                 lambda: self.first.showing_window("Macro Properties") is None)
        catalogue = self.first.read("macros.ini")
        self.assertIn("[Macro2]\nName=Zulu\nType=4\nFileName=Zulu.key\n", catalogue)
        self.assertNotIn("Zed", catalogue)
        self.assertEqual(self.first.read("Zulu.key"), "z")
        self.assertEqual(self.a.names(), ["Yankee", "Zulu"])


if __name__ == "__main__":
    unittest.main()
