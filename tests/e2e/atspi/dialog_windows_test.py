"""The program's dialogs as other clients see them: each one is one X window for the life of the
program, shown and hidden at every opening, so a window trigger on a dialog's title runs once;
and a dialog whose X window another client destroys. Read and destroyed with xdotool on the
real program, opened through the accessibility tree."""

import time

from keyloom_atspi import click, press_key, press_key_in_window, text_of, wait_for, xdotool
from properties_dialog_test import TITLE, PropertiesDialogCase
from tray_menu_test import TrayTestCase, start_tray

INTERVAL_S = 0.2
CATALOGUE = (
    f"[Main]\nEntries=2\nSearchInterval={int(INTERVAL_S * 1000)}\n"
    "[Macro1]\nName=Touch\nType=1\nFileName=sh~~-c \"echo ran >> runs\"~~{folder}\n"
    f"Trigger={TITLE}\n"
    "[Macro2]\nName=Asking\nType=4\nFileName=Asking.key\nHotKey=49225\n"
)
FILES = {"Asking.key": "<<INPUT:Your name>>"}
ASSISTANT = "Macro Assistant"
HINTS = "Keyloom Hints"
WAIT_TIME = "Wait Time"
INPUT_BOX = "Keyloom Input Box"
# Long enough for several scans of the window trigger.
NOTHING_HAPPENS_S = 10 * INTERVAL_S


class DialogWindowsCase(PropertiesDialogCase):
    def closed_window(self, title):
        wait_for(f'"{title}" closed', lambda: self.program.showing_window(title) is None)

    def runs(self):
        return self.program.read("runs") if self.program.exists("runs") else ""


class DialogWindowsTest(DialogWindowsCase):
    def test_a_window_trigger_on_the_properties_dialog_runs_once_over_two_openings(self):
        self.open_list(CATALOGUE, FILES)
        for opening in range(2):
            with self.subTest(opening=opening):
                self.open_properties(1)
                wait_for("the trigger's macro run", lambda: self.runs() == "ran\n")
                time.sleep(NOTHING_HAPPENS_S)
                self.assertEqual(self.runs(), "ran\n")
                press_key("Escape")
                self.closed()

    def test_every_dialog_keeps_its_x_window_from_one_opening_to_the_next(self):
        self.open_list(CATALOGUE, FILES)
        openings = []
        for _ in range(2):
            windows = {}
            # The properties dialog, the assistant as its editor, a hint of the editor and a
            # command dialog, each closed in its own way.
            self.open_properties(1)
            windows[TITLE] = self.program.x_window(TITLE)
            self.press("Edit Macro")
            editor = self.program.window(ASSISTANT)
            windows[ASSISTANT] = self.program.x_window(ASSISTANT)
            click(self.program.control(editor, "push button", "Start a Delay"))
            hint = self.program.window(HINTS)
            windows[HINTS] = self.program.x_window(HINTS)
            click(self.program.control(hint, "push button", "OK"))
            self.closed_window(HINTS)
            wait_time = self.program.window(WAIT_TIME)
            windows[WAIT_TIME] = self.program.x_window(WAIT_TIME)
            click(self.program.control(wait_time, "push button", "Cancel"))
            self.closed_window(WAIT_TIME)
            press_key_in_window(ASSISTANT, "alt+F4")
            self.closed_window(ASSISTANT)
            press_key_in_window(TITLE, "Escape")
            self.closed()
            # The input box of a macro run on its hotkey.
            press_key("ctrl+alt+i")
            self.program.window(INPUT_BOX)
            windows[INPUT_BOX] = self.program.x_window(INPUT_BOX)
            press_key("Return")
            self.closed_window(INPUT_BOX)
            openings.append(windows)
        self.assertEqual(openings[0], openings[1])


class DestroyedDialogTest(DialogWindowsCase, TrayTestCase):
    def setUp(self):
        start_tray(self)

    def test_a_dialog_whose_x_window_another_client_destroys_comes_back_afresh(self):
        self.open_list()
        before = self.program.read("macros.ini")
        for runs, shown in enumerate([True, False], start=1):
            with self.subTest("shown" if shown else "hidden"):
                self.open_properties(1)
                self.set_field("Name", "Typed")
                destroyed = self.program.x_window(TITLE)
                if not shown:
                    press_key("Escape")
                    self.closed()
                xdotool("windowclose", destroyed)
                # Gone as by Cancel: nothing written, and hotkeys run again (Touch's writes a
                # line).
                self.closed()
                press_key("ctrl+shift+F5")
                wait_for("the line that Touch writes", lambda: self.runs() == "ran\n" * runs)
                self.assertEqual(self.program.read("macros.ini"), before)
                for row, name in [(0, "Notes"), (1, "Touch")]:
                    self.open_properties(row)
                    self.assertEqual(text_of(self.field("Name")), name)
                    self.assertNotEqual(self.program.x_window(TITLE), destroyed)
                    press_key("Escape")
                    self.closed()
        self.choose(self.open_tray_menu(), "Exit")
        self.assertEqual(self.program.ended(), 0)


if __name__ == "__main__":
    import unittest

    unittest.main()
