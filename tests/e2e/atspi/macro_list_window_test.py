"""The macro list window as a person meets it: its list, buttons, status bar and context menu,
and deleting a macro, on the real program through its accessibility tree and real input."""

import os
import unittest
from unittest import mock

import pyatspi

from keyloom_atspi import (KeyloomTestCase, StandInBrowser, click, column_headers, find,
                           find_all, has_state, is_enabled, menu_items, press_key, table_cells,
                           wait_for, xdotool)

CATALOGUE = (
    "[Main]\nEntries=4\n"
    "[Macro1]\nName=Editor\nType=1\nHotKey=16449\nFileName=mousepad~~~~\n"
    "[Macro2]\nName=Greeting\nType=4\nFileName=Greeting.key\nTrigger=Mail\nHotKey=8304\n"
    "[Macro3]\nName=Clicks\nType=3\nFileName=Clicks.dat\nSpeed=1\n"
    "[Macro4]\nName=Letter\nType=4\nFileName=Letter.key\n"
)
FILES = {"Greeting.key": "Hello", "Greeting.dat": "x", "Clicks.dat": "x", "Letter.key": "Dear"}
BUTTONS = ["Help", "New Macro", "Edit Macro", "Delete Macro", "Hide"]


class MacroListWindowTest(KeyloomTestCase):
    def open_list(self, catalogue=CATALOGUE):
        # No FirstRun key: a first start shows the window.
        self.program = self.start(catalogue, FILES)
        self.window = self.program.window("Ostrel Keyloom")
        self.program.x_window("Ostrel Keyloom")
        self.list = self.program.control(self.window, "tree", "Macros")
        return self.window

    def button(self, caption):
        return self.program.control(self.window, "push button", caption)

    def enabled_buttons(self):
        return {caption: is_enabled(self.button(caption)) for caption in BUTTONS}

    def status_text(self):
        return find_all(self.window, "status bar")[0].name

    def row_cell(self, row):
        return self.list.queryTable().getAccessibleAt(row, 0)

    def test_shows_the_columns_rows_and_buttons_in_their_start_states(self):
        self.open_list()
        self.assertEqual(column_headers(self.list),
                         ["Macro Name", "Shortcut Keys", "Window Trigger"])
        wait_for("four rows", lambda: len(table_cells(self.list)) == 4)
        self.assertEqual(table_cells(self.list), [
            ["Editor", "Ctrl+A", ""],
            ["Greeting", "Shift+F1", "Mail"],
            ["Clicks", "", ""],
            ["Letter", "", ""],
        ])
        buttons = [b.name for b in find_all(self.window, "push button")]
        self.assertEqual(buttons, BUTTONS)
        self.assertEqual(self.enabled_buttons(), {
            "Help": True, "New Macro": True, "Edit Macro": False, "Delete Macro": False,
            "Hide": True})
        self.assertEqual(self.status_text(), "")

    def test_a_catalogue_with_lines_ending_in_cr_cr_lf_shows_its_macros_and_keeps_them(self):
        # As a Windows tool can leave a file that already had CR LF line ends.
        self.open_list(CATALOGUE.replace("\n", "\r\r\n"))
        wait_for("four rows", lambda: len(table_cells(self.list)) == 4)
        self.assertEqual([row[0] for row in table_cells(self.list)],
                         ["Editor", "Greeting", "Clicks", "Letter"])
        # The first start's write of FirstRun keeps every line end as it was.
        wait_for("FirstRun written", lambda: b"FirstRun" in self.program.read_bytes("macros.ini"))
        written = CATALOGUE.replace("Entries=4\n", "Entries=4\nFirstRun=0\n")
        self.assertEqual(self.program.read_bytes("macros.ini"),
                         written.replace("\n", "\r\r\n").encode())

    def test_a_click_on_a_row_names_the_macro_and_enables_its_buttons(self):
        self.open_list()
        click(self.row_cell(1))
        wait_for("the status text of Greeting",
                 lambda: self.status_text() == "Greeting - Advanced Macro")
        wait_for("Edit Macro and Delete Macro enabled",
                 lambda: self.enabled_buttons()["Edit Macro"]
                 and self.enabled_buttons()["Delete Macro"])
        click(self.row_cell(0))
        wait_for("the status text of Editor",
                 lambda: self.status_text() == "Editor - Starts an Application or Document")

    def test_the_arrow_keys_change_the_status_text_but_no_button(self):
        self.open_list()
        click(self.row_cell(0))
        wait_for("the status text of Editor", lambda: self.status_text().startswith("Editor"))
        # A click beside the rows: nothing is chosen, and the buttons that need a macro go.
        cells = self.list.queryTable()
        last = cells.getAccessibleAt(cells.nRows - 1, 0).queryComponent().getExtents(0)
        list_box = self.list.queryComponent().getExtents(0)
        xdotool("mousemove", last.x + 20, (last.y + last.height + list_box.y + list_box.height) // 2,
                "click", 1)
        wait_for("the status text cleared", lambda: self.status_text() == "")
        self.assertFalse(self.enabled_buttons()["Delete Macro"])
        self.assertFalse(self.enabled_buttons()["Edit Macro"])
        press_key("Down")
        wait_for("the status text of the row chosen by the keyboard",
                 lambda: self.status_text() != "")
        self.assertIn(self.status_text(), ["Editor - Starts an Application or Document",
                                           "Greeting - Advanced Macro"])
        self.assertFalse(self.enabled_buttons()["Delete Macro"])
        self.assertFalse(self.enabled_buttons()["Edit Macro"])

    def test_the_context_menu_lists_its_items_in_order(self):
        self.open_list()
        menu = self.program.open_popup_menu(self.row_cell(2))
        items = [(item.name, is_enabled(item)) for item in menu_items(menu)]
        self.assertEqual(items, [
            ("New Macro", True), ("Delete Macro", True), ("Create Shortcut...", True),
            ("Print Macro List", True), ("Properties", True)])
        folders = self.program.open_submenu(
            next(item for item in menu_items(menu) if item.name == "Create Shortcut..."))
        self.assertEqual([(item.name, is_enabled(item)) for item in menu_items(folders)], [
            ("On Desktop", True), ("On Start Menu", True), ("On Programs Menu", True),
            ("In StartUp Folder", True), ("In Favorites Folder", True),
            ("In Personal Folder", True)])
        # A right click is no click: the status text stays as it was.
        self.assertEqual(self.status_text(), "")
        press_key("Escape")
        press_key("Escape")

    def delete_row(self, row, answer):
        click(self.row_cell(row))
        wait_for("Delete Macro enabled", lambda: self.enabled_buttons()["Delete Macro"])
        click(self.button("Delete Macro"))
        question = self.program.window("Warning")
        self.assertIsNotNone(find(question, "label",
                                  "Are you sure you want to delete this macro?"))
        click(self.program.control(question, "push button", answer))

    def test_delete_asks_then_renumbers_the_catalogue_and_deletes_the_files(self):
        self.open_list()
        self.delete_row(1, "Yes")
        wait_for("three rows", lambda: len(table_cells(self.list)) == 3)
        self.assertEqual([row[0] for row in table_cells(self.list)],
                         ["Editor", "Clicks", "Letter"])
        catalogue = self.program.read("macros.ini")
        self.assertIn("Entries=3", catalogue)
        self.assertIn("[Macro2]\nName=Clicks\nType=3\nFileName=Clicks.dat\nSpeed=1\n", catalogue)
        self.assertIn("[Macro3]\nName=Letter\nType=4\nFileName=Letter.key\n", catalogue)
        self.assertNotIn("[Macro4]", catalogue)
        self.assertFalse(self.program.exists("Greeting.key"))
        self.assertFalse(self.program.exists("Greeting.dat"))
        self.assertTrue(self.program.exists("Clicks.dat"))
        self.assertTrue(self.program.exists("Letter.key"))
        # The deleted macro was the chosen one: nothing names it or acts on it any more.
        self.assertFalse(self.enabled_buttons()["Delete Macro"])
        self.assertFalse(self.enabled_buttons()["Edit Macro"])
        self.assertEqual(self.status_text(), "")

    def test_no_to_the_question_changes_nothing(self):
        self.open_list()
        before = self.program.read("macros.ini")
        self.delete_row(1, "No")
        wait_for("the question gone", lambda: self.program.showing_window("Warning") is None)
        self.assertEqual(self.program.read("macros.ini"), before)
        self.assertTrue(self.program.exists("Greeting.key"))
        self.assertEqual(len(table_cells(self.list)), 4)

    def test_after_a_delete_the_hotkeys_follow_their_macros(self):
        # Ctrl+Shift+F5 belongs to "Touch"; once "Gone" is deleted, "Touch" is slot 1.
        self.open_list(
            "[Main]\nEntries=3\n"
            "[Macro1]\nName=Gone\nType=1\nFileName=true~~~~\n"
            "[Macro2]\nName=Touch\nType=1\nHotKey=24692\nFileName=touch~~{folder}/touched~~\n"
            "[Macro3]\nName=Other\nType=1\nFileName=touch~~{folder}/other~~\n")
        self.delete_row(0, "Yes")
        wait_for("two rows", lambda: len(table_cells(self.list)) == 2)
        press_key("ctrl+shift+F5")
        wait_for("the file that Touch makes", lambda: self.program.exists("touched"))
        self.assertFalse(self.program.exists("other"))

    def test_double_click_and_edit_macro_open_the_properties_new_macro_the_assistant(self):
        self.open_list()
        click(self.row_cell(1), repeat=2)
        self.program.window("Macro Properties")
        press_key("Escape")
        wait_for("the properties closed",
                 lambda: self.program.showing_window("Macro Properties") is None)
        click(self.button("Edit Macro"))
        self.program.window("Macro Properties")
        press_key("Escape")
        wait_for("the properties closed",
                 lambda: self.program.showing_window("Macro Properties") is None)
        click(self.button("New Macro"))
        self.program.window("Macro Assistant")
        press_key("Escape")

    def test_hide_saves_the_placement(self):
        self.open_list()
        click(self.button("Hide"))
        wait_for("the placement saved", lambda: "[Position]\nWidth=" in self.program.read(
            "macros.ini"))
        # With no notification area to bring it back from, the window is minimized.
        wait_for("the window gone from the screen",
                 lambda: self.program.showing_window("Ostrel Keyloom") is None
                 or has_state(self.window, pyatspi.STATE_ICONIFIED))
        self.assertEqual(self.program.process.poll(), None)

    def test_the_close_box_ends_the_program(self):
        self.open_list()
        click(self.row_cell(0))
        press_key("alt+F4")  # the window manager's close
        self.assertEqual(self.program.ended(), 0)

    def test_a_big_and_odd_catalogue_shows_and_answers(self):
        names = {1: "\t".join(["Tab", "separated"]), 2: "\u05e9\u05dc\u05d5\u05dd macro",
                 3: "L" * 1000, 5: ""}
        slots = []
        for slot in range(1, 10001):
            section = f"[Macro{slot}]\nType=2\n"
            if slot in names:
                section += f"Name={names[slot]}\n"
            elif slot != 4:  # slot 4 has no Name at all
                section += f"Name=Macro number {slot}\n"
            section += {6: "HotKey=99999999\n", 7: "HotKey=-5\n", 8: "HotKey=abc\n"}.get(slot, "")
            slots.append(section)
        self.open_list("[Main]\nEntries=10000\n" + "".join(slots))
        wait_for("10,000 rows", lambda: self.list.queryTable().nRows == 10000)
        cells = self.list.queryTable()
        shown = [cells.getAccessibleAt(row, 0).name for row in range(5)]
        self.assertEqual(shown, [names[1], names[2], names[3], "Macro4", ""])
        click(self.row_cell(2))
        wait_for("the status text of the long name",
                 lambda: self.status_text() == "L" * 1000 + " - Plays back Keystrokes")

    def test_help_and_f1_open_the_help_at_operation(self):
        browser = StandInBrowser()
        self.addCleanup(browser.close)
        pages = browser.pages
        with mock.patch.dict(os.environ, PATH=browser.path):
            self.open_list()
        click(self.button("Help"))
        wait_for("the help opened by Help", lambda: len(pages()) == 1)
        click(self.row_cell(0))
        press_key("F1")
        wait_for("the help opened by F1", lambda: len(pages()) == 2)
        for page in pages():
            self.assertTrue(page.startswith("file:///"), page)
            self.assertTrue(page.endswith("/Keyloom.html#Operation"), page)


if __name__ == "__main__":
    unittest.main()
