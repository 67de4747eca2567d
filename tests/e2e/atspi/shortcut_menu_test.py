"""The list window's "Create Shortcut..." submenu as a person uses it: each folder gets its
launcher, a launcher on the desktop is valid and, started by the desktop's launcher (gio), runs
its macro in a program that then ends; a folder that cannot be written is reported and the
program goes on."""

import ctypes
import os
import shutil
import subprocess
import tempfile
import time
import unittest
from unittest import mock

from keyloom_atspi import (DEADLINE, KeyloomTestCase, click, do_action, find, menu_items,
                           wait_for)

CATALOGUE = (
    "[Main]\nEntries=2\n"
    "[Macro1]\nName=Editor\nType=1\nFileName=true~~~~\n"
    "[Macro2]\nName=Touch it\nType=1\nFileName=touch~~{folder}/touched~~\n"
)
PR_SET_CHILD_SUBREAPER = 36


class ShortcutMenuTest(KeyloomTestCase):
    def setUp(self):
        # A home of the test's own: the launchers go there, never into the user's folders.
        self.home = tempfile.mkdtemp(prefix="keyloom-home.")
        self.addCleanup(shutil.rmtree, self.home, ignore_errors=True)
        environment = mock.patch.dict(os.environ, {"HOME": self.home})
        environment.start()
        self.addCleanup(environment.stop)
        os.environ.pop("XDG_DATA_HOME", None)

    def open_list(self):
        self.program = self.start(CATALOGUE)
        self.window = self.program.window("Ostrel Keyloom")
        self.program.x_window("Ostrel Keyloom")
        self.list = self.program.control(self.window, "tree", "Macros")

    def create_shortcut(self, row, caption):
        cell = self.list.queryTable().getAccessibleAt(row, 0)
        menu = self.program.open_popup_menu(cell)
        folders = self.program.open_submenu(
            next(item for item in menu_items(menu) if item.name == "Create Shortcut..."))
        click(next(item for item in menu_items(folders) if item.name == caption))

    def test_each_folder_gets_the_launcher_of_the_chosen_macro(self):
        self.open_list()
        with open(os.path.join(self.program.config, "user-dirs.dirs"), "w") as dirs:
            dirs.write('XDG_DESKTOP_DIR="$HOME/Bureau"\n')
        applications = os.path.join(self.home, ".local", "share", "applications")
        cases = [
            ("On Desktop", os.path.join(self.home, "Bureau", "Touch it.desktop")),
            ("On Start Menu", os.path.join(applications, "keyloom-Touch it.desktop")),
            ("On Programs Menu", os.path.join(applications, "keyloom-Touch it.desktop")),
            ("In StartUp Folder",
             os.path.join(self.program.config, "autostart", "keyloom-Touch it.desktop")),
            ("In Favorites Folder", os.path.join(applications, "keyloom-Touch it.desktop")),
            ("In Personal Folder", os.path.join(self.home, "Documents", "Touch it.desktop")),
        ]
        for caption, path in cases:
            with self.subTest(caption):
                self.create_shortcut(1, caption)
                wait_for(f"the launcher {path}", lambda: os.path.exists(path))
                with open(path, encoding="utf-8") as launcher:
                    text = launcher.read()
                self.assertIn("\nName=Touch it\n", text)
                self.assertIn('"/Open:\\\\"Touch it\\\\"" /Close\n', text)
                self.assertTrue(os.access(path, os.X_OK))
                os.remove(path)  # the next folder may be the same one

    def test_a_desktop_launcher_is_valid_and_runs_its_macro_then_ends(self):
        self.open_list()
        self.create_shortcut(1, "On Desktop")
        path = os.path.join(self.home, "Desktop", "Touch it.desktop")
        wait_for("the launcher on the desktop", lambda: os.path.exists(path))
        validation = subprocess.run(["desktop-file-validate", path], capture_output=True,
                                    text=True, timeout=30)
        self.assertEqual(validation.returncode, 0, validation.stdout + validation.stderr)
        self.assertNotIn("error", validation.stdout + validation.stderr)

        # The program gio starts is orphaned when gio ends and so becomes this test's child:
        # its end can be waited for.
        libc = ctypes.CDLL(None, use_errno=True)
        self.assertEqual(libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0), 0)
        self.addCleanup(libc.prctl, PR_SET_CHILD_SUBREAPER, 0, 0, 0, 0)
        before = children()
        subprocess.run(["gio", "launch", path], check=True, timeout=30,
                       env=dict(os.environ, XDG_CONFIG_HOME=self.program.config))
        touched = os.path.join(self.program.folder, "touched")
        wait_for("the file that the macro makes", lambda: os.path.exists(touched))
        started = wait_for("the program that the launcher started",
                           lambda: [pid for pid in children() - before
                                    if command_name(pid) == "keyloom"])
        self.assertEqual(len(started), 1)
        end = time.monotonic() + DEADLINE
        while os.waitpid(started[0], os.WNOHANG) == (0, 0):
            self.assertLess(time.monotonic(), end, "the started program did not end")
            time.sleep(0.05)
        self.assertIsNone(self.program.process.poll(), "the list window's program ended")

    def test_a_folder_that_cannot_be_written_is_reported_and_the_program_goes_on(self):
        self.open_list()
        with open(os.path.join(self.home, "Documents"), "w") as blocker:
            blocker.write("a file where the folder should be")
        self.create_shortcut(0, "In Personal Folder")
        report = self.program.window("Keyloom")
        wait_for('the message "Erreur en écriture."',
                 lambda: find(report, "label", "Erreur en écriture."))
        do_action(find(report, "push button", "OK"), "Press")
        wait_for("the report closed", lambda: self.program.showing_window("Keyloom") is None)
        self.assertIsNone(self.program.process.poll())
        self.create_shortcut(0, "On Desktop")
        wait_for("a launcher made after the report",
                 lambda: os.path.exists(os.path.join(self.home, "Desktop", "Editor.desktop")))


def children():
    """The processes whose parent this test is."""
    found = set()
    for task in os.listdir("/proc/self/task"):
        with open(f"/proc/self/task/{task}/children") as listing:
            found.update(int(pid) for pid in listing.read().split())
    return found


def command_name(pid):
    """The command name of a process, also once it has ended and waits to be reaped."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().split("(", 1)[1].rsplit(")", 1)[0]
    except OSError:
        return None


if __name__ == "__main__":
    unittest.main()
