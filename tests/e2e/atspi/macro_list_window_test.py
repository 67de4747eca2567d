"""The macro list window as a person meets it: its list, buttons, status bar and context menu,
and deleting a macro, on the real program through its accessibility tree and real input."""

import unittest

from keyloom_atspi import (KeyloomTestCase, click, column_headers, find, find_all, is_enabled,
                           menu_items, press_key, table_cells, wait_for, xdotool)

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
        xdotool("mousemove", "--sync", last.x + 20, (last.y + last.height + list_box.y
                                                     + list_box.height) // 2)
        xdotool("click", 1)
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
        self.assertEqual(self.status_text(), "Clicks - Plays back Mouse and Keyboard")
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
        self.assertFalse(self.enabled_buttons()["Delete Macro"])

    def test_no_to_the_question_changes_nothing(self):
        self.open_list()
        before = self.program.read("macros.ini")
        self.delete_row(1, "No")
        wait_for("the question gone", lambda: self.program.showing_window("Warning") is None)
        self.assertEqual(self.program.read("macros.ini"), before)
        self.assertTrue(self.program.exists("Greeting.key"))
        self.assertEqual(len(table_cells(self.list)), 4)


if __name__ == "__main__":
    unittest.main()
