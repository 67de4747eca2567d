"""The notification-area icon and its menu as a person meets them: the icon in a real XEmbed
tray (trayer), clicked with the real mouse; the menu, the list window and the hints setting
read through the accessibility tree. And a desktop without a notification area."""

import subprocess
import time
import unittest

import pyatspi

from keyloom_atspi import (KeyloomTestCase, StateEvents, centre, children, click, find_all,
                           has_state, menu_items, press_key, table_cells, wait_for, xdotool)

CATALOGUE = (
    "[Main]\nFirstRun=0\nEntries=2\n"
    "[Macro1]\nName=Editor\nType=1\nHotKey=16449\nFileName=mousepad~~~~\n"
    "[Macro2]\nName=Greeting\nType=4\nFileName=Greeting.key\n"
)
FILES = {"Greeting.key": "Hello"}
LIST_WINDOW = "Ostrel Keyloom"
# A single click proves itself by nothing happening: this long nothing is looked for.
NOTHING_HAPPENS = 1.5
# Exit ends the program within this many seconds of the click.
EXIT_TIME = 0.2


def window_geometry(window):
    """(viewable, width, height) of an X window, as xwininfo reports it."""
    info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True,
                          timeout=10).stdout
    fields = dict(line.strip().split(": ", 1) for line in info.splitlines() if ": " in line)
    return (fields.get("Map State") == "IsViewable", int(fields.get("Width", 0)),
            int(fields.get("Height", 0)))


def x_windows(*search):
    found = subprocess.run(["xdotool", "search", *search], capture_output=True, text=True,
                           timeout=10)
    return found.stdout.split()


def start_tray(test):
    """A notification area (trayer) on the display until the test ends."""
    tray = subprocess.Popen(["trayer", "--edge", "top", "--align", "right", "--widthtype",
                             "request", "--height", "32", "--SetDockType", "false"])

    def stop():
        tray.terminate()
        tray.wait(timeout=10)

    test.addCleanup(stop)
    wait_for("the notification area of trayer on screen",
             lambda: any(window_geometry(w)[0] for w in x_windows("--name", "^panel$")))


def tray_icon_window(process):
    """The X window of the program's icon in the notification area."""

    def viewable_icon():
        for window in x_windows("--pid", str(process.pid)):
            viewable, width, height = window_geometry(window)
            if viewable and width <= 64 and height <= 64:
                return window
        return None

    return wait_for("the program's icon in the notification area", viewable_icon)


class TrayTestCase(KeyloomTestCase):
    def setUp(self):
        start_tray(self)
        self.program = self.start(CATALOGUE, FILES)

    def icon(self):
        return tray_icon_window(self.program.process)

    def click_icon(self, button, repeat=1):
        xdotool("mousemove", "--window", self.icon(), 8, 8, "click", "--repeat", repeat,
                "--delay", 80, button)

    def open_tray_menu(self):
        events = StateEvents("showing")
        try:
            self.click_icon(3)
            return events.wait_for("the tray menu shown",
                                   lambda a: a.getRoleName() == "popup menu" and a.childCount)
        finally:
            events.close()

    def choose(self, menu, *path):
        """Chooses the item at `path` (captions without "&"), opening submenus on the way."""
        for caption in path[:-1]:
            item = self.item(menu, caption)
            menu = self.program.open_submenu(item)
        item = self.item(menu, path[-1])
        xdotool("mousemove", *centre(item), "click", 1)

    def item(self, menu, caption):
        return wait_for(f'the menu item "{caption}"',
                        lambda: next((i for i in menu_items(menu) if i.name == caption), None))


