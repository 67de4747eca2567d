"""What a person is told when a macro cannot start what it launches: the real program runs the
macros named on its command line, and its error report names what failed."""

import os
import unittest
from unittest import mock

from keyloom_atspi import KeyloomTestCase, StandInBrowser, click, find, wait_for

MISSING = "/nonexistent-keyloom-folder"
# FirstRun=0: no list window, only what the macros bring up.
CATALOGUE = (
    "[Main]\nFirstRun=0\nEntries=2\n"
    "[Macro1]\nName=Script\nType=4\nHotKey=0\nFileName=Script.key\n"
    f"[Macro2]\nName=Document\nType=1\nHotKey=0\nFileName=notes.txt~~~~{MISSING}\n"
)
FILES = {"Script.key": f"<<EXECUTE:report.pdf~~~~{MISSING}>>"}


class LaunchReportTest(KeyloomTestCase):
    def test_a_start_in_folder_that_is_not_there_is_named_and_not_the_opener(self):
        browser = StandInBrowser()
        self.addCleanup(browser.close)
        with mock.patch.dict(os.environ, PATH=browser.path):
            program = self.start(CATALOGUE, FILES, ["/OPEN:Script", "/OPEN:Document"])
        # One report for each, in the order of the command line.
        for opened in ("report.pdf", "notes.txt"):
            message = (f"Cannot enter the folder {MISSING} for {opened}: "
                       "No such file or directory.")

            def report():
                window = program.showing_window("Keyloom")
                found = window is not None and find(window, "label", message) is not None
                return window if found else None

            click(program.control(wait_for(f'the report "{message}"', report), "push button",
                                  "OK"))
        wait_for("the reports gone", lambda: program.showing_window("Keyloom") is None)
        self.assertEqual(browser.pages(), [], "the opener ran without its folder")


if __name__ == "__main__":
    unittest.main()
