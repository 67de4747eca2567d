"""The advanced macro editor as a person meets it: a macro composed in the Macro Assistant
through the editor's menus, its hints and its command dialogs, finished, and played on its
hotkey into a raw-mode xterm, on the real program through its accessibility tree and real
input."""

import datetime
import os
import tempfile
import time
from unittest import mock

import pyatspi

from keyloom_atspi import (StateEvents, click, descendants, menu_items, press_key, text_of,
                           wait_for, xdotool)
from macro_assistant import ASSISTANT, CATALOGUE, AssistantTestCase
from raw_xterm import CatXterm

HINTS = "Keyloom Hints"


def named(root, name, roles=("push button", "menu button", "toggle button")):
    return next((a for a in descendants(root) if a is not None and a.name == name
                 and a.getRoleName() in roles and a.getState().contains(pyatspi.STATE_SHOWING)),
                None)


class EditorTestCase(AssistantTestCase):
    """The assistant on the editor page, and the steps a person takes there."""

    def open_editor(self, hotkey, catalogue=CATALOGUE):
        """The assistant from "New Macro" to the editor of an advanced macro with the hotkey
        (xdotool's keys, the field's text); its dates in the form of the locale it is given."""
        with mock.patch.dict(os.environ, LC_ALL="en_US.UTF-8", LANG="en_US.UTF-8"):
            self.open_assistant(catalogue)
        self.choose("Create a macro using advanced options.")
        self.next_page("Name Your Macro")
        self.type_into("text", "Name", "Composed")
        self.next_page("Select Triggers")
        self.enter_hotkey(*hotkey)
        self.next_page("Create an advanced macro")
        self.text = self.program.control(self.assistant, "text", "Advanced Macro")
        self.wait_for_focus(self.text, "the advanced macro's text")

    def button(self, caption):
        return wait_for(f'the button "{caption}"', lambda: named(self.assistant, caption))

    def wait_for_focus(self, accessible, what):
        wait_for(f"the focus in {what}",
                 lambda: accessible.getState().contains(pyatspi.STATE_FOCUSED))

    def type_into_focused(self, field, text):
        self.wait_for_focus(field, f'"{field.name}"')
        xdotool("type", "--delay", 20, text)
        wait_for(f'"{text}" in "{field.name}"', lambda: text in text_of(field))

    def choose_item(self, button, item):
        """Opens the drop-down button's menu and chooses the item."""
        events = StateEvents("showing")
        try:
            click(self.button(button))
            menu = events.wait_for(f'the menu of "{button}"',
                                   lambda a: a.getRoleName() == "popup menu" and a.childCount)
        finally:
            events.close()
        click(wait_for(f'the item "{item}"',
                       lambda: next((i for i in menu_items(menu) if i.name == item), None)))

    def open_command_dialog(self, button, item, caption):
        """Opens a command dialog from its button (or the button's menu item), past its hint."""
        if item is None:
            click(self.button(button))
        else:
            self.choose_item(button, item)
        hint = self.program.window(HINTS)
        click(self.program.control(hint, "push button", "OK"))
        return self.program.window(caption)

    def dismiss_hint(self, starting):
        hint = self.program.window(HINTS)
        shown = text_of(self.program.control(hint, "text", "Hint"))
        self.assertTrue(shown.startswith(starting), shown)
        # The token is not there before its hint is closed.
        before = text_of(self.text)
        click(self.program.control(hint, "push button", "OK"))
        wait_for("the hint gone", lambda: self.program.showing_window(HINTS) is None)
        return before

    def dialog(self, caption, field, count):
        """Types the count into the command dialog's field, presses OK, waits for it to go."""
        window = self.program.window(caption)
        self.type_into_focused(self.program.control(window, "text", field), count)
        click(self.program.control(window, "push button", "OK"))
        wait_for(f'"{caption}" gone', lambda: self.program.showing_window(caption) is None)
        self.wait_for_focus(self.text, "the advanced macro's text")

    def fill(self, window, field, text):
        """Clicks the dialog's field and types the text into it."""
        control = self.program.control(window, "text", field)
        click(control)
        self.type_into_focused(control, text)

    def press_ok(self, window, caption):
        click(self.program.control(window, "push button", "OK"))
        wait_for(f'"{caption}" gone', lambda: self.program.showing_window(caption) is None)
        self.wait_for_focus(self.text, "the advanced macro's text")

    def typed_into_text(self, expected):
        return wait_for(f'"{expected}" in the text',
                        lambda: text_of(self.text) == expected and text_of(self.text))