class TrayMenuTest(TrayTestCase):
    def test_the_menu_holds_its_items_in_order(self):
        menu = self.open_tray_menu()
        self.assertEqual([(c.getRoleName(), c.name) for c in children(menu)], [
            ("menu item", "Open"), ("menu item", "Print Macro List"), ("menu item", "Help"),
            ("separator", ""), ("menu item", "Visit Ostrel on the Web..."), ("separator", ""),
            ("menu item", "Exit")])
        help_menu = self.program.open_submenu(self.item(menu, "Help"))
        self.assertEqual([(c.getRoleName(), c.name) for c in children(help_menu)], [
            ("menu item", "Operation"), ("menu item", "Show Hints"),
            ("menu item", "Frequently Asked Questions"), ("menu item", "Technical Support"),
            ("separator", ""), ("menu item", "About...")])
        web_menu = self.program.open_submenu(self.item(menu, "Visit Ostrel on the Web..."))
        web = [item.name for item in menu_items(web_menu)]
        self.assertRegex(web[0], r"^Main Site \(file:///.*/Keyloom\.html\)$")
        self.assertEqual(web[1:], ["Upgrade Keyloom", "Other Products", "Technical Support"])
        press_key("Escape")

    def test_a_single_click_does_nothing_and_open_shows_the_list(self):
        self.click_icon(1)
        time.sleep(NOTHING_HAPPENS)
        self.assertIsNone(self.program.showing_window(LIST_WINDOW))
        self.choose(self.open_tray_menu(), "Open")
        window = self.program.window(LIST_WINDOW)
        tree = self.program.control(window, "tree", "Macros")
        wait_for("the catalogue's rows", lambda: table_cells(tree) == [
            ["Editor", "Ctrl+A", ""], ["Greeting", "", ""]])
        time.sleep(NOTHING_HAPPENS)
        self.assertFalse(has_state(window, pyatspi.STATE_ACTIVE), "Open activated the window")

    def test_open_shows_what_changed_while_the_list_was_hidden(self):
        def open_list():
            self.choose(self.open_tray_menu(), "Open")
            return self.program.control(self.program.window(LIST_WINDOW), "tree", "Macros")

        def hide_list():
            window = self.program.window(LIST_WINDOW)
            click(self.program.control(window, "push button", "Hide"))
            wait_for("the list window hidden",
                     lambda: self.program.showing_window(LIST_WINDOW) is None)

        # Another copy's writes, as a copy in another session makes them: first while the list
        # has never been shown, then while it is hidden after a showing.
        renamed = CATALOGUE.replace("Name=Greeting", "Name=Welcome")
        self.program.write("macros.ini", renamed)
        time.sleep(NOTHING_HAPPENS)
        tree = open_list()
        wait_for("the renamed macro listed", lambda: table_cells(tree) == [
            ["Editor", "Ctrl+A", ""], ["Welcome", "", ""]])
        hide_list()
        self.program.write("macros.ini", renamed.replace("HotKey=16449", "HotKey=0"))
        time.sleep(NOTHING_HAPPENS)
        tree = open_list()
        wait_for("the hotkey gone from the list", lambda: table_cells(tree) == [
            ["Editor", "", ""], ["Welcome", "", ""]])

    def test_a_double_click_shows_the_list_and_activates_it(self):
        self.click_icon(1, repeat=2)
        window = self.program.window(LIST_WINDOW)
        wait_for("the list window active", lambda: has_state(window, pyatspi.STATE_ACTIVE))

    def test_open_shows_a_window_that_was_active_without_activating_it(self):
        self.click_icon(1, repeat=2)
        window = self.program.window(LIST_WINDOW)
        wait_for("the list window active", lambda: has_state(window, pyatspi.STATE_ACTIVE))
        click(self.program.control(window, "push button", "Hide"))
        wait_for("the list window hidden",
                 lambda: self.program.showing_window(LIST_WINDOW) is None)
        self.choose(self.open_tray_menu(), "Open")
        window = self.program.window(LIST_WINDOW)
        time.sleep(NOTHING_HAPPENS)
        self.assertFalse(has_state(window, pyatspi.STATE_ACTIVE), "Open activated the window")
        # The double-click still does.
        self.click_icon(1, repeat=2)
        wait_for("the list window active", lambda: has_state(window, pyatspi.STATE_ACTIVE))

    def test_exit_ends_the_program_saving_no_placement_of_a_window_never_shown(self):
        self.choose(self.open_tray_menu(), "Exit")
        self.assertEqual(self.program.ended(), 0)
        self.assertNotIn("[Position]", self.program.read("macros.ini"))

    def test_exit_saves_the_placement_of_a_window_shown_and_ends_at_once(self):
        self.choose(self.open_tray_menu(), "Open")
        self.program.window(LIST_WINDOW)
        self.choose(self.open_tray_menu(), "Exit")
        chosen = time.monotonic()
        self.assertEqual(self.program.ended(), 0)
        self.assertLess(time.monotonic() - chosen, EXIT_TIME, "Exit did not end the program")
        self.assertIn("[Position]", self.program.read("macros.ini"))

    def test_show_hints_switches_the_setting_both_ways(self):
        def show_hints_item():
            help_menu = self.program.open_submenu(self.item(self.open_tray_menu(), "Help"))
            return self.item(help_menu, "Show Hints")

        self.assertTrue(has_state(show_hints_item(), pyatspi.STATE_CHECKED))
        press_key("Escape")
        press_key("Escape")
        for setting, checked in (("0", False), ("1", True)):
            xdotool("mousemove", *centre(show_hints_item()), "click", 1)
            wait_for(f"Show Hints={setting} in the catalogue",
                     lambda: f"Show Hints={setting}" in self.program.read("macros.ini"))
            item = show_hints_item()
            self.assertEqual(has_state(item, pyatspi.STATE_CHECKED), checked)
            press_key("Escape")
            press_key("Escape")


    def test_about_shows_the_name_version_and_licence_until_ok(self):
        self.choose(self.open_tray_menu(), "Help", "About...")
        about = self.program.window("About Keyloom")
        texts = [label.name for label in find_all(about, "label")]
        self.assertTrue(any(text.startswith("Keyloom ") and "MIT licence" in text
                            for text in texts), texts)
        click(self.program.control(about, "push button", "OK"))
        wait_for("the about box closed",
                 lambda: self.program.showing_window("About Keyloom") is None)
        self.assertIsNone(self.program.process.poll(), "the program ended with the about box")


class NoNotificationAreaTest(KeyloomTestCase):
    def test_start_up_shows_the_list_window_with_its_task_bar_entry(self):
        program = self.start(CATALOGUE, FILES)
        window = program.window(LIST_WINDOW)
        tree = program.control(window, "tree", "Macros")
        wait_for("the catalogue's rows", lambda: len(table_cells(tree)) == 2)
        # "Hide" minimizes the window: the task bar is the way back to it.
        ids = wait_for("the list window mapped on the screen",
                       lambda: x_windows("--onlyvisible", "--name", f"^{LIST_WINDOW}$"))
        self.assertEqual(len(ids), 1)
        state = subprocess.run(["xprop", "-id", ids[0], "_NET_WM_STATE"], capture_output=True,
                               text=True, timeout=10).stdout
        self.assertNotIn("_NET_WM_STATE_SKIP_TASKBAR", state)


if __name__ == "__main__":
    unittest.main()
