"""A raw-mode xterm that writes every byte its keys produce to a file, for checking what a
macro types: the C++ test helpers' xterm, run by cat_xterm_tool (its path in the environment
variable KEYLOOM_CAT_XTERM_TOOL)."""

import os
import select
import subprocess
import tempfile

from keyloom_atspi import DEADLINE, wait_for


class CatXterm:
    def __init__(self, title_start="Typing"):
        self.folder = tempfile.mkdtemp(prefix="keyloom-xterm.")
        self.output = os.path.join(self.folder, "typed")
        self.process = subprocess.Popen(
            [os.environ["KEYLOOM_CAT_XTERM_TOOL"], title_start, self.output],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.title = self._answer("the raw xterm's title", deadline=60)
        if self.title == "failed":
            raise AssertionError("the raw xterm did not start")

    def _answer(self, what, deadline=DEADLINE):
        ready, _, _ = select.select([self.process.stdout], [], [], deadline)
        if not ready:
            raise AssertionError(f"{what} did not come within {deadline} s")
        return self.process.stdout.readline().strip()

    def focus(self):
        """Gives the xterm the keyboard focus; fails when the window manager does not."""
        self.process.stdin.write("focus\n")
        self.process.stdin.flush()
        if self._answer("the raw xterm's focus") != "focused":
            raise AssertionError("the raw xterm did not get the focus")

    def text(self):
        try:
            with open(self.output, "rb") as file:
                return file.read()
        except FileNotFoundError:
            return b""

    def wait_for_text(self, expected, deadline=DEADLINE):
        """Waits until the xterm has received as many bytes as `expected` holds; returns them."""
        wait_for(f"{len(expected)} bytes typed into the xterm",
                 lambda: len(self.text()) >= len(expected), deadline)
        return self.text()

    def close(self):
        self.process.stdin.close()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait(timeout=10)
        self.process.stdout.close()
