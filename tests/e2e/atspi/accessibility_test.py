"""What a screen reader and a person at the keyboard meet in the windows: roles and names that
say what each control is, Tab stops in reading order and none that cannot be seen, mnemonics
that press their own button, and the reason of a marked command read at the caret."""

import unittest

import pyatspi

from advanced_editor_test import EditorTestCase
from keyloom_atspi import (StateEvents, click, descendants, find, has_state, menu_items,
                           press_key, text_of, wait_for, xdotool)
from properties_dialog_test import PropertiesDialogCase


def focused_in(window):
    return next((a for a in descendants(window)
                 if a is not None and has_state(a, pyatspi.STATE_FOCUSED)), None)


def tab_stops(window, start, count):
    """The objects that Tab gives the focus to, `count` presses on from `start` (focused)."""
    stops = []
    current = start
    for _ in range(count):
        press_key("Tab")
        previous = current
        current = wait_for("the focus moved on by Tab", lambda: next(
            (a for a in [focused_in(window)] if a is not None and a != previous), None))
        stops.append(current)
    return stops


def labels_of(accessible):
    """The names of the objects that label this one, as a screen reader reads them."""
    return [relation.getTarget(i).name for relation in accessible.getRelationSet()
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
            for i in range(relation.getNTargets())]


class ListAndPropertiesNamesTest(PropertiesDialogCase):
    def test_the_list_window_is_a_frame(self):
        self.open_list()
        self.assertEqual(self.window.getRoleName(), "frame")

    def test_the_start_folder_button_says_what_it_does(self):
        self.open_list()
        self.open_properties(1)  # a launch: its start folder shows
        button = self.control("push button", "Choose the start folder")
        self.assertTrue(has_state(button, pyatspi.STATE_SHOWING))
        self.assertIsNone(find(self.dialog, "push button", ".."))


class AssistantKeyboardTest(EditorTestCase):
    def open_triggers_page(self):
        self.open_assistant()
        self.choose("Create a macro using advanced options.")
        self.next_page("Name Your Macro")
        self.type_into("text", "Name", "Reader")
        self.next_page("Select Triggers")

    def test_tab_goes_through_the_triggers_page_in_reading_order(self):
        self.open_triggers_page()
        hotkey = self.program.control(self.assistant, "text", "Hot Key")
        click(hotkey)
        wait_for("the focus in the hotkey field", lambda: has_state(hotkey, pyatspi.STATE_FOCUSED))
        stops = tab_stops(self.assistant, hotkey, 5)
        self.assertEqual([(a.getRoleName(), a.name, a.description) for a in stops[:4]],
                         [("push button", "Help", "Hot Key"), ("text", "Window Title", ""),
                          ("push button", "Help", "Window Title"),
                          ("text", "Abbreviation", "for example ;sig")])
        shortcuts = stops[4]
        self.assertEqual(shortcuts.getRoleName(), "combo box")
        # A list box reads its chosen item as its name; its label says what it is.
        self.assertEqual(labels_of(shortcuts), ["ShortCut Icon"])

    def test_the_staging_fields_are_no_tab_stops_and_never_read(self):
        self.open_editor(("ctrl+alt+r", "Ctrl+Alt+R"))
        stops = tab_stops(self.assistant, self.text, 10)
        names = [a.name for a in stops]
        self.assertEqual(names[:names.index("Advanced Macro") + 1],
                         ["Special Keys", "More Keys", "Date / Time", "Repeat", "Misc.",
                          "Start a Delay", "< Back", "Next >", "Cancel", "Advanced Macro"])
        dialogs = [("Repeat", "Start Repeat Sequence", "Number of Times to Repeat"),
                   ("Misc.", "Display an input box and get a value", "Input Box"),
                   ("Misc.", "Wait for a window to be present", "Wait for a Window"),
                   ("Misc.", "Start an Application or Document", "Execute an Application"),
                   ("Start a Delay", None, "Wait Time")]
        for button, item, caption in dialogs:
            with self.subTest(caption):
                window = self.open_command_dialog(button, item, caption)
                start = wait_for("the focus in the dialog", lambda: focused_in(window))
                stops = tab_stops(window, start, 8)
                self.assertTrue(all(has_state(a, pyatspi.STATE_SHOWING) for a in stops),
                                [a.name for a in stops])
                self.assertNotIn("Command text", [a.name for a in descendants(window)])
                if caption == "Execute an Application":
                    self.assertEqual(
                        [a.name for a in stops if a.getRoleName() == "push button"][:2],
                        ["Browse for the command line", "Browse for the start folder"])
                press_key("Escape")
                wait_for(f'"{caption}" closed',
                         lambda: self.program.showing_window(caption) is None)
        self.assertNotIn("Command text", [a.name for a in descendants(self.assistant)])
        # The staging field still carries the commands.
        click(self.button("Start a Delay"))
        click(self.program.control(self.program.window("Keyloom Hints"), "push button", "OK"))
        window = self.program.window("Wait Time")
        self.type_into_focused(self.program.control(window, "text", "Please enter the time to wait"), "7")
        click(self.program.control(window, "push button", "OK"))
        wait_for("the command in the text", lambda: text_of(self.text) == "<<SECS7>>")

    def test_the_reason_of_a_marked_command_is_read_at_the_caret(self):
        self.open_editor(("ctrl+alt+r", "Ctrl+Alt+R"))
        xdotool("type", "--delay", 20, "ok <<REP3>>abc")
        wait_for("the text typed", lambda: text_of(self.text) == "ok <<REP3>>abc")
        press_key("Home")
        status = lambda: [a.name for a in descendants(self.assistant)
                          if a.getRoleName() == "label" and "ENDREP" in a.name]
        wait_for("no reason on the plain text", lambda: self.text.description == "")
        self.assertEqual(status(), [])
        xdotool("key", "--delay", 30, *["Right"] * 5)
        reason = wait_for("the reason in the text's description",
                          lambda: self.text.description)
        self.assertIn("No <<ENDREP>>", reason)
        self.assertEqual(status(), [reason])
        press_key("Home")
        wait_for("the reason gone at the plain text", lambda: self.text.description == "")
        self.assertEqual(status(), [])


