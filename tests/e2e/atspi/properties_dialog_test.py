"""The macro properties dialog as a person meets it, opened from the list window of the real
program: the controls of each type, OK with its refusals, Cancel in its every form, and what
the macro does afterwards."""

import html
import os
import re
import unittest
import urllib.parse
from unittest import mock

import pyatspi

from keyloom_atspi import (KeyloomTestCase, StandInBrowser, click, descendants, find, has_state,
                           is_checked, is_enabled, press_key, table_cells, text_of, wait_for,
                           xdotool)
from raw_xterm import CatXterm
from recording_pages_test import CLICK_AREA, LIST_WINDOW, ClickWindow

CATALOGUE = (
    "[Main]\nEntries=4\n"
    "[Macro1]\nName=Notes\nType=2\nHotKey=16449\nFileName=Notes.dat\nTrigger=Mail\n"
    "[Macro2]\nName=Touch\nType=1\nHotKey=24692\nFileName=sh~~-c \"echo ran >> runs\"~~{folder}\n"
    "[Macro3]\nName=Clicks\nType=3\nFileName=Clicks.dat\nHotKey=49227\n"
    "[Macro4]\nName=Greeting\nType=4\nFileName=Greeting.key\nHotKey=49223\n"
)
FILES = {"Notes.dat": "keys", "Clicks.dat": "mouse", "Greeting.key": "hello"}
TITLE = "Macro Properties"

# What shows for each type, by accessible name (roles in brackets where a name is shared).
LAUNCH_CONTROLS = ["FileName", "Browse", "Parameters", "Start In", "Choose the start folder"]
SPEED_CONTROLS = ["Play this macro back at its recorded speed.",
                  "Play this macro back at high speed"]
RECORDING_CONTROLS = ["Start Recording", "Stop Recording", "Playback", "Keys", "Shift+Ctrl+F12"]
ALWAYS = ["Use the options below to modify the properties of this macro.", "Type:", "Name:",
          "Name", "HotKey:", "HotKey", "Window:", "Window", "Abbreviation:", "Abbreviation", "OK",
          "Cancel"]


class PropertiesDialogCase(KeyloomTestCase):
    """The program with the catalogue above, and the dialog opened from its list window."""

    def open_list(self, catalogue=CATALOGUE, files=FILES):
        self.program = self.start(catalogue, files)
        self.window = self.program.window("Ostrel Keyloom")
        self.program.x_window("Ostrel Keyloom")
        self.list = self.program.control(self.window, "tree", "Macros")
        wait_for("the rows", lambda: len(table_cells(self.list)) > 0)

    def open_properties(self, row):
        cell = self.list.queryTable().getAccessibleAt(row, 0)
        status = find(self.window, "status bar")
        # The list takes the click once the dialog that closed last has let go of the input.
        wait_for(f'the row of "{cell.name}" chosen',
                 lambda: click(cell) or status.name.startswith(cell.name + " - "))
        edit = self.program.control(self.window, "push button", "Edit Macro")
        wait_for("Edit Macro enabled", lambda: has_state(edit, pyatspi.STATE_ENABLED))
        click(edit)
        self.dialog = self.program.window(TITLE)
        return self.dialog

    def control(self, role, name):
        return self.program.control(self.dialog, role, name)

    def field(self, name):
        return self.control("text", name)

    def set_field(self, name, text):
        self.field(name).queryEditableText().setTextContents(text)
        wait_for(f'"{text}" in the field {name}', lambda: text_of(self.field(name)) == text)

    def press(self, caption):
        click(self.control("push button", caption))

    def closed(self):
        wait_for("the properties dialog closed",
                 lambda: self.program.showing_window(TITLE) is None)

    def showing_names(self):
        return {a.name for a in descendants_showing(self.dialog)}

    def error_box(self, message):
        box = self.program.window("Error")
        self.assertIsNotNone(find(box, "label", message), message)
        click(self.program.control(box, "push button", "OK"))
        wait_for("the error box closed", lambda: self.program.showing_window("Error") is None)


