"""Printing the macro list as a person does it: the list window's context menu, the print
dialog answered through its accessibility tree, and the PDF that the default queue of a private
print server (with-cups-pdf) makes, read back as text. And a printer that fails: the error
report says so and the program goes on."""

import os
import subprocess
import tempfile
import unittest

from keyloom_atspi import (KeyloomTestCase, accessible_environment, application_of, click,
                           do_action, find, menu_items, press_key, wait_for, window_of)

# Ctrl+F5, none, Shift+Ctrl+F12, Ctrl+A; no FirstRun key, so the list window shows at start.
CATALOGUE = ("[Main]\nEntries=4\n"
             "[Macro1]\nName=Short\nType=4\nHotKey=16500\n"
             "[Macro2]\nName=No hotkey\nType=4\n"
             "[Macro3]\nName=Long\nType=4\nHotKey=24699\n"
             "[Macro4]\nName=Letter\nType=1\nHotKey=16449\nFileName=true~~~~\n")


def run(*argv):
    return subprocess.run(argv, capture_output=True, text=True, timeout=60, check=True).stdout


def queue_idle():
    return run("lpstat", "-o", os.environ["KEYLOOM_TEST_PRINTER"]).strip() == ""


def completed_jobs():
    return run("lpstat", "-W", "completed", "-o", os.environ["KEYLOOM_TEST_PRINTER"]).strip()


def pdfs():
    folder = os.environ["KEYLOOM_TEST_PDF_DIR"]
    return [os.path.join(folder, name) for name in os.listdir(folder) if name.endswith(".pdf")]


def printed_lines():
    """The lines of the queue's PDF with something on them, once the job is done: cups-pdf
    creates the file before it fills it."""
    pdf = wait_for("the PDF of the print job",
                   lambda: queue_idle() and [name for name in pdfs() if os.path.getsize(name)],
                   deadline=60)
    text = run("pdftotext", "-layout", pdf[0], "-")
    return [line.lstrip("\f") for line in text.splitlines() if line.strip(" \f")]


class PrintFromTheListWindowTest(KeyloomTestCase):
    def setUp(self):
        for pdf in pdfs():
            os.remove(pdf)

    def answer_print_dialog(self, button):
        """Chooses "Print Macro List" from a row's context menu and answers the dialog."""
        self.program = self.start(CATALOGUE)
        window = self.program.window("Ostrel Keyloom")
        rows = self.program.control(window, "tree", "Macros")
        wait_for("four rows", lambda: rows.queryTable().nRows == 4)
        row = rows.queryTable().getAccessibleAt(1, 0)
        menu = self.program.open_popup_menu(row)
        click(next(item for item in menu_items(menu) if item.name == "Print Macro List"))
        dialog = self.program.window("Print")
        do_action(self.program.control(dialog, "push button", button), "Press")
        wait_for("the print dialog closed", lambda: self.program.showing_window("Print") is None)
        # The window answers again, so the print (if any) has gone to the queue.
        self.program.open_popup_menu(row)
        press_key("Escape")

    def test_print_sends_the_header_the_rule_and_each_hotkey_in_list_order(self):
        self.answer_print_dialog("Print")
        lines = printed_lines()
        self.assertEqual([" ".join(line.split()) for line in lines], [
            "HOTKEY MACRO NAME", "_" * 33, "Ctrl+F5 Short", "Shift+Ctrl+F12 Long",
            "Ctrl+A Letter"], "\n".join(lines))
        # The tab stops put every name under the header's "MACRO NAME".
        column = lines[0].index("MACRO NAME")
        self.assertEqual([line[column:] for line in lines[2:]], ["Short", "Long", "Letter"],
                         "\n".join(lines))
        self.assertIsNone(self.program.process.poll(), "the program ended after the print")
        self.assertIsNotNone(self.program.showing_window("Ostrel Keyloom"))

    def test_cancel_prints_nothing(self):
        self.answer_print_dialog("Cancel")
        self.assertTrue(queue_idle(), "a job is waiting in the queue")
        self.assertEqual(completed_jobs(), "", "a job was printed")
        self.assertEqual(pdfs(), [], "a PDF was made")
        self.assertIsNone(self.program.process.poll(), "the program ended after Cancel")


class FailingPrinterTest(unittest.TestCase):
    """A PDF file in a folder that is not there. The print dialog refuses to name such a file
    itself, so $KEYLOOM_PRINT_MACRO_LIST_TOOL prints as the accepted dialog does."""

    def test_the_error_report_says_so_and_the_program_goes_on(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        catalogue = os.path.join(folder.name, "macros.ini")
        with open(catalogue, "w") as out:
            out.write(CATALOGUE)
        target = os.path.join(folder.name, "missing-folder", "list.pdf")
        said = os.path.join(folder.name, "tool.out")
        with open(said, "w") as out:
            tool = subprocess.Popen(
                [os.environ["KEYLOOM_PRINT_MACRO_LIST_TOOL"], catalogue, target],
                stdout=out, stderr=subprocess.DEVNULL, env=accessible_environment())
        self.addCleanup(tool.wait, 10)
        self.addCleanup(lambda: tool.poll() is None and tool.kill())

        report = window_of(application_of(tool), "Keyloom")
        message = f"Unable to print to {target}."
        wait_for(f'the message "{message}"', lambda: find(report, "label", message))
        self.assertIsNone(tool.poll(), "the program ended with the report on screen")
        do_action(find(report, "push button", "OK"), "Press")
        self.assertEqual(tool.wait(60), 0)
        with open(said) as out:
            self.assertIn("still running", out.read())


if __name__ == "__main__":
    unittest.main()
