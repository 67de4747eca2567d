"""The windows in the user's language: with LANG=de_DE.UTF-8 (and no LANGUAGE) the list window,
the tray menu and the Macro Assistant speak German, the texts that the core makes and Qt's own
buttons included; with LANG=C they say exactly the English texts."""

import re
import unittest

import pyatspi

from keyloom_atspi import (KeyloomProgram, KeyloomTestCase, StateEvents, click, column_headers,
                           find, find_all, menu_items, press_key, wait_for, xdotool)
from tray_menu_test import start_tray, tray_icon_window

# No FirstRun key: a first start shows the list window.
CATALOGUE = "[Main]\nEntries=1\n[Macro1]\nName=Editor\nType=1\nHotKey=16449\nFileName=xterm~~~~\n"

ENGLISH = {
    "list window": "Ostrel Keyloom",
    "macros": "Macros",
    "columns": ["Macro Name", "Shortcut Keys", "Window Trigger"],
    "buttons": ["Help", "New Macro", "Edit Macro", "Delete Macro", "Hide"],
    "status": "Editor - Starts an Application or Document",
    "context menu": ["New Macro", "Delete Macro", "Create Shortcut...", "Print Macro List",
                     "Properties"],
    "shortcut menu": ["On Desktop", "On Start Menu", "On Programs Menu", "In StartUp Folder",
                      "In Favorites Folder", "In Personal Folder"],
    "delete question": ("Warning", "Are you sure you want to delete this macro?", ["Yes", "No"]),
    "tray menu": ["Open", "Print Macro List", "Help", "Visit Ostrel on the Web...", "Exit"],
    "help menu": ["Operation", "Show Hints", "Frequently Asked Questions", "Technical Support",
                  "About..."],
    "web menu": [r"Main Site \(file:///.*/Keyloom\.html\)", "Upgrade Keyloom", "Other Products",
                 "Technical Support"],
    "assistant": "Macro Assistant",
    "start page": "What would you like this macro to do?",
    "choices": ["Create a macro using advanced options.",
                "Playback mouse movements, clicks, and keystrokes.",
                "Start an Application or Launch a Document"],
    "assistant buttons": ["< Back", "Next >", "Cancel"],
    "name page": "Name Your Macro",
    "no name": ("Error", "Please type a name for this macro.", "OK"),
}
GERMAN = {
    "list window": "Ostrel Keyloom",
    "macros": "Makros",
    "columns": ["Makroname", "Tastenkürzel", "Fensterauslöser"],
    "buttons": ["Hilfe", "Neues Makro", "Makro bearbeiten", "Makro löschen", "Ausblenden"],
    "status": "Editor - Startet ein Programm oder Dokument",
    "context menu": ["Neues Makro", "Makro löschen", "Verknüpfung erstellen...",
                     "Makroliste drucken", "Eigenschaften"],
    "shortcut menu": ["Auf dem Desktop", "Im Startmenü", "Im Programmmenü", "Im Autostart-Ordner",
                      "Im Favoritenordner", "Im persönlichen Ordner"],
    "delete question": ("Warnung", "Möchten Sie dieses Makro wirklich löschen?", ["Ja", "Nein"]),
    "tray menu": ["Öffnen", "Makroliste drucken", "Hilfe", "Ostrel im Web besuchen...",
                  "Beenden"],
    "help menu": ["Bedienung", "Hinweise anzeigen", "Häufig gestellte Fragen",
                  "Technischer Support", "Über..."],
    "web menu": [r"Startseite \(file:///.*/Keyloom\.html\)", "Keyloom aktualisieren",
                 "Weitere Produkte", "Technischer Support"],
    "assistant": "Makro-Assistent",
    "start page": "Was soll dieses Makro tun?",
    "choices": ["Ein Makro mit erweiterten Möglichkeiten erstellen.",
                "Mausbewegungen, Klicks und Tastenanschläge wiedergeben.",
                "Ein Programm starten oder ein Dokument öffnen"],
    "assistant buttons": ["< Zurück", "Weiter >", "Abbrechen"],
    "name page": "Benennen Sie Ihr Makro",
    "no name": ("Fehler", "Bitte geben Sie einen Namen für dieses Makro ein.", "OK"),
}


