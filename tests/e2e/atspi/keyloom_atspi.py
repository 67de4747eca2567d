"""Drives the real Keyloom program through its accessibility tree (AT-SPI), as a screen reader
sees it, and through real input (xdotool). Controls are found by role and accessible name.

Run on a display of its own (scripts/with-display) and inside a D-Bus session of its own
(dbus-run-session), where the accessibility bus is started on demand. Every wait has a
deadline and fails saying what did not come."""

import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

import pyatspi
from gi.repository import GLib

DEADLINE = float(os.environ.get("KEYLOOM_ATSPI_DEADLINE", "20"))


def wait_for(what, probe, deadline=DEADLINE):
    """Polls probe() until it gives something true, and returns that; fails naming `what`."""
    end = time.monotonic() + deadline
    last_error = None
    while True:
        try:
            found = probe()
            if found:
                return found
        except Exception as error:  # an object that went away while it was read
            last_error = error
        if time.monotonic() > end:
            detail = f" (last error: {last_error})" if last_error else ""
            raise AssertionError(f"{what} did not come within {deadline} s{detail}")
        time.sleep(0.05)


class StateEvents:
    """Objects that take on a state ("focused", "showing"), as a screen reader hears of them.
    Popup menus are found this way: they are no child of the application."""

    def __init__(self, state):
        self.event_type = f"object:state-changed:{state}"
        self.heard = []
        pyatspi.Registry.registerEventListener(self._heard, self.event_type)

    def _heard(self, event):
        if event.detail1:
            self.heard.append(event.source)

    def close(self):
        pyatspi.Registry.deregisterEventListener(self._heard, self.event_type)

    def wait_for(self, what, wanted, deadline=DEADLINE):
        """The first object heard of (since this listens) for which wanted(object) holds."""

        def probe():
            while GLib.MainContext.default().iteration(False):
                pass
            return next((a for a in self.heard if a is not None and wanted(a)), None)

        return wait_for(what, probe, deadline)


def children(accessible):
    return [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]


def descendants(accessible):
    """Every object under `accessible`, depth first, the object itself first."""
    stack = [accessible]
    while stack:
        current = stack.pop()
        if current is None:
            continue
        yield current
        stack.extend(reversed(children(current)))


def find(root, role, name=None):
    """The first object under root with this role name ("push button") and accessible name."""
    for accessible in descendants(root):
        if accessible.getRoleName() == role and (name is None or accessible.name == name):
            return accessible
    return None


def find_all(root, role):
    return [a for a in descendants(root) if a.getRoleName() == role]


def has_state(accessible, state):
    return accessible.getState().contains(state)


def is_enabled(accessible):
    return has_state(accessible, pyatspi.STATE_ENABLED)


def centre(accessible):
    extents = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return extents.x + extents.width // 2, extents.y + extents.height // 2


def xdotool(*arguments):
    subprocess.run(["xdotool", *map(str, arguments)], check=True, timeout=10)


def click(accessible, button=1, repeat=1):
    """A real click (or double click) of the mouse in the middle of the object."""
    x, y = centre(accessible)
    # One client for both, so that the click comes where the pointer went.
    xdotool("mousemove", x, y, "click", "--repeat", repeat, "--delay", 80, button)


def press_key(key):
    xdotool("key", key)


def menu_items(menu):
    """The items of a menu in order, separators left out."""
    return [item for item in children(menu) if item.getRoleName() in ("menu item", "menu")]


def table_cells(table):
    """The text of every cell of a table or tree, row by row."""
    cells = table.queryTable()
    return [
        [cells.getAccessibleAt(row, column).name for column in range(cells.nColumns)]
        for row in range(cells.nRows)
    ]


def column_headers(table):
    cells = table.queryTable()
    return [cells.getColumnHeader(column).name for column in range(cells.nColumns)]


def text_of(accessible):
    """All the text of a text field."""
    return accessible.queryText().getText(0, -1)


def is_checked(accessible):
    return has_state(accessible, pyatspi.STATE_CHECKED)


def do_action(accessible, *names):
    """Carries out the first action of the object that has one of these names ("Press")."""
    action = accessible.queryAction()
    offered = [action.getName(i) for i in range(action.nActions)]
    for i, name in enumerate(offered):
        if name in names:
            action.doAction(i)
            return
    raise AssertionError(f'"{accessible.name}" offers none of {names}, only {offered}')


def press_key_in_window(title, key):
    """Brings the one mapped X window of this title to the front and presses the key there. The
    accessibility tree may tell of a window before the X server has mapped it."""

    def mapped():
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                               capture_output=True, text=True, timeout=10).stdout.split()
        return found if len(found) == 1 else None

    window = wait_for(f'one mapped X window titled "{title}"', mapped)[0]
    xdotool("windowactivate", "--sync", window, "key", key)


def accessible_environment(**variables):
    """The environment of a Qt program that answers on the accessibility bus."""
    return dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", **variables)


def application_of(process):
    """The application of this process on the accessibility bus, once it is there."""

    def probe():
        for application in children(pyatspi.Registry.getDesktop(0)):
            if application is not None and application.get_process_id() == process.pid:
                return application
        return None

    return wait_for(f"the program {process.args[0]} on the accessibility bus", probe)


