"""The Macro Assistant as a person meets it: "New Macro" in the list window, its pages, its
checks and its question, and the macros it makes, on the real program through its
accessibility tree and real input."""

import os
import re
import urllib.parse
from unittest import mock

import pyatspi

from keyloom_atspi import (StandInBrowser, click, find, find_all, press_key, table_cells, text_of,
                           wait_for, xdotool)
from macro_assistant import ASSISTANT, CATALOGUE, AssistantTestCase


class MacroAssistantTest(AssistantTestCase):
    def test_an_advanced_macro_made_here_types_its_text_on_its_new_hotkey(self):
        self.open_assistant()
        self.next_page("Name Your Macro")
        self.type_into("text", "Name", "Greeting")
        press_key("Return")
        self.page_title("Select Triggers")
        self.enter_hotkey("ctrl+alt+g", "Ctrl+Alt+G")
        self.next_page("Create an advanced macro")
        self.type_into("text", "Advanced Macro", "hello<<ENTER>>")
        # Enter there is Next: it starts no line.
        press_key("Return")
        self.assertEqual(self.summary(),
                         ["Greeting", "Playback advanced macro", "Ctrl+Alt+G", "None"])
        click(self.button("Finished"))
        wait_for("the assistant closed", lambda: self.program.showing_window(ASSISTANT) is None)
        self.assertEqual(self.program.read("Greeting.key"), "hello<<ENTER>>")
        self.assertTrue(self.program.read("macros.ini").endswith(
            "[Macro2]\nName=Greeting\nType=4\nHotKey=49223\nTrigger=\nFileName=Greeting.key\n"))
        self.assertEqual(self.typed_by("ctrl+alt+g", b"hello\r"), b"hello\r")

    def test_a_name_of_thirty_characters_beyond_ascii_saves_and_plays(self):
        name = "Grüße 😀 שלום, çà et là ünïcødé"  # 30 characters, one more is cut off
        self.assertEqual(len(name), 30)
        self.open_assistant()
        self.next_page("Name Your Macro")
        field = self.program.control(self.assistant, "text", "Name")
        # Put in as a screen reader's user would: xdotool loses characters it must first map.
        field.queryEditableText().setTextContents(name + "x")
        wait_for("the name in its field", lambda: text_of(field) == name)
        self.next_page("Select Triggers")
        self.enter_hotkey("ctrl+alt+u", "Ctrl+Alt+U")
        self.next_page("Create an advanced macro")
        self.type_into("text", "Advanced Macro", "Hi")
        self.next_page("Finished")
        click(self.button("Finished"))
        wait_for("the assistant closed", lambda: self.program.showing_window(ASSISTANT) is None)
        self.assertIn(f"[Macro2]\nName={name}\nType=4\n", self.program.read("macros.ini"))
        self.assertEqual(self.program.read(name + ".key"), "Hi")
        self.assertEqual(self.typed_by("ctrl+alt+u", b"Hi"), b"Hi")

    def retype_name(self, text):
        """Types `text` over the whole name field, as a person would."""
        field = self.program.control(self.assistant, "text", "Name")
        click(field)
        wait_for("the focus in the name", lambda: field.getState().contains(pyatspi.STATE_FOCUSED))
        press_key("ctrl+a")
        xdotool("type", "--delay", 20, text)
        wait_for(f'"{text}" in the name', lambda: text_of(field) == text)

    def test_names_are_checked_and_stored_as_they_read_back(self):
        self.open_assistant()
        self.next_page("Name Your Macro")
        # Blanks at the ends do not count and a pair of quotes would be lost: the catalogue
        # gives the name back without them.
        for typed, message in [
            (" Mail", "You have selected a name of an existing macro, please select another."),
            ("'Single'", 'A macro name cannot hold "/", a double quote or a control character, '
             'nor be "." or "..", nor begin and end with a quote.  Please type another name.'),
        ]:
            with self.subTest(typed):
                self.retype_name(typed)
                click(self.button("Next >"))
                self.error_box(message)
                self.page_title("Name Your Macro")
        self.retype_name("  Lead Blank ")
        self.next_page("Select Triggers")
        self.enter_hotkey("ctrl+alt+l", "Ctrl+Alt+L")
        self.next_page("Create an advanced macro")
        self.type_into("text", "Advanced Macro", "Lead")
        self.next_page("Finished")
        click(self.button("Finished"))
        wait_for("the assistant closed", lambda: self.program.showing_window(ASSISTANT) is None)
        self.assertTrue(self.program.read("macros.ini").endswith(
            "[Macro2]\nName=Lead Blank\nType=4\nHotKey=49228\nTrigger=\n"
            "FileName=Lead Blank.key\n"))
        self.assertEqual(self.program.read("Lead Blank.key"), "Lead")
        table = self.program.control(self.main, "tree", "Macros")
        wait_for("the new macro listed",
                 lambda: [row[0] for row in table_cells(table)] == ["Mail", "Lead Blank"])
        self.assertEqual(self.typed_by("ctrl+alt+l", b"Lead"), b"Lead")

    def test_a_key_typed_into_a_full_name_is_refused(self):
        name = "Thirty characters in the name."
        self.assertEqual(len(name), 30)
        self.open_assistant()
        self.next_page("Name Your Macro")
        field = self.program.control(self.assistant, "text", "Name")
        for keys in (["Home", "x"], ["Left", "Left", "y"], ["End", "z"]):
            with self.subTest(keys):
                self.retype_name(name)
                for key in keys:
                    press_key(key)
                # Keys are handled in order: once BackSpace at the end has, so has the key.
                press_key("End")
                press_key("BackSpace")
                wait_for("BackSpace handled", lambda: len(text_of(field)) == 29)
                self.assertEqual(text_of(field), name[:-1])

    def test_an_application_macro_is_stored_with_its_keys_in_order(self):
        self.open_assistant()
        self.page_title("What would you like this macro to do?")
        self.assertEqual(self.showing_buttons(),
                         {"< Back": False, "Next >": True, "Cancel": True})
        self.choose("Start an Application or Launch a Document")
        self.next_page("Name Your Macro")
        self.type_into("text", "Name", "Terminal  ")
        self.next_page("Select Triggers")
        self.type_into("text", "Window Title", "Mail")
        self.next_page("Start an Application")
        # The command line is required; parameters and start folder are not.
        click(self.button("Next >"))
        self.error_box("Please specify an application or document to launch.  You can search "
                       "for files by selecting 'Browse'.")
        self.page_title("Start an Application")
        self.type_into("text", "Command Line", "xterm")
        self.type_into("text", "Parameters", "Hello there")
        click(self.button("Next >"))
        self.assertEqual(self.summary(), ["Terminal  ", "Start an Application", "None", "Mail"])
        self.assertEqual(self.showing_buttons(),
                         {"< Back": True, "Finished": True, "Cancel": True})
        click(self.button("Finished"))
        wait_for("the assistant closed", lambda: self.program.showing_window(ASSISTANT) is None)
        catalogue = self.program.read("macros.ini")
        self.assertIn("[Main]\nEntries=2\n", catalogue)
        self.assertTrue(catalogue.endswith(
            "[Macro2]\nName=Terminal\nType=1\nHotKey=0\nFileName=xterm~~Hello there~~\n"
            "Trigger=Mail\n"), catalogue)
        table = self.program.control(self.main, "tree", "Macros")
        wait_for("the new macro listed", lambda: table.queryTable().nRows == 2)

    def test_the_abbreviation_is_refused_by_its_rules_and_stored_trimmed(self):
        self.open_assistant(CATALOGUE + "Abbreviation=;ml\n")
        self.choose("Start an Application or Launch a Document")
        self.next_page("Name Your Macro")
        self.type_into("text", "Name", "Terminal")
        self.next_page("Select Triggers")
        # Typed into the assistant, the other macro's abbreviation runs nothing.
        field = self.type_into("text", "Abbreviation", ";ml")
        for text, message in [
            (";ml", 'The macro "Mail" uses this abbreviation already, please type another.'),
            ("x ", "An abbreviation needs at least 2 characters.  Please type a longer one, or "
             "leave the field empty."),
            (";t m", "An abbreviation cannot hold blanks.  Please type one without them."),
        ]:
            with self.subTest(message):
                field.queryEditableText().setTextContents(text)
                wait_for(f'"{text}" in the field', lambda: text_of(field) == text)
                click(self.button("Next >"))
                self.error_box(message)
                self.page_title("Select Triggers")
                wait_for("the focus on the abbreviation",
                         lambda: field.getState().contains(pyatspi.STATE_FOCUSED))
        field.queryEditableText().setTextContents(" ;TM ")
        self.next_page("Start an Application")
        self.type_into("text", "Command Line", "true")
        click(self.button("Next >"))
        click(self.button("Finished"))
        wait_for("the assistant closed", lambda: self.program.showing_window(ASSISTANT) is None)
        catalogue = self.program.read("macros.ini")
        self.assertTrue(catalogue.endswith(
            "[Macro2]\nName=Terminal\nType=1\nHotKey=0\nFileName=true~~~~\nTrigger=\n"
            "Abbreviation=;TM\n"), catalogue)
        self.assertIn("[Macro1]\nName=Mail\nType=1\nHotKey=0\nFileName=xterm~~~~\n"
                      "Abbreviation=;ml\n", catalogue)

    def help_box(self, topic):
        """The text of the plain message box that the Help button of this topic shows."""
        helps = [b for b in find_all(self.assistant, "push button")
                 if b.name == "Help" and b.description == topic]
        self.assertEqual(len(helps), 1, topic)
        click(helps[0])
        box = self.program.window("Keyloom")
        text = next(a.name for a in find_all(box, "label") if a.name.startswith(
            ("If you", "To have")))
        click(self.program.control(box, "push button", "OK"))
        wait_for("the help box gone", lambda: self.program.showing_window("Keyloom") is None)
        return text

    def test_the_triggers_help_buttons_explain_hotkeys_and_window_titles(self):
        self.open_assistant()
        self.next_page("Name Your Macro")
        self.type_into("text", "Name", "Letter")
        self.next_page("Select Triggers")
        hotkey_help = self.help_box("Hot Key")
        self.assertTrue(hotkey_help.startswith(
            "If you would like to launch this macro using a set of keys, type them directly "
            "into this area.  You may use Alt, Ctrl, and or Shift together with other keys to "
            "create a valid shortcut combination.  It is important to choose a unique set of "
            "keys that are not globally assigned or used by the program that this macro is "
            "intended for.  For more information, see file://"))
        # The address is the help's support section, in a file that is there.
        address = urllib.parse.urlsplit(hotkey_help.rsplit(" ", 1)[1])
        self.assertEqual(address.fragment, "Support")
        with open(urllib.parse.unquote(address.path), encoding="utf-8") as page:
            self.assertIn('id="Support"', page.read())
        self.assertEqual(self.help_box("Window Title"),
                         "To have this macro run when a particular window appears, type the "
                         "entire title (not case sensitive) of the window that you would like "
                         "Keyloom to look for before running this macro.  To skip this option, "
                         "leave the area blank.")

    def browse(self, topic, dialog_title, path):
        """Chooses `path` in the file dialog that the Browse button of this field opens."""
        buttons = [b for b in find_all(self.assistant, "push button")
                   if b.name == "Browse" and b.description == topic]
        self.assertEqual(len(buttons), 1, topic)
        click(buttons[0])
        dialog = self.program.window(dialog_title)
        wait_for("the dialog's focus on its file name",
                 lambda: any(a.getState().contains(pyatspi.STATE_FOCUSED)
                             for a in find_all(dialog, "text")))
        xdotool("type", "--delay", 20, path)
        press_key("Return")
        wait_for(f'the dialog "{dialog_title}" closed',
                 lambda: self.program.showing_window(dialog_title) is None)

    def test_the_browse_buttons_choose_the_command_line_and_the_start_folder(self):
        self.open_assistant()
        self.choose("Start an Application or Launch a Document")
        self.next_page("Name Your Macro")
        self.type_into("text", "Name", "Shell")
        self.next_page("Select Triggers")
        self.next_page("Start an Application")
        self.browse("Command Line", "Open", "/bin/sh")
        command = self.program.control(self.assistant, "text", "Command Line")
        wait_for("the program in the command line", lambda: text_of(command) == "/bin/sh")
        self.browse("Start In", "Choose a folder below:", self.program.folder)
        start_in = self.program.control(self.assistant, "text", "Start In")
        wait_for("the folder in Start In",
                 lambda: text_of(start_in).rstrip("/") == self.program.folder)

    def test_f1_opens_the_help_at_operation_on_any_page(self):
        browser = StandInBrowser()
        self.addCleanup(browser.close)
        with mock.patch.dict(os.environ, PATH=browser.path):
            self.open_assistant()
        self.page_title("What would you like this macro to do?")
        press_key("F1")
        wait_for("the help opened on the start page", lambda: len(browser.pages()) == 1)
        self.next_page("Name Your Macro")
        self.type_into("text", "Name", "Letter")
        self.next_page("Select Triggers")
        # Also with the focus in the hotkey field, which takes every key for itself.
        click(self.program.control(self.assistant, "text", "Hot Key"))
        press_key("F1")
        wait_for("the help opened on the triggers page", lambda: len(browser.pages()) == 2)
        for page in browser.pages():
            self.assertTrue(page.endswith("/Keyloom.html#Operation"), page)

    def test_a_taken_name_is_refused_and_the_page_stays(self):
        self.open_assistant()
        self.next_page("Name Your Macro")
        self.type_into("text", "Name", "MAIL ")
        click(self.button("Next >"))
        self.error_box("You have selected a name of an existing macro, please select another.")
        self.page_title("Name Your Macro")
        field = self.program.control(self.assistant, "text", "Name")
        wait_for("the focus back in the name",
                 lambda: field.getState().contains(pyatspi.STATE_FOCUSED))

    def test_cancel_asks_and_yes_closes_without_writing(self):
        self.open_assistant()
        before = self.program.read("macros.ini")
        self.next_page("Name Your Macro")
        self.type_into("text", "Name", "Letter")
        self.next_page("Select Triggers")
        self.next_page("Create an advanced macro")
        self.type_into("text", "Advanced Macro", "Dear")
        for answer, closes in (("No", False), ("Yes", True)):
            click(self.button("Cancel"))
            question = self.program.window("Warning")
            self.assertIsNotNone(find(
                question, "label", "The Macro Assistant has not finished creating your "
                "macro.  Are you sure you want to exit the assistant?"))
            click(self.program.control(question, "push button", answer))
            wait_for("the question gone", lambda: self.program.showing_window("Warning") is None)
            self.assertEqual(self.program.showing_window(ASSISTANT) is None, closes)
        self.assertEqual(self.program.read("macros.ini"), before)
        self.assertFalse(self.program.exists("Letter.key"))
        # Opened again, it starts afresh on its first page.
        click(self.program.control(self.main, "push button", "New Macro"))
        self.assistant = self.program.window(ASSISTANT)
        self.page_title("What would you like this macro to do?")
        self.next_page("Name Your Macro")
        self.assertEqual(text_of(self.program.control(self.assistant, "text", "Name")), "")

    def test_the_summary_and_the_question_name_the_buttons_and_the_window_that_show(self):
        self.open_assistant()
        self.next_page("Name Your Macro")
        self.type_into("text", "Name", "Letter")
        self.next_page("Select Triggers")
        self.next_page("Create an advanced macro")
        self.next_page("Finished")
        advice = wait_for("the summary's advice", lambda: next(
            (a.name for a in find_all(self.assistant, "label")
             if a.name.startswith("To ") and a.getState().contains(pyatspi.STATE_SHOWING)), None))
        captions = {caption.strip("<> ") for caption in self.showing_buttons()}
        for named in re.findall(r"'([^']*)'", advice):
            self.assertIn(named, captions, f"the summary names a button '{named}': {advice}")
        self.assertEqual(advice, "To complete the creation of this macro select 'Finished'.  "
                         "To modify any previous settings select 'Back'.")
        click(self.button("Cancel"))
        question = self.program.window("Warning")
        text = wait_for("the question's text", lambda: next(
            (a.name for a in find_all(question, "label") if "finished" in a.name), None))
        self.assertIn(f"The {ASSISTANT} has not finished", text)
        self.assertNotIn("wizard", text.lower())
        click(self.program.control(question, "push button", "No"))
        wait_for("the question gone", lambda: self.program.showing_window("Warning") is None)

    def test_escape_asks_the_question_and_the_close_box_does_not(self):
        self.open_assistant()
        self.next_page("Name Your Macro")
        press_key("Escape")
        question = self.program.window("Warning")
        click(self.program.control(question, "push button", "No"))
        wait_for("the question gone", lambda: self.program.showing_window("Warning") is None)
        self.page_title("Name Your Macro")
        xdotool("key", "alt+F4")
        wait_for("the assistant closed", lambda: self.program.showing_window(ASSISTANT) is None)
        self.assertIsNone(self.program.showing_window("Warning"))
