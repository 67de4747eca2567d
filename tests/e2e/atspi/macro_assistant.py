"""The Macro Assistant opened from "New Macro" in the list window, and the steps a person
takes in it, for the tests of the macros it makes."""

import subprocess

import pyatspi

from keyloom_atspi import (KeyloomTestCase, click, find, find_all, is_enabled, text_of,
                           wait_for, xdotool)
from raw_xterm import CatXterm

# No FirstRun key: a first start shows the list window.
CATALOGUE = "[Main]\nEntries=1\n[Macro1]\nName=Mail\nType=1\nHotKey=0\nFileName=xterm~~~~\n"
ASSISTANT = "Macro Assistant"


class AssistantTestCase(KeyloomTestCase):
    """The assistant opened from the list window, and the steps a person takes in it."""

    def open_assistant(self, catalogue=CATALOGUE, files=None):
        self.program = self.start(catalogue, files)
        self.main = self.program.window("Ostrel Keyloom")
        # The tree may tell of the window before the X server has mapped it, and a click on
        # a window that is not mapped yet goes elsewhere.
        wait_for("the list window mapped on the screen", lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "^Ostrel Keyloom$"],
            capture_output=True, text=True, timeout=10).stdout.split())
        click(self.program.control(self.main, "push button", "New Macro"))
        self.assistant = self.program.window(ASSISTANT)
        return self.assistant

    def button(self, caption):
        return self.program.control(self.assistant, "push button", caption)

    def showing_buttons(self):
        """The captions of the assistant's buttons that show, with whether each is enabled."""
        return {b.name: is_enabled(b) for b in find_all(self.assistant, "push button")
                if b.getState().contains(pyatspi.STATE_SHOWING) and b.name in (
                    "< Back", "Next >", "Finished", "Save", "Cancel")}

    def page_title(self, title):
        """Waits until the page with this title shows."""
        return wait_for(f'the page "{title}"', lambda: next(
            (a for a in find_all(self.assistant, "label")
             if a.name == title and a.getState().contains(pyatspi.STATE_SHOWING)), None))

    def next_page(self, title):
        click(self.button("Next >"))
        return self.page_title(title)

    def type_into(self, role, name, text):
        field = self.program.control(self.assistant, role, name)
        click(field)
        wait_for(f'the focus in "{name}"',
                 lambda: field.getState().contains(pyatspi.STATE_FOCUSED))
        xdotool("type", "--delay", 20, text)
        wait_for(f'"{text}" in "{name}"', lambda: text in text_of(field))
        return field

    def choose(self, caption):
        choice = self.program.control(self.assistant, "radio button", caption)
        click(choice)
        wait_for(f'"{caption}" chosen',
                 lambda: choice.getState().contains(pyatspi.STATE_CHECKED))

    def error_box(self, message):
        """The message box with this text: pressed OK, and gone."""
        box = self.program.window("Error")
        self.assertIsNotNone(find(box, "label", message))
        click(self.program.control(box, "push button", "OK"))
        wait_for("the error box gone", lambda: self.program.showing_window("Error") is None)

    def enter_hotkey(self, keys, text):
        """Presses `keys` in the hotkey field, which then shows `text`."""
        hotkey = self.program.control(self.assistant, "text", "Hot Key")
        click(hotkey)
        wait_for("the focus in the hotkey field",
                 lambda: hotkey.getState().contains(pyatspi.STATE_FOCUSED))
        xdotool("key", keys)
        wait_for(f"{text} in the hotkey field", lambda: text_of(hotkey) == text)

    def typed_by(self, keys, expected):
        """What a macro's hotkey `keys` types into a raw-mode xterm, once as long as expected."""
        xterm = CatXterm()
        self.addCleanup(xterm.close)
        xterm.focus()
        xdotool("key", keys)
        return xterm.wait_for_text(expected)

    def summary(self):
        """The summary page's four values in order."""
        page = self.page_title("Finished")
        labels = [a.name for a in find_all(self.assistant, "label")
                  if a.getState().contains(pyatspi.STATE_SHOWING)]
        captions = ["Macro Name:", "Macro Type:", "Shortcut Keys:", "Window Trigger:"]
        return [labels[labels.index(caption) + 1] for caption in captions] if page else None