def showing_window_of(application, title):
    """The showing top-level window (or dialog) of the application with this title, or None."""
    for window in children(application):
        if window.name == title and has_state(window, pyatspi.STATE_SHOWING):
            return window
    return None


def window_of(application, title):
    """The showing top-level window of the application with this title, once it is there."""
    return wait_for(f'the window "{title}"', lambda: showing_window_of(application, title))


class StandInBrowser:
    """A stand-in for the default browser (xdg-open) that writes down every address it is
    given; `path` puts it first on a PATH, for a program started with that PATH."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="keyloom-browser.")
        self.opened = os.path.join(self.folder, "opened")
        opener = os.path.join(self.folder, "xdg-open")
        with open(opener, "w", encoding="utf-8") as file:
            file.write(f'#!/bin/sh\nprintf "%s\\n" "$1" >> "{self.opened}"\n')
        os.chmod(opener, 0o755)
        self.path = self.folder + os.pathsep + os.environ["PATH"]

    def pages(self):
        """The addresses opened so far, in order."""
        if not os.path.exists(self.opened):
            return []
        with open(self.opened, encoding="utf-8") as file:
            return file.read().splitlines()

    def close(self):
        shutil.rmtree(self.folder, ignore_errors=True)


class KeyloomProgram:
    """The program started with a Keyloom folder of its own ($XDG_CONFIG_HOME/keyloom). In the
    catalogue's text, "{folder}" stands for that folder."""

    def __init__(self, binary, catalogue, files=None, arguments=(), config=None,
                 environment=None):
        self.binary = binary
        self.owns_folder = config is None
        self.config = config or tempfile.mkdtemp(prefix="keyloom-atspi.")
        self.folder = os.path.join(self.config, "keyloom")
        if self.owns_folder:
            os.makedirs(self.folder)
            self.write("macros.ini", catalogue.replace("{folder}", self.folder))
            for name, text in (files or {}).items():
                self.write(name, text)
        self.process = subprocess.Popen(
            [binary, *arguments],
            env=accessible_environment(XDG_CONFIG_HOME=self.config, **(environment or {})))
        self.application = application_of(self.process)

    def another_copy(self, arguments=(), environment=None):
        """Another copy of the program on the same Keyloom folder, as a second start makes;
        `environment` holds more variables for it."""
        return KeyloomProgram(self.binary, None, arguments=arguments, config=self.config,
                              environment=environment)

    def x_window(self, title):
        """The program's one mapped X window of this title, once the server has mapped it: the
        accessibility tree may tell of a window before, and a click on it would go elsewhere."""

        def mapped():
            found = subprocess.run(
                ["xdotool", "search", "--all", "--onlyvisible", "--pid", str(self.process.pid),
                 "--name", f"^{re.escape(title)}$"],
                capture_output=True, text=True, timeout=10).stdout.split()
            return found if len(found) == 1 else None

        return wait_for(f'one mapped X window "{title}"', mapped)[0]

    def move_window(self, title, x, y):
        """Moves the program's mapped window of this title to x, y on the screen."""
        xdotool("windowmove", "--sync", self.x_window(title), x, y)

    def write(self, name, text):
        with open(os.path.join(self.folder, name), "w", encoding="utf-8") as file:
            file.write(text)

    def read(self, name):
        with open(os.path.join(self.folder, name), encoding="utf-8") as file:
            return file.read()

    def read_bytes(self, name):
        with open(os.path.join(self.folder, name), "rb") as file:
            return file.read()

    def ended(self, deadline=DEADLINE):
        """The exit status, once the program has ended."""
        return wait_for("the end of the program",
                        lambda: self.process.poll() is not None, deadline) and self.process.poll()

    def exists(self, name):
        return os.path.exists(os.path.join(self.folder, name))

    def showing_window(self, title):
        """The showing top-level window (or dialog) of the program with this title, or None."""
        return showing_window_of(self.application, title)

    def window(self, title):
        return window_of(self.application, title)

    def open_popup_menu(self, accessible):
        """Right-clicks the object and returns the popup menu that opens."""
        events = StateEvents("showing")
        try:
            click(accessible, button=3)
            return events.wait_for("a popup menu shown",
                                   lambda a: a.getRoleName() == "popup menu")
        finally:
            events.close()

    def open_submenu(self, item):
        """Points at a menu's item that holds a submenu and returns the submenu that opens."""
        events = StateEvents("showing")
        try:
            xdotool("mousemove", *centre(item))
            return events.wait_for(f'the submenu "{item.name}" shown',
                                   lambda a: a.getRoleName() == "popup menu" and a.childCount)
        finally:
            events.close()

    def control(self, root, role, name):
        return wait_for(f'the {role} "{name}"', lambda: find(root, role, name))

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(timeout=10)
        if self.owns_folder:
            shutil.rmtree(self.config, ignore_errors=True)


class KeyloomTestCase(unittest.TestCase):
    """A test case whose program (self.start) ends with the test."""

    binary = os.environ.get("KEYLOOM_BINARY", "keyloom")

    def start(self, catalogue, files=None, arguments=()):
        program = KeyloomProgram(self.binary, catalogue, files, arguments)
        self.addCleanup(program.close)
        return program

    def start_another_copy(self, program, arguments=(), environment=None):
        """Another copy on the folder of `program`; it ends before that folder goes."""
        copy = program.another_copy(arguments, environment)
        self.addCleanup(copy.close)
        return copy
