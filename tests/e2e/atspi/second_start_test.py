"""Starting Keyloom again, from a menu, a terminal or a key of the desktop, while a copy runs in
the session: a start without a macro to run opens the running copy's list window, active, and
ends; a start with macros to run runs them beside it as ever. With and without a notification
area (trayer)."""

import subprocess
import unittest

import pyatspi

from keyloom_atspi import (KeyloomTestCase, accessible_environment, click, has_state,
                           wait_for)
from tray_menu_test import start_tray

LIST_WINDOW = "Ostrel Keyloom"
CATALOGUE = (
    "[Main]\nFirstRun=0\nEntries=1\n"
    "[Macro1]\nName=Touch\nType=1\nFileName=touch~~{folder}/touched~~\n"
)


class SecondStartTest(KeyloomTestCase):
    def start_again(self, *arguments):
        """Starts the program once more on the first copy's folder; its exit status."""
        return subprocess.run(
            [self.binary, *arguments], timeout=20,
            env=accessible_environment(XDG_CONFIG_HOME=self.program.config)).returncode

    def assert_list_opened_by_a_second_start(self):
        self.assertEqual(self.start_again(), 0)
        window = self.program.window(LIST_WINDOW)
        wait_for("the list window active", lambda: has_state(window, pyatspi.STATE_ACTIVE))
        self.assertFalse(has_state(window, pyatspi.STATE_ICONIFIED))
        self.assertIsNone(self.program.process.poll(), "the running copy ended")

    def test_with_a_notification_area_it_opens_the_hidden_list(self):
        start_tray(self)
        self.program = self.start(CATALOGUE)
        self.assertIsNone(self.program.showing_window(LIST_WINDOW))
        self.assert_list_opened_by_a_second_start()

    def test_without_a_notification_area_it_opens_the_list_hidden_to_the_task_bar(self):
        self.program = self.start(CATALOGUE)
        window = self.program.window(LIST_WINDOW)
        click(self.program.control(window, "push button", "Hide"))
        wait_for("the list window minimized",
                 lambda: has_state(window, pyatspi.STATE_ICONIFIED)
                 or self.program.showing_window(LIST_WINDOW) is None)
        self.assert_list_opened_by_a_second_start()

    def test_a_start_with_a_macro_runs_it_and_opens_nothing(self):
        start_tray(self)
        self.program = self.start(CATALOGUE)
        self.assertEqual(self.start_again("/OPEN:Touch", "/CLOSE"), 0)
        wait_for("the file the macro makes", lambda: self.program.exists("touched"))
        self.assertIsNone(self.program.showing_window(LIST_WINDOW))


if __name__ == "__main__":
    unittest.main()