class PropertiesDialogTest(PropertiesDialogCase):
    def test_each_type_shows_its_own_controls_and_stored_values(self):
        self.open_list()
        cases = [
            (0, "Playback Keystrokes", ["Triggers..."] + RECORDING_CONTROLS,
             LAUNCH_CONTROLS + SPEED_CONTROLS + ["Edit Macro"]),
            (1, "Start an Application or Launch a Document", LAUNCH_CONTROLS,
             SPEED_CONTROLS + RECORDING_CONTROLS + ["Edit Macro", "Triggers..."]),
            (2, "Playback Mouse and Keyboard",
             SPEED_CONTROLS + RECORDING_CONTROLS + ["Triggers..."],
             LAUNCH_CONTROLS + ["Edit Macro"]),
            (3, "Playback Manually Created Keystrokes", ["Edit Macro", "Triggers..."],
             LAUNCH_CONTROLS + SPEED_CONTROLS + RECORDING_CONTROLS),
        ]
        for row, type_text, shown, hidden in cases:
            with self.subTest(type_text):
                self.open_properties(row)
                names = self.showing_names()
                for name in ALWAYS + [type_text] + shown:
                    self.assertIn(name, names)
                for name in hidden:
                    self.assertNotIn(name, names)
                self.assert_the_dialog_keeps_its_size_and_its_controls_apart()
                press_key("Escape")
                self.closed()
        # The stored values, as the last openings showed them.
        self.open_properties(1)
        self.assertEqual(text_of(self.field("Name")), "Touch")
        self.assertEqual(text_of(self.field("FileName")), "sh")
        self.assertEqual(text_of(self.field("Parameters")), '-c "echo ran >> runs"')
        self.assertEqual(text_of(self.field("Start In")), self.program.folder)
        press_key("Escape")
        self.closed()
        self.open_properties(2)
        self.assertTrue(is_checked(self.control("radio button", SPEED_CONTROLS[0])))
        press_key("Escape")

    def assert_the_dialog_keeps_its_size_and_its_controls_apart(self):
        dialog = self.dialog.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        self.assertEqual((dialog.width, dialog.height), (358, 392))
        places = []
        for accessible in descendants_showing(self.dialog):
            if accessible.getRoleName() not in CONTROL_ROLES:
                continue
            box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            place = (box.x, box.y, box.x + box.width, box.y + box.height)
            self.assertTrue(dialog.x <= place[0] and place[2] <= dialog.x + dialog.width
                            and dialog.y <= place[1] and place[3] <= dialog.y + dialog.height,
                            f"{accessible.name} lies outside the dialog")
            for other_name, other in places:
                apart = (place[2] <= other[0] or other[2] <= place[0] or place[3] <= other[1]
                         or other[3] <= place[1])
                self.assertTrue(apart, f"{accessible.name} covers {other_name}")
            places.append((accessible.name, place))

    def test_renaming_a_keystroke_macro_renames_its_file_and_its_row(self):
        self.open_list()
        self.open_properties(0)
        self.assertEqual(text_of(self.field("Window")), "Mail")
        self.set_field("Name", "Letters  ")
        self.press("OK")
        self.closed()
        wait_for("the row of the new name",
                 lambda: table_cells(self.list)[0] == ["Letters", "Ctrl+A", "Mail"])
        catalogue = self.program.read("macros.ini")
        self.assertIn("[Macro1]\nName=Letters\nType=2\nHotKey=16449\nFileName=Letters.dat\n"
                      "Trigger=Mail\n", catalogue)
        self.assertEqual(self.program.read("Letters.dat"), "keys")
        self.assertFalse(self.program.exists("Notes.dat"))

    def test_a_new_hotkey_runs_the_macro_at_once_and_the_old_one_nothing(self):
        self.open_list()
        files = sorted(os.listdir(self.program.folder))
        self.open_properties(1)
        hotkey = self.control("text", "HotKey")
        click(hotkey)
        wait_for("the hotkey field focused", lambda: has_state(hotkey, pyatspi.STATE_FOCUSED))
        press_key("ctrl+alt+t")
        wait_for("the new combination in the field", lambda: text_of(hotkey) == "Ctrl+Alt+T")
        self.press("OK")
        self.closed()
        wait_for("the row's new hotkey", lambda: table_cells(self.list)[1][1] == "Ctrl+Alt+T")
        self.assertIn("[Macro2]\nName=Touch\nType=1\nHotKey=49236\n",
                      self.program.read("macros.ini"))
        self.assertEqual(sorted(os.listdir(self.program.folder)), files)
        # The old combination first: presses are handled in order, so once the new one has run
        # twice the old one has had its chance.
        press_key("ctrl+shift+F5")
        press_key("ctrl+alt+t")
        wait_for("the line that Touch writes", lambda: self.program.exists("runs"))
        press_key("ctrl+alt+t")
        wait_for("the second line", lambda: self.program.read("runs").count("\n") >= 2)
        self.assertEqual(self.program.read("runs"), "ran\nran\n")

    def test_f1_opens_the_help_on_this_dialog_from_any_field(self):
        browser = StandInBrowser()
        self.addCleanup(browser.close)
        with mock.patch.dict(os.environ, PATH=browser.path):
            self.open_list()
        self.open_properties(1)
        for opened, field in enumerate(["Name", "HotKey"], start=1):
            click(self.field(field))
            wait_for(f"the focus on {field}",
                     lambda: has_state(self.field(field), pyatspi.STATE_FOCUSED))
            press_key("F1")
            wait_for(f"the help opened from {field}", lambda: len(browser.pages()) == opened)
        for page in browser.pages():
            self.assertTrue(page.endswith("/Keyloom.html#Properties"), page)
        self.assertIsNotNone(self.program.showing_window(TITLE))

    def test_the_help_that_f1_opens_names_what_the_dialog_shows_for_each_type(self):
        browser = StandInBrowser()
        self.addCleanup(browser.close)
        with mock.patch.dict(os.environ, PATH=browser.path):
            self.open_list()
        for row in range(4):
            self.open_properties(row)
            type_text = text_of_type(self.dialog)
            with self.subTest(type_text):
                press_key("F1")
                wait_for("the help opened", lambda: len(browser.pages()) == row + 1)
                section = help_section(browser.pages()[-1])
                self.assertIn("Macro Properties", section)
                for name in [type_text] + shown_captions(self.dialog):
                    self.assertRegex(section, r"(?<!\w)" + re.escape(name) + r"(?!\w)",
                                     f"the help does not name {name!r} of {type_text}")
            press_key("Escape")
            self.closed()

    def test_refusals_keep_the_dialog_open_and_write_nothing(self):
        self.open_list()
        before = self.program.read("macros.ini")
        self.open_properties(1)
        for field, text, message, focused in [
            ("Name", "", "Please enter a name for this macro.", "Name"),
            ("Name", "clicks", "You have selected a name of an existing macro, please select "
             "another.", "Name"),
            # Names are checked as the catalogue gives them back: without blanks at the ends
            # and without a pair of quotes around them.
            ("Name", "  clicks", "You have selected a name of an existing macro, please select "
             "another.", "Name"),
            ("Name", "'Touch'", 'A macro name cannot hold "/", a double quote or a control '
             'character, nor be "." or "..", nor begin and end with a quote.  Please type '
             'another name.', "Name"),
            ("FileName", "", "Please specify an application or document to launch.  You can "
             "search for files by selecting 'Browse'.", "Browse"),
        ]:
            with self.subTest(message):
                self.set_field("Name", "Touch")
                self.set_field(field, text)
                self.press("OK")
                self.error_box(message)
                role = "push button" if focused == "Browse" else "text"
                wait_for(f"the focus on {focused}",
                         lambda: has_state(self.control(role, focused), pyatspi.STATE_FOCUSED))
                self.assertIsNotNone(self.program.showing_window(TITLE))
        self.assertEqual(self.program.read("macros.ini"), before)
        press_key("Escape")
        self.closed()

    def test_the_abbreviation_is_refused_by_its_rules_and_saved_trimmed(self):
        self.open_list(CATALOGUE.replace("FileName=Greeting.key\n",
                                         "FileName=Greeting.key\nAbbreviation=;gr\n"))
        before = self.program.read("macros.ini")
        self.open_properties(1)
        self.assertEqual(text_of(self.field("Abbreviation")), "")
        for text, message in [
            (" x ", "An abbreviation needs at least 2 characters.  Please type a longer one, or "
             "leave the field empty."),
            ("; x", "An abbreviation cannot hold blanks.  Please type one without them."),
            (";gr", 'The macro "Greeting" uses this abbreviation already, please type another.'),
        ]:
            with self.subTest(message):
                self.set_field("Abbreviation", text)
                self.press("OK")
                self.error_box(message)
                wait_for("the focus on the abbreviation",
                         lambda: has_state(self.field("Abbreviation"), pyatspi.STATE_FOCUSED))
        self.assertEqual(self.program.read("macros.ini"), before)
        # Letter case counts: ";GR" is another abbreviation.
        self.set_field("Abbreviation", " ;GR ")
        self.press("OK")
        self.closed()
        self.assertIn("Abbreviation=;GR\n", self.program.read("macros.ini"))
        self.open_properties(3)
        self.assertEqual(text_of(self.field("Abbreviation")), ";gr")
        press_key("Escape")
        self.closed()

    def test_cancel_escape_and_the_close_box_write_nothing_and_hotkeys_wait_meanwhile(self):
        self.open_list()
        before = self.program.read("macros.ini")
        for close in ["Cancel", "Escape", "close box"]:
            with self.subTest(close):
                self.open_properties(1)
                self.set_field("Name", "Changed")
                self.set_field("Window", "Changed")
                # While the dialog is open, the macro's hotkey runs nothing.
                press_key("ctrl+shift+F5")
                if close == "Cancel":
                    self.press("Cancel")
                elif close == "Escape":
                    press_key("Escape")
                else:
                    press_key("alt+F4")
                self.closed()
                self.assertEqual(self.program.read("macros.ini"), before)
        # Closed, the hotkeys run their macros again; the presses before ran nothing.
        press_key("ctrl+shift+F5")
        wait_for("the line that Touch writes", lambda: self.program.exists("runs"))
        self.assertEqual(self.program.read("runs"), "ran\n")


