"""Printing the macro list from the tray menu: the print dialog answered through the
accessibility tree, the listing sent to the default queue of a private print server
(with-cups-pdf) and read back from its PDF."""

import os
import subprocess

from keyloom_atspi import click, wait_for
from tray_menu_test import TrayTestCase

PDF_DIR = os.environ.get("KEYLOOM_TEST_PDF_DIR", "")


def pdfs():
    return [os.path.join(PDF_DIR, name) for name in os.listdir(PDF_DIR)
            if name.endswith(".pdf") and os.path.getsize(os.path.join(PDF_DIR, name))]


class TrayPrintTest(TrayTestCase):
    def test_print_macro_list_prints_the_macros_with_a_hotkey(self):
        self.choose(self.open_tray_menu(), "Print Macro List")
        dialog = self.program.window("Print")
        click(self.program.control(dialog, "push button", "Print"))
        pdf = wait_for("the PDF of the print job", pdfs, deadline=60)
        text = subprocess.run(["pdftotext", "-layout", pdf[0], "-"], capture_output=True,
                              text=True, timeout=60, check=True).stdout
        lines = [" ".join(line.split()) for line in text.splitlines() if line.strip(" \f")]
        self.assertEqual(lines, ["HOTKEY MACRO NAME", "_" * 33, "Ctrl+A Editor"])
