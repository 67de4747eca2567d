#!/usr/bin/env python3
"""The hints window as a person meets it: a small program asks for hints as the recording and
authoring windows do; the test reads the window through AT-SPI, answers it with the keyboard
(xdotool) and through its controls, and follows the "Show Hints" setting and the tray item's
check mark. Run on a D-Bus session of its own: dbus-run-session -- python3 THIS SHOW_HINT_TOOL"""

import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import atspi_support as at  # noqa: E402
import pyatspi  # noqa: E402

TOOL = sys.argv.pop(1)
APP = os.path.basename(TOOL)
TITLE = "Keyloom Hints"


class HintsWindow(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.catalogue = os.path.join(self.dir.name, "macros.ini")
        self.out = os.path.join(self.dir.name, "tool.out")
        self.tool = None

    def tearDown(self):
        if self.tool is not None and self.tool.poll() is None:
            self.tool.kill()
            self.tool.wait(10)
        self.dir.cleanup()

    def start(self, *requests):
        with open(self.out, "w") as out:
            self.tool = subprocess.Popen([TOOL, self.catalogue, *requests], stdout=out,
                                         stderr=subprocess.DEVNULL,
                                         env={**os.environ, **at.QT_ACCESSIBLE_ENV})

    def said(self):
        with open(self.out) as out:
            return out.read().splitlines()

    def wait_said(self, lines):
        at.wait_for(f"the tool's report {lines}", lambda: self.said() == lines, seen=self.said)

    def setting(self):
        with open(self.catalogue) as catalogue:
            return [line for line in catalogue.read().splitlines() if line.startswith("Show Hints")]

    def press_key(self, key):
        # The accessibility tree may tell of the window before the X server has mapped it.
        def mapped():
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{TITLE}$"],
                                   capture_output=True, text=True, timeout=10).stdout.split()
            return found if len(found) == 1 else None

        window = at.wait_for(f"one mapped X window titled {TITLE}", mapped)[0]
        subprocess.run(["xdotool", "windowactivate", "--sync", window, "key", key], check=True,
                       timeout=10)

    def hint_window(self, text):
        """The window on screen with this text; its check box and its button."""
        window = at.showing_window(APP, TITLE)
        memo = at.descendant(window, pyatspi.ROLE_TEXT, "Hint")
        box = at.descendant(window, pyatspi.ROLE_CHECK_BOX, "Show hints")
        ok = at.descendant(window, pyatspi.ROLE_PUSH_BUTTON, "OK")
        for name, control in (("Hint", memo), ("Show hints", box), ("OK", ok)):
            self.assertIsNotNone(control, f'no control named "{name}" in the hints window')
        at.wait_for(f'the hint "{text}"', lambda: at.text_of(memo) == text)
        self.assertTrue(at.enabled(ok))
        return box, ok

    def test_the_window_shows_waits_and_switches_hints_both_ways(self):
        with open(self.catalogue, "w") as catalogue:
            catalogue.write("[Main]\nEntries=0\n")
        self.start("Recording starts when you press OK.", "Second hint", "Not shown", "--menu",
                   "The box kept its state")

        # No "Show Hints" key: hints are on, and the request waits for the window to close.
        box, _ = self.hint_window("Recording starts when you press OK.")
        self.assertTrue(at.checked(box), "the box is ticked when the window is made")
        self.assertEqual(self.said(), [])
        self.press_key("Return")
        self.wait_said(["check mark on", "returned 1"])
        self.assertEqual(self.setting(), [], "a ticked box writes nothing")

        # Unticked and closed with Escape: hints go off, the next request shows nothing.
        box, _ = self.hint_window("Second hint")
        at.do_action(box, "Toggle", "Press", "Click")
        at.wait_for("the box unticked", lambda: not at.checked(box))
        self.press_key("Escape")
        self.wait_said(["check mark on", "returned 1", "check mark off", "returned 2",
                        "returned 3", "check mark on"])
        self.assertEqual(self.setting(), ["Show Hints=1"], "the tray item switched hints on")

        # On again from the tray, but the box kept its state: OK switches hints off again.
        box, ok = self.hint_window("The box kept its state")
        self.assertFalse(at.checked(box))
        at.do_action(ok, "Press", "Click")
        self.wait_said(["check mark on", "returned 1", "check mark off", "returned 2",
                        "returned 3", "check mark on", "check mark off", "returned 4"])
        self.assertEqual(self.setting(), ["Show Hints=0"])
        self.assertEqual(self.tool.wait(10), 0)


if __name__ == "__main__":
    unittest.main(warnings=at.QUIET)
