"""The accessibility tree of a running program as a screen reader sees it (AT-SPI), for tests
that find controls by their accessible names. Every wait has a deadline and says what did not
come."""

import time

import pyatspi

# For unittest.main: pyatspi calls deprecated names of the library under it at every step.
QUIET = "ignore"

# Qt answers on the accessibility bus, which the session bus starts on the first request.
QT_ACCESSIBLE_ENV = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}


class Timeout(AssertionError):
    pass


def wait_for(what, probe, seconds=20.0, seen=None):
    """Polls probe() until it gives something other than None or False; returns that. On a
    time-out, seen() (when given) tells what there was instead."""
    end = time.monotonic() + seconds
    while True:
        try:
            found = probe()
        except Exception:  # a window going away mid-walk: look again
            found = None
        if found not in (None, False):
            return found
        if time.monotonic() > end:
            instead = f"; instead: {seen()}" if seen is not None else ""
            raise Timeout(f"{what} did not come within {seconds:g} s{instead}")
        time.sleep(0.05)


def application(name):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == name:
            return app
    return None


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def descendant(root, role, name):
    """The first descendant with this role and accessible name, or None."""
    return pyatspi.findDescendant(root, lambda a: a.getRole() == role and a.name == name)


def showing_window(app_name, title):
    """The window of this title of that application, once it is on screen."""

    def probe():
        app = application(app_name)
        if app is None:
            return None
        for window in app:
            if window is not None and window.name == title and showing(window):
                return window
        return None

    return wait_for(f'the window "{title}" of {app_name}', probe)


def text_of(accessible):
    return accessible.queryText().getText(0, -1)


def checked(accessible):
    return accessible.getState().contains(pyatspi.STATE_CHECKED)


def enabled(accessible):
    return accessible.getState().contains(pyatspi.STATE_ENABLED)


def do_action(accessible, *names):
    """Carries out the first action of the accessible that has one of these names."""
    action = accessible.queryAction()
    offered = [action.getName(i) for i in range(action.nActions)]
    for i, name in enumerate(offered):
        if name in names:
            action.doAction(i)
            return
    raise AssertionError(f'"{accessible.name}" offers none of {names}, only {offered}')