class AdvancedEditorTest(EditorTestCase):
    def test_an_abbreviation_typed_into_the_editor_stays_as_typed(self):
        launched = os.path.join(tempfile.mkdtemp(), "launched")
        self.open_editor(("ctrl+alt+z", "Ctrl+Alt+Z"),
                         "[Main]\nEntries=1\n[Macro1]\nName=Mark\nType=1\n"
                         f"FileName=touch~~{launched}~~\nAbbreviation=;mk\n")
        self.type_into_focused(self.text, "a ;mk b")
        time.sleep(1)
        self.assertEqual(text_of(self.text), "a ;mk b")
        self.assertFalse(os.path.exists(launched))

    def test_a_macro_composed_in_the_editor_plays_exactly_on_its_hotkey(self):
        self.open_editor(("ctrl+alt+z", "Ctrl+Alt+Z"))
        self.choose_item("Special Keys", "Ctrl")
        self.assertEqual(self.dismiss_hint("You have selected a key modifyer."), "")
        self.typed_into_text("<<CTRL>>")
        self.wait_for_focus(self.text, "the advanced macro's text")
        self.type_into_focused(self.text, "e")
        self.choose_item("Special Keys", "Enter")
        self.typed_into_text("<<CTRL>>e<<ENTER>>")
        self.choose_item("Repeat", "Start Repeat Sequence")
        self.dismiss_hint("Use this option to repeat either the entire macro")
        self.dialog("Number of Times to Repeat", "Repeat this sequence", "3")
        self.typed_into_text("<<CTRL>>e<<ENTER>><<REP3>>")
        self.type_into_focused(self.text, "x")
        self.choose_item("Repeat", "End Repeat Sequence")
        self.dismiss_hint("Use this option to complete a segment of repetition.")
        click(self.button("Start a Delay"))
        self.dismiss_hint("This option is especially useful")
        self.dialog("Wait Time", "Please enter the time to wait", "1")
        self.choose_item("Date / Time", "Current Date in Short Format")
        self.dismiss_hint("The way your system defines a short date")
        script = "<<CTRL>>e<<ENTER>><<REP3>>x<<ENDREP>><<SECS1>><<SHORTDATE>>"
        self.typed_into_text(script)
        # Enter in the text presses Next: the summary page, and no line started.
        press_key("Return")
        self.assertEqual(self.summary(),
                         ["Composed", "Playback advanced macro", "Ctrl+Alt+Z", "None"])
        click(self.button("Finished"))
        wait_for("the assistant closed", lambda: self.program.showing_window(ASSISTANT) is None)
        catalogue = self.program.read("macros.ini")
        self.assertIn("[Macro2]\nName=Composed\nType=4\nHotKey=49242\n", catalogue)
        self.assertIn("FileName=Composed.key\n", catalogue)
        self.assertEqual(self.program.read("Composed.key").rstrip("\r\n"), script)

        # Played on the hotkey given in the assistant, with the program still running.
        xterm = CatXterm()
        self.addCleanup(xterm.close)
        xterm.focus()
        days = [datetime.date.today()]
        xdotool("key", "ctrl+alt+z")
        repeated = b"\x05\rxxx"
        xterm.wait_for_text(repeated)
        repeated_at = time.monotonic()
        dates = [f"{d.month}/{d.day}/{d.year % 100:02d}".encode() for d in days]
        typed = xterm.wait_for_text(repeated + dates[0])
        waited = time.monotonic() - repeated_at
        days.append(datetime.date.today())
        dates = [f"{d.month}/{d.day}/{d.year % 100:02d}".encode() for d in days]
        self.assertIn(typed, [repeated + date for date in dates])
        self.assertGreater(waited, 0.8, "the one-second pause before the date")

    def test_the_misc_commands_come_from_their_dialogs_and_input_boxes(self):
        self.open_editor(("ctrl+alt+y", "Ctrl+Alt+Y"))
        self.choose_item("Misc.", "Display an input box and get a value")
        self.dismiss_hint("Use this option to display a dialog box")
        self.dialog("Input Box", "Enter the text that will appear as the title of this input box.",
                    "  Your name ")
        script = "<<INPUT:Your name>>"
        self.typed_into_text(script)

        # The window title is asked for first, then the command goes in.
        self.choose_item("Misc.", "Wait for a window to be present")
        self.dismiss_hint("Use this option to have Keyloom wait for a window")
        wait_window = self.program.window("Wait for a Window")
        click(self.program.control(wait_window, "push button", "OK"))
        box = self.program.window("Keyloom")
        self.assertIsNotNone(self.program.control(
            box, "label", "Please specify the title of the window that you would like to look for."))
        click(self.program.control(box, "push button", "OK"))
        title = self.program.control(wait_window, "text", "Window Title to Wait For")
        self.wait_for_focus(title, "the window title")
        self.type_into_focused(title, "Notepad")
        self.press_ok(wait_window, "Wait for a Window")
        script += "<<LOOKFOR:Notepad~~SECS:5>>"
        self.typed_into_text(script)

        self.choose_item("Misc.", "Run another macro")
        self.dismiss_hint("Use this option to run any pre-existing macros")
        ask = self.program.window("Run another macro")
        self.fill(ask, "Type the exact name of the existing macro to run", "Mail")
        self.press_ok(ask, "Run another macro")
        script += "<<RUN:Mail>>"
        self.typed_into_text(script)

        self.choose_item("Misc.", "Start an Application or Document")
        self.dismiss_hint("Note that you may use this option")
        execute = self.program.window("Execute an Application")
        self.fill(execute, "Command Line", "xterm")
        self.fill(execute, "Parameters", " -T x")
        self.press_ok(execute, "Execute an Application")
        script += "<<EXECUTE:xterm~~ -T x~~>>"
        self.typed_into_text(script)