class NameAsItReadsBackTest(PropertiesDialogCase):
    """A name is stored as the catalogue gives it back, and the macro keeps its own file."""

    def rows(self):
        return [row[0] for row in table_cells(self.list)]

    def test_a_name_typed_with_blanks_plays_renames_and_deletes_with_its_own_file(self):
        self.open_list()
        self.open_properties(3)
        self.set_field("Name", "  Hello there ")
        self.press("OK")
        self.closed()
        wait_for("the row of the new name", lambda: self.rows()[3] == "Hello there")
        self.assertIn("[Macro4]\nName=Hello there\nType=4\nFileName=Hello there.key\n",
                      self.program.read("macros.ini"))
        self.assertEqual(self.program.read("Hello there.key"), "hello")
        # Its hotkey, Ctrl+Alt+G, plays it.
        xterm = CatXterm("Hello")
        self.addCleanup(xterm.close)
        xterm.focus()
        press_key("ctrl+alt+g")
        self.assertEqual(xterm.wait_for_text(b"hello"), b"hello")
        # Edit Macro finds its file, and the next rename takes the file along.
        self.open_properties(3)
        self.press("Edit Macro")
        editor = self.program.window("Macro Assistant")
        self.assertEqual(text_of(self.program.control(editor, "text", "Advanced Macro")),
                         "hello")
        press_key("Escape")
        wait_for("the editor closed",
                 lambda: self.program.showing_window("Macro Assistant") is None)
        self.set_field("Name", " Bye")
        self.press("OK")
        self.closed()
        wait_for("the row of the next name", lambda: self.rows()[3] == "Bye")
        self.assertEqual(self.program.read("Bye.key"), "hello")
        self.assertFalse(self.program.exists("Hello there.key"))
        # Delete takes its file with it.
        cell = self.list.queryTable().getAccessibleAt(3, 0)
        status = find(self.window, "status bar")
        wait_for('the row of "Bye" chosen',
                 lambda: click(cell) or status.name.startswith("Bye - "))
        click(self.program.control(self.window, "push button", "Delete Macro"))
        question = self.program.window("Warning")
        click(self.program.control(question, "push button", "Yes"))
        wait_for("the row deleted", lambda: self.rows() == ["Notes", "Touch", "Clicks"])
        self.assertEqual(sorted(name for name in os.listdir(self.program.folder)
                                if name.endswith((".key", ".dat"))), ["Clicks.dat", "Notes.dat"])

    def test_a_stored_name_longer_than_the_field_is_shown_whole_and_kept(self):
        name = "Report of the month for every office and every region, 2024."
        self.assertEqual(len(name), 60)
        catalogue = CATALOGUE.replace("Name=Greeting\nType=4\nFileName=Greeting.key",
                                      f"Name={name}\nType=4\nFileName={name}.key")
        self.open_list(catalogue, {**FILES, f"{name}.key": "report"})
        self.open_properties(3)
        field = self.field("Name")
        self.assertEqual(text_of(field), name)
        # Longer than the field allows, it takes no more keys; BackSpace shows them handled.
        click(field)
        wait_for("the focus on the name", lambda: has_state(field, pyatspi.STATE_FOCUSED))
        for key in ("End", "x", "Home", "y", "End", "BackSpace"):
            press_key(key)
        wait_for("BackSpace handled", lambda: text_of(field) == name[:-1])
        press_key("Escape")
        self.closed()
        # Opened again it shows the name whole, and OK keeps the name and the file.
        self.open_properties(3)
        self.assertEqual(text_of(self.field("Name")), name)
        self.press("OK")
        self.closed()
        self.assertIn(f"[Macro4]\nName={name}\nType=4\nFileName={name}.key\n",
                      self.program.read("macros.ini"))
        self.assertEqual(self.program.read(f"{name}.key"), "report")
        # The macro still plays under its name.
        xterm = CatXterm("Report")
        self.addCleanup(xterm.close)
        xterm.focus()
        press_key("ctrl+alt+g")
        self.assertEqual(xterm.wait_for_text(b"report"), b"report")


