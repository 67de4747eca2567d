"""The windows used with the keyboard alone, as a person who does not reach for the mouse meets
them: Enter presses the button that has the focus, Escape closes every command dialog as its
Cancel does, Enter on the summary page finishes the macro, and Shift+F10 opens the list's
context menu as the Menu key does."""

import unittest

import pyatspi

from advanced_editor_test import EditorTestCase
from keyloom_atspi import StateEvents, click, has_state, menu_items, press_key, text_of, wait_for
from macro_assistant import ASSISTANT, AssistantTestCase


def tab_to(accessible):
    """Presses Tab until the object has the keyboard focus."""
    for _ in range(30):
        if has_state(accessible, pyatspi.STATE_FOCUSED):
            return
        press_key("Tab")
        try:
            wait_for(f'"{accessible.name}" focused',
                     lambda: has_state(accessible, pyatspi.STATE_FOCUSED), deadline=0.3)
            return
        except AssertionError:
            pass
    raise AssertionError(f'Tab never reached "{accessible.name}"')


class CommandDialogKeysTest(EditorTestCase):
    """The editor's command dialogs closed from the keyboard: nothing goes into the text."""

    DIALOGS = [
        ("Repeat", "Start Repeat Sequence", "Number of Times to Repeat"),
        ("Misc.", "Wait for a window to be present", "Wait for a Window"),
        ("Misc.", "Start an Application or Document", "Execute an Application"),
        ("Start a Delay", None, "Wait Time"),
    ]

    def closed_with_nothing_inserted(self, caption):
        wait_for(f'"{caption}" gone', lambda: self.program.showing_window(caption) is None)
        self.assertEqual(text_of(self.text), "")

    def test_escape_and_enter_on_cancel_close_each_dialog_as_cancel_does(self):
        self.open_editor(("ctrl+alt+k", "Ctrl+Alt+K"))
        for button, item, caption in self.DIALOGS:
            with self.subTest(caption, key="Escape"):
                self.open_command_dialog(button, item, caption)
                press_key("Escape")
                self.closed_with_nothing_inserted(caption)
            with self.subTest(caption, key="Enter on Cancel"):
                window = self.open_command_dialog(button, item, caption)
                tab_to(self.program.control(window, "push button", "Cancel"))
                press_key("Return")
                self.closed_with_nothing_inserted(caption)

    def test_enter_on_ok_inserts_the_command(self):
        self.open_editor(("ctrl+alt+k", "Ctrl+Alt+K"))
        window = self.open_command_dialog("Repeat", "Start Repeat Sequence", "Number of Times to Repeat")
        self.type_into_focused(self.program.control(window, "text", "Repeat this sequence"), "4")
        tab_to(self.program.control(window, "push button", "OK"))
        press_key("Return")
        self.typed_into_text("<<REP4>>")


class AssistantKeysTest(AssistantTestCase):
    def test_enter_on_the_summary_page_presses_finished(self):
        self.open_assistant()
        self.choose("Start an Application or Launch a Document")
        self.next_page("Name Your Macro")
        self.type_into("text", "Name", "Keyboard")
        self.next_page("Select Triggers")
        self.next_page("Start an Application")
        self.type_into("text", "Command Line", "xterm")
        self.next_page("Finished")
        press_key("Return")
        wait_for("the assistant closed", lambda: self.program.showing_window(ASSISTANT) is None)
        self.assertIn("Name=Keyboard\nType=1\n", self.program.read("macros.ini"))


class ListAndPropertiesKeysTest(AssistantTestCase):
    CATALOGUE = "[Main]\nEntries=1\n[Macro1]\nName=Notes\nType=1\nFileName=xterm~~~~\n"

    def open_list(self):
        self.program = self.start(self.CATALOGUE)
        self.main = self.program.window("Ostrel Keyloom")
        self.list = self.program.control(self.main, "tree", "Macros")
        cell = self.list.queryTable().getAccessibleAt(0, 0)
        wait_for('"Notes" chosen', lambda: click(cell) or has_state(cell, pyatspi.STATE_SELECTED))

    def test_shift_f10_opens_the_context_menu(self):
        self.open_list()
        events = StateEvents("showing")
        try:
            press_key("shift+F10")
            menu = events.wait_for("the context menu",
                                   lambda a: a.getRoleName() == "popup menu" and a.childCount)
        finally:
            events.close()
        self.assertEqual([item.name for item in menu_items(menu)][:2],
                         ["New Macro", "Delete Macro"])
        press_key("Escape")

    def test_enter_on_a_focused_cancel_in_the_properties_cancels(self):
        self.open_list()
        click(self.program.control(self.main, "push button", "Edit Macro"))
        dialog = self.program.window("Macro Properties")
        name = self.program.control(dialog, "text", "Name")
        name.queryEditableText().setTextContents("Renamed")
        wait_for('"Renamed" in the name field', lambda: text_of(name) == "Renamed")
        before = self.program.read("macros.ini")
        tab_to(self.program.control(dialog, "push button", "Cancel"))
        press_key("Return")
        wait_for("the dialog closed",
                 lambda: self.program.showing_window("Macro Properties") is None)
        self.assertEqual(self.program.read("macros.ini"), before)


if __name__ == "__main__":
    unittest.main()
