#!/usr/bin/env python3
"""Printing the macro list through the print dialog, as both menu items do: the dialog is
answered through its accessibility tree; Cancel prints nothing, Print sends the listing to the
default queue of the private print server. And a printer that fails: the error report says so
and the program goes on. Run as
    with-cups-pdf dbus-run-session -- python3 THIS PRINT_MACRO_LIST_TOOL"""

import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import atspi_support as at  # noqa: E402
import pyatspi  # noqa: E402

TOOL = sys.argv.pop(1)
PDF_DIR = os.environ["KEYLOOM_TEST_PDF_DIR"]
QUEUE = os.environ["KEYLOOM_TEST_PRINTER"]
CATALOGUE = ("[Main]\nEntries=3\nFirstRun=0\n"
             "[Macro1]\nName=Short\nType=4\nHotKey=16500\n"
             "[Macro2]\nName=No hotkey\nType=4\n"
             "[Macro3]\nName=Long\nType=4\nHotKey=24699\n")


def run(*argv):
    return subprocess.run(argv, capture_output=True, text=True, timeout=60, check=True).stdout


def queue_idle():
    return run("lpstat", "-o", QUEUE).strip() == ""


def pdfs():
    return [name for name in os.listdir(PDF_DIR) if name.endswith(".pdf")]


class PrintDialog(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.catalogue = os.path.join(self.dir.name, "macros.ini")
        with open(self.catalogue, "w") as catalogue:
            catalogue.write(CATALOGUE)
        for name in pdfs():
            os.remove(os.path.join(PDF_DIR, name))
        self.out = os.path.join(self.dir.name, "tool.out")
        with open(self.out, "w") as out:
            self.tool = subprocess.Popen([TOOL, self.catalogue, "--dialog"], stdout=out,
                                         stderr=subprocess.DEVNULL,
                                         env={**os.environ, **at.QT_ACCESSIBLE_ENV})

    def tearDown(self):
        if self.tool.poll() is None:
            self.tool.kill()
            self.tool.wait(10)
        self.dir.cleanup()

    def answer_dialog(self, button):
        dialog = at.showing_window("Keyloom", "Print")
        pressed = at.wait_for(f'the button "{button}" of the print dialog',
                              lambda: at.descendant(dialog, pyatspi.ROLE_PUSH_BUTTON, button))
        at.do_action(pressed, "Press")
        self.assertEqual(self.tool.wait(60), 0)
        with open(self.out) as out:
            self.assertIn("still running", out.read())

    def test_cancel_prints_nothing(self):
        self.answer_dialog("Cancel")
        self.assertTrue(queue_idle())
        self.assertEqual(run("lpstat", "-W", "completed", "-o", QUEUE).strip(), "")
        self.assertEqual(pdfs(), [])

    def test_print_sends_the_listing_to_the_chosen_queue(self):
        self.answer_dialog("Print")
        pdf = at.wait_for("the PDF of the print job",
                          lambda: queue_idle() and [name for name in pdfs()
                                                    if os.path.getsize(os.path.join(PDF_DIR, name))],
                          seconds=60)
        text = run("pdftotext", "-layout", os.path.join(PDF_DIR, pdf[0]), "-")
        lines = [" ".join(line.split()) for line in text.splitlines() if line.strip(" \f")]
        self.assertEqual(lines, ["HOTKEY MACRO NAME", "_" * 33, "Ctrl+F5 Short",
                                 "Shift+Ctrl+F12 Long"])


class FailingPrinter(unittest.TestCase):
    """A file in a folder that is not there, as "Print to file" of the dialog may name."""

    def test_the_error_report_says_so_and_the_program_goes_on(self):
        with tempfile.TemporaryDirectory() as folder:
            catalogue = os.path.join(folder, "macros.ini")
            with open(catalogue, "w") as out:
                out.write(CATALOGUE)
            target = os.path.join(folder, "missing-folder", "list.pdf")
            said = os.path.join(folder, "tool.out")
            with open(said, "w") as out:
                tool = subprocess.Popen([TOOL, catalogue, "--file", target], stdout=out,
                                        stderr=subprocess.DEVNULL,
                                        env={**os.environ, **at.QT_ACCESSIBLE_ENV})
            try:
                report = at.showing_window("Keyloom", "Keyloom")
                message = f"Unable to print to {target}."
                at.wait_for(f'the message "{message}"',
                            lambda: at.descendant(report, pyatspi.ROLE_LABEL, message))
                self.assertIsNone(tool.poll(), "the program ended with the report on screen")
                at.do_action(at.descendant(report, pyatspi.ROLE_PUSH_BUTTON, "OK"), "Press")
                self.assertEqual(tool.wait(60), 0)
                with open(said) as out:
                    self.assertIn("still running", out.read())
            finally:
                if tool.poll() is None:
                    tool.kill()
                    tool.wait(10)


if __name__ == "__main__":
    unittest.main(warnings=at.QUIET)