class AdvancedMacroEditTest(PropertiesDialogCase):
    def open_editor(self):
        self.open_list()
        self.open_properties(3)
        self.press("Edit Macro")
        self.editor = self.program.window("Macro Assistant")
        self.text_area = self.program.control(self.editor, "text", "Advanced Macro")

    def edit_and_save(self, text):
        self.text_area.queryEditableText().setTextContents(text)
        wait_for("the new text in the editor", lambda: text_of(self.text_area) == text)
        click(self.program.control(self.editor, "push button", "Save"))
        wait_for("the editor closed",
                 lambda: self.program.showing_window("Macro Assistant") is None)

    def test_the_editor_saves_under_the_stored_name_and_ok_renames_it(self):
        self.open_editor()
        self.assertEqual(text_of(self.text_area), "hello")
        self.edit_and_save("bye<<ENTER>>")
        self.assertEqual(self.program.read("Greeting.key"), "bye<<ENTER>>")
        self.set_field("Name", "Farewell")
        self.press("OK")
        self.closed()
        wait_for("the row of the new name", lambda: table_cells(self.list)[3][0] == "Farewell")
        self.assertEqual(self.program.read("Farewell.key"), "bye<<ENTER>>")
        self.assertFalse(self.program.exists("Greeting.key"))
        self.assertIn("[Macro4]\nName=Farewell\nType=4\nFileName=Farewell.key\n",
                      self.program.read("macros.ini"))
        # Its hotkey, Ctrl+Alt+G, types the new text.
        xterm = CatXterm("Farewell")
        self.addCleanup(xterm.close)
        xterm.focus()
        press_key("ctrl+alt+g")
        self.assertEqual(xterm.wait_for_text(b"bye\r"), b"bye\r")

    def test_cancel_after_a_save_leaves_slot_and_file_agreeing(self):
        self.open_editor()
        self.set_field("Name", "Farewell")
        self.edit_and_save("bye")
        # Back in the dialog, hotkeys still wait; after it, they run again.
        press_key("ctrl+shift+F5")
        self.press("Cancel")
        self.closed()
        press_key("ctrl+shift+F5")
        wait_for("the line that Touch writes", lambda: self.program.exists("runs"))
        self.assertEqual(self.program.read("runs"), "ran\n")
        self.assertEqual(self.program.read("Greeting.key"), "bye")
        self.assertFalse(self.program.exists("Farewell.key"))
        self.assertIn("[Macro4]\nName=Greeting\nType=4\nFileName=Greeting.key\n",
                      self.program.read("macros.ini"))

    def test_a_missing_file_is_reported_and_opens_no_editor(self):
        self.open_list(files={})
        self.open_properties(3)
        self.press("Edit Macro")
        box = self.program.window("Keyloom")
        self.assertIsNotNone(
            find(box, "label", "Error: Keyloom could not load the macro file for this macro"))
        click(self.program.control(box, "push button", "OK"))
        wait_for("the message closed", lambda: self.program.showing_window("Keyloom") is None)
        self.assertIsNone(self.program.showing_window("Macro Assistant"))
        self.assertIsNotNone(self.program.showing_window(TITLE))


