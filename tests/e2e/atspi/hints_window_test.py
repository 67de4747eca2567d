"""The hints window as a person meets it: a small program asks for hints as the recording and
authoring windows do; the test reads the window through AT-SPI, answers it with the keyboard
(xdotool) and through its controls, and follows the "Show Hints" setting and the tray item's
check mark. The program is $KEYLOOM_SHOW_HINT_TOOL."""

import os
import subprocess
import tempfile
import unittest

from keyloom_atspi import (accessible_environment, application_of, do_action, find, is_checked,
                           is_enabled, press_key_in_window, text_of, wait_for, window_of)

TITLE = "Keyloom Hints"


class HintsWindowTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        self.catalogue = os.path.join(self.dir.name, "macros.ini")
        self.out = os.path.join(self.dir.name, "tool.out")

    def start(self, *requests):
        with open(self.out, "w") as out:
            self.tool = subprocess.Popen(
                [os.environ["KEYLOOM_SHOW_HINT_TOOL"], self.catalogue, *requests], stdout=out,
                stderr=subprocess.DEVNULL, env=accessible_environment())
        self.addCleanup(self.stop)
        self.application = application_of(self.tool)

    def stop(self):
        if self.tool.poll() is None:
            self.tool.kill()
        self.tool.wait(10)

    def said(self):
        with open(self.out) as out:
            return out.read().splitlines()

    def wait_said(self, lines):
        try:
            wait_for(f"the tool's report {lines}", lambda: self.said() == lines)
        except AssertionError as error:
            raise AssertionError(f"{error}; instead: {self.said()}") from None

    def setting(self):
        with open(self.catalogue) as catalogue:
            return [line for line in catalogue.read().splitlines() if line.startswith("Show Hints")]

    def hint_window(self, text):
        """The window on screen with this text; its check box and its button."""
        window = window_of(self.application, TITLE)
        memo = find(window, "text", "Hint")
        box = find(window, "check box", "Show hints")
        ok = find(window, "push button", "OK")
        for name, control in (("Hint", memo), ("Show hints", box), ("OK", ok)):
            self.assertIsNotNone(control, f'no control named "{name}" in the hints window')
        wait_for(f'the hint "{text}"', lambda: text_of(memo) == text)
        self.assertTrue(is_enabled(ok))
        return box, ok

    def test_the_window_shows_waits_and_switches_hints_both_ways(self):
        with open(self.catalogue, "w") as catalogue:
            catalogue.write("[Main]\nEntries=0\n")
        self.start("Recording starts when you press OK.", "Second hint", "Not shown", "--menu",
                   "The box kept its state")

        # No "Show Hints" key: hints are on, and the request waits for the window to close.
        box, _ = self.hint_window("Recording starts when you press OK.")
        self.assertTrue(is_checked(box), "the box is ticked when the window is made")
        self.assertEqual(self.said(), [])
        press_key_in_window(TITLE, "Return")
        self.wait_said(["check mark on", "returned 1"])
        self.assertEqual(self.setting(), [], "a ticked box writes nothing")

        # Unticked and closed with Escape: hints go off, the next request shows nothing.
        box, _ = self.hint_window("Second hint")
        do_action(box, "Toggle", "Press", "Click")
        wait_for("the box unticked", lambda: not is_checked(box))
        press_key_in_window(TITLE, "Escape")
        self.wait_said(["check mark on", "returned 1", "check mark off", "returned 2",
                        "returned 3", "check mark on"])
        self.assertEqual(self.setting(), ["Show Hints=1"], "the tray item switched hints on")

        # On again from the tray, but the box kept its state: OK switches hints off again.
        box, ok = self.hint_window("The box kept its state")
        self.assertFalse(is_checked(box))
        do_action(ok, "Press", "Click")
        self.wait_said(["check mark on", "returned 1", "check mark off", "returned 2",
                        "returned 3", "check mark on", "check mark off", "returned 4"])
        self.assertEqual(self.setting(), ["Show Hints=0"])
        self.assertEqual(self.tool.wait(10), 0)


if __name__ == "__main__":
    unittest.main()
