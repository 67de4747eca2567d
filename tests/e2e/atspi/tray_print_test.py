"""Printing the macro list from the tray menu: the same printout as from the list window, to
the default queue of a private print server (with-cups-pdf), read back from its PDF."""

import os

from keyloom_atspi import click
from print_macro_list_test import pdfs, printed_lines
from tray_menu_test import TrayTestCase


class TrayPrintTest(TrayTestCase):
    def setUp(self):
        super().setUp()
        for pdf in pdfs():
            os.remove(pdf)

    def test_print_macro_list_prints_the_macros_with_a_hotkey(self):
        self.choose(self.open_tray_menu(), "Print Macro List")
        dialog = self.program.window("Print")
        click(self.program.control(dialog, "push button", "Print"))
        lines = [" ".join(line.split()) for line in printed_lines()]
        self.assertEqual(lines, ["HOTKEY MACRO NAME", "_" * 33, "Ctrl+A Editor"])