class RerecordingTest(PropertiesDialogCase):
    """Recording a recorded macro again from its properties: into "~temp.dat", which only OK
    puts in the macro's place."""

    def start_recording(self, row):
        self.open_properties(row)
        self.press("Start Recording")

    def wait_enabled(self, what, wanted):
        def states():
            return {caption: is_enabled(self.control("push button", caption))
                    for caption in wanted}
        wait_for(what, lambda: states() == wanted)

    def record_clicks(self, target):
        wait_for("the dialog and the list window hidden",
                 lambda: self.program.showing_window(TITLE) is None
                 and self.program.showing_window(LIST_WINDOW) is None)
        x, y, _, _ = CLICK_AREA
        clicks = [(1, x + 40, y + 50), (1, x + 200, y + 150)]
        for button, cx, cy in clicks:
            xdotool("mousemove", cx, cy, "click", button)
        press_key("ctrl+shift+F12")
        self.dialog = self.program.window(TITLE)
        wait_for("the list window back",
                 lambda: self.program.showing_window(LIST_WINDOW) is not None)
        self.assertEqual(target.clicks(), clicks)
        return clicks

    def test_a_mouse_macro_recorded_again_and_confirmed_plays_the_new_recording(self):
        self.open_list()
        target = ClickWindow(*CLICK_AREA)
        self.addCleanup(target.close)
        self.open_properties(2)
        self.set_field("Name", "Typed before")
        self.press("Start Recording")
        clicks = self.record_clicks(target)
        # The dialog shows the stored values again, the new recording still to commit.
        self.assertEqual(text_of(self.field("Name")), "Clicks")
        self.wait_enabled("the stopped state", {"Start Recording": True, "Stop Recording": False,
                                                 "Playback": True, "OK": True, "Cancel": True})
        self.press("OK")
        self.closed()
        self.assertFalse(self.program.exists("~temp.dat"))
        self.assertNotEqual(self.program.read_bytes("Clicks.dat"), b"mouse")
        target.clear()
        xdotool("mousemove", 5, 5)
        press_key("ctrl+alt+k")
        wait_for("the new recording's clicks replayed", lambda: target.clicks() == clicks)

    def test_cancel_after_a_recording_leaves_the_macros_files_alone(self):
        self.open_list()
        target = ClickWindow(*CLICK_AREA)
        self.addCleanup(target.close)
        self.start_recording(2)
        self.record_clicks(target)
        self.press("Cancel")
        self.closed()
        self.assertEqual(self.program.read("Clicks.dat"), "mouse")
        self.assertTrue(self.program.exists("~temp.dat"))
        recorded = self.program.read_bytes("~temp.dat")
        # A later OK on another recorded macro commits nothing of it.
        self.open_properties(0)
        self.press("OK")
        self.closed()
        self.assertEqual(self.program.read("Notes.dat"), "keys")
        self.assertEqual(self.program.read_bytes("~temp.dat"), recorded)

    def test_ok_and_cancel_wait_while_keystrokes_are_recorded(self):
        self.open_list()
        self.start_recording(0)
        self.wait_enabled("the recording state", {"Start Recording": False, "Stop Recording": True,
                                                   "Playback": False, "OK": False, "Cancel": False})
        # Escape is Cancel, and Cancel cannot be pressed now.
        press_key("Escape")
        self.assertIsNotNone(self.program.showing_window(TITLE))
        self.press("Stop Recording")
        self.wait_enabled("the stopped state", {"Start Recording": True, "Stop Recording": False,
                                                 "Playback": True, "OK": True, "Cancel": True})
        self.press("OK")
        self.closed()
        self.assertFalse(self.program.exists("~temp.dat"))
        self.assertNotEqual(self.program.read_bytes("Notes.dat"), b"keys")

    def test_the_close_box_ends_a_keystroke_recording_and_commits_nothing(self):
        self.open_list()
        self.start_recording(0)
        self.wait_enabled("the recording state", {"Stop Recording": True, "OK": False})
        press_key("alt+F4")
        self.closed()
        self.assertEqual(self.program.read("Notes.dat"), "keys")
        # The recording has ended: what is typed now is not recorded.
        recorded = self.program.read_bytes("~temp.dat")
        xterm = CatXterm("After")
        self.addCleanup(xterm.close)
        xterm.focus()
        xdotool("type", "secret")
        xterm.wait_for_text(b"secret")
        self.assertEqual(self.program.read_bytes("~temp.dat"), recorded)