class LanguageCase(KeyloomTestCase):
    """The program started with LANG set to `language`; `texts` is what it must say."""

    language = None
    texts = None

    def start_program(self):
        # LANG alone chooses: the variables that would override it are emptied.
        self.program = KeyloomProgram(self.binary, CATALOGUE, environment={
            "LANG": self.language, "LANGUAGE": "", "LC_ALL": "", "LC_MESSAGES": ""})
        self.addCleanup(self.program.close)
        self.window = self.program.window(self.texts["list window"])
        self.program.x_window(self.texts["list window"])

    def names(self, menu):
        return [item.name for item in menu_items(menu)]

    def showing(self, root, role):
        return [a.name for a in find_all(root, role) if a.getState().contains(
            pyatspi.STATE_SHOWING)]

    def test_the_list_window(self):
        self.start_program()
        texts = self.texts
        tree = self.program.control(self.window, "tree", texts["macros"])
        self.assertEqual(column_headers(tree), texts["columns"])
        self.assertEqual([b.name for b in find_all(self.window, "push button")],
                         texts["buttons"])
        wait_for("the row of Editor", lambda: tree.queryTable().nRows == 1)
        click(tree.queryTable().getAccessibleAt(0, 0))
        wait_for("the status text of Editor",
                 lambda: find_all(self.window, "status bar")[0].name == texts["status"])

        menu = self.program.open_popup_menu(tree.queryTable().getAccessibleAt(0, 0))
        self.assertEqual(self.names(menu), texts["context menu"])
        folders = self.program.open_submenu(menu_items(menu)[2])
        self.assertEqual(self.names(folders), texts["shortcut menu"])
        press_key("Escape")
        press_key("Escape")

        title, question, answers = texts["delete question"]
        click(self.program.control(self.window, "push button", texts["buttons"][3]))
        box = self.program.window(title)
        self.assertIsNotNone(find(box, "label", question), question)
        self.assertEqual(self.showing(box, "push button"), answers)
        click(self.program.control(box, "push button", answers[1]))
        wait_for("the question gone", lambda: self.program.showing_window(title) is None)

    def test_the_tray_menu(self):
        start_tray(self)
        self.start_program()
        icon = tray_icon_window(self.program.process)
        events = StateEvents("showing")
        try:
            xdotool("mousemove", "--window", icon, 8, 8, "click", 3)
            menu = events.wait_for("the tray menu shown",
                                   lambda a: a.getRoleName() == "popup menu" and a.childCount)
        finally:
            events.close()
        self.assertEqual(self.names(menu), self.texts["tray menu"])
        help_menu = self.program.open_submenu(menu_items(menu)[2])
        self.assertEqual(self.names(help_menu), self.texts["help menu"])
        web_menu = self.program.open_submenu(menu_items(menu)[3])
        for name, wanted in zip(self.names(web_menu), self.texts["web menu"], strict=True):
            self.assertRegex(name, "^" + (wanted if "\\(" in wanted else re.escape(wanted)) + "$")
        press_key("Escape")
        press_key("Escape")
        press_key("Escape")

    def test_the_assistant(self):
        self.start_program()
        texts = self.texts
        click(self.program.control(self.window, "push button", texts["buttons"][1]))
        assistant = self.program.window(texts["assistant"])
        self.program.control(assistant, "label", texts["start page"])
        self.assertEqual(self.showing(assistant, "radio button"), texts["choices"])
        back, next_page, cancel = texts["assistant buttons"]
        self.assertEqual([b for b in self.showing(assistant, "push button")
                          if b in texts["assistant buttons"]], [back, next_page, cancel])
        click(self.program.control(assistant, "push button", next_page))
        wait_for(f'the page "{texts["name page"]}"',
                 lambda: texts["name page"] in self.showing(assistant, "label"))
        # No name: the core's message, in a box of the assistant's.
        click(self.program.control(assistant, "push button", next_page))
        title, message, ok = texts["no name"]
        box = self.program.window(title)
        self.assertIsNotNone(find(box, "label", message), message)
        click(self.program.control(box, "push button", ok))
        wait_for("the error box gone", lambda: self.program.showing_window(title) is None)


class GermanTest(LanguageCase):
    language = "de_DE.UTF-8"
    texts = GERMAN


class PlainCLocaleTest(LanguageCase):
    language = "C"
    texts = ENGLISH


del LanguageCase

if __name__ == "__main__":
    unittest.main()