class EditModeMnemonicsTest(PropertiesDialogCase):
    def open_editor(self):
        self.open_list()
        self.open_properties(3)
        click(self.control("push button", "Edit Macro"))
        self.editor = self.program.window("Macro Assistant")
        self.text_area = self.program.control(self.editor, "text", "Advanced Macro")
        wait_for("the focus in the text",
                 lambda: has_state(self.text_area, pyatspi.STATE_FOCUSED))

    def menu_opened_by(self, keys):
        events = StateEvents("showing")
        try:
            press_key(keys)
            menu = events.wait_for(f"a menu opened by {keys}",
                                   lambda a: a.getRoleName() == "popup menu" and a.childCount)
            items = [item.name for item in menu_items(menu)]
        finally:
            events.close()
        press_key("Escape")
        return items

    def test_each_mnemonic_presses_its_own_button(self):
        self.open_editor()
        self.assertEqual(self.menu_opened_by("alt+m")[0], "Home")
        self.assertEqual(self.menu_opened_by("alt+i")[0], "Display an input box and get a value")
        press_key("alt+l")
        hint = self.program.window("Keyloom Hints")
        self.assertTrue(text_of(self.program.control(hint, "text", "Hint")).startswith(
            "This option is especially useful"))
        click(self.program.control(hint, "push button", "OK"))
        self.program.window("Wait Time")
        press_key("Escape")
        wait_for("the wait dialog closed",
                 lambda: self.program.showing_window("Wait Time") is None)
        self.text_area.queryEditableText().setTextContents("saved by keys")
        wait_for("the new text", lambda: text_of(self.text_area) == "saved by keys")
        press_key("alt+s")
        wait_for("the editor closed by Save",
                 lambda: self.program.showing_window("Macro Assistant") is None)
        self.assertEqual(self.program.read("Greeting.key"), "saved by keys")


if __name__ == "__main__":
    unittest.main()