def text_of_type(dialog):
    """The type text that the dialog shows after its caption "Type:"."""
    labels = [a.name for a in descendants(dialog)
              if a.getRoleName() == "label" and has_state(a, pyatspi.STATE_SHOWING)]
    return labels[labels.index("Type:") + 1]


# The roles of the controls a person reads or uses, each in a place of its own.
CONTROL_ROLES = ("label", "push button", "radio button", "text", "image")

# The buttons whose accessible name says more than their caption: name, caption.
CAPTIONS = {"Choose the start folder": ".."}


def shown_captions(dialog):
    """The captions a person sees on the dialog's buttons, choices and fields, and the stop
    keys it reminds of."""
    captions = []
    for accessible in descendants_showing(dialog):
        role, name = accessible.getRoleName(), accessible.name
        if role in ("push button", "radio button") or (role == "label" and (
                name.endswith(":") or name == "Shift+Ctrl+F12")):
            captions.append(CAPTIONS.get(name, name.rstrip(":")))
    return captions


def help_section(address):
    """The text of the help's section at this file address, from its heading to the next."""
    url = urllib.parse.urlsplit(address)
    with open(urllib.parse.unquote(url.path), encoding="utf-8") as page:
        text = page.read()
    start = text.rindex("<", 0, text.index(f'id="{url.fragment}"'))
    end = text.find("<h2", start + 1)
    # Blocks and cells are apart; inline marks (<b>, <kbd>) are not.
    spaced = re.sub(r"</?(?:h\d|p|table|tr|th|td|ul|ol|li)\b[^>]*>", " ", text[start:end])
    return " ".join(html.unescape(re.sub(r"<[^>]+>", "", spaced)).split())


def descendants_showing(root):
    """Every showing object under root."""
    stack = [root]
    while stack:
        current = stack.pop()
        if current is None:
            continue
        if current is not root and not has_state(current, pyatspi.STATE_SHOWING):
            continue
        yield current
        stack.extend(current.getChildAtIndex(i) for i in range(current.childCount))


if __name__ == "__main__":
    unittest.main()
