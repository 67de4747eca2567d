"""Recording a new macro in the Macro Assistant as a person does: the keystroke page with text
typed while it records, the mouse and keyboard page with the windows gone until Shift+Ctrl+F12,
the hints before each start, the trial playbacks, and the finished macros replaying exactly
what was recorded on the hotkeys given them in the assistant. On the real program through its
accessibility tree and real input."""

import os
import select
import subprocess
import time

import pyatspi

from keyloom_atspi import (DEADLINE, click, find_all, has_state, is_enabled, text_of, wait_for,
                           xdotool)
from macro_assistant import ASSISTANT, AssistantTestCase
from raw_xterm import CatXterm
from tray_menu_test import start_tray, tray_icon_window

LIST_WINDOW = "Ostrel Keyloom"
HINTS = "Keyloom Hints"
# A first start shows the list window; hints are off unless a test turns them on.
CATALOGUE = "[Main]\nShow Hints=0\nEntries=1\n[Macro1]\nName=Mail\nType=1\nFileName=xterm~~~~\n"
# The red of the tray icon's recording mark.
RECORDING_MARK = "e01b24"
# Where the click-noting window sits: clear of the centred assistant and list window.
CLICK_AREA = (1000, 800, 260, 200)


class ClickWindow:
    """The test helpers' window that notes clicks, run by click_window_tool (its path in the
    environment variable KEYLOOM_CLICK_WINDOW_TOOL)."""

    def __init__(self, x, y, width, height):
        self.process = subprocess.Popen(
            [os.environ["KEYLOOM_CLICK_WINDOW_TOOL"], str(x), str(y), str(width), str(height)],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        if self._ask(None, "the click window") != "ready":
            raise AssertionError("the click window did not come")

    def _ask(self, request, what):
        if request is not None:
            self.process.stdin.write(request + "\n")
            self.process.stdin.flush()
        ready, _, _ = select.select([self.process.stdout], [], [], DEADLINE)
        if not ready:
            raise AssertionError(f"{what} did not come within {DEADLINE} s")
        return self.process.stdout.readline().strip()

    def clicks(self):
        """The presses so far, as (button, x, y) on the screen."""
        answer = self._ask("clicks", "the click window's clicks")
        return [tuple(map(int, item.split())) for item in answer.split(";") if item]

    def clear(self):
        self._ask("clear", "the click window's clearing")

    def held(self):
        """How many keys and buttons the server holds pressed."""
        return int(self._ask("held", "the held keys"))

    def close(self):
        self.process.stdin.close()
        self.process.wait(timeout=10)
        self.process.stdout.close()


class RecordingPagesTest(AssistantTestCase):
    def setUp(self):
        # The recording mark is looked for on the program's icon in a notification area.
        start_tray(self)

    def open_recording_page(self, name, capture_choice, page_title, hotkey=None,
                            catalogue=CATALOGUE):
        """The assistant from "New Macro" to the recording page of a recorded macro `name`,
        with the hotkey if one is given (xdotool's keys, the field's text)."""
        self.open_assistant(catalogue)
        self.choose("Playback mouse movements, clicks, and keystrokes.")
        self.next_page("Name Your Macro")
        self.type_into("text", "Name", name)
        self.next_page("Select Triggers")
        if hotkey:
            self.enter_hotkey(*hotkey)
        self.next_page("Record just keys or mouse and keys?")
        self.choose(capture_choice)
        self.next_page(page_title)

    def recording_buttons(self):
        """The showing page's Start, Stop and Playback: whether each is enabled."""
        captions = ("Start Recording", "Stop Recording", "Playback")
        return {b.name: is_enabled(b) for b in find_all(self.assistant, "push button")
                if b.name in captions and has_state(b, pyatspi.STATE_SHOWING)}

    def button(self, caption):
        """The showing button with this caption: both recording pages have the same three."""
        return wait_for(f'the showing button "{caption}"', lambda: next(
            (b for b in find_all(self.assistant, "push button")
             if b.name == caption and has_state(b, pyatspi.STATE_SHOWING)), None))

    def wait_for_buttons(self, what, wanted):
        wait_for(what, lambda: self.recording_buttons() == wanted)

    def finish(self, macro_type, hotkey):
        wait_for("Next enabled by the stop", lambda: is_enabled(self.button("Next >")))
        click(self.button("Next >"))
        self.assertEqual(self.summary()[1:3], [macro_type, hotkey])
        click(self.button("Finished"))
        wait_for("the assistant closed", lambda: self.program.showing_window(ASSISTANT) is None)

    def tray_icon_shows_mark(self):
        """Whether the program's icon in the notification area carries the recording mark."""

        icon = tray_icon_window(self.program.process)
        count = subprocess.run([os.environ["KEYLOOM_COLOUR_COUNT_TOOL"], icon, RECORDING_MARK],
                               capture_output=True, text=True, check=True, timeout=10).stdout
        return int(count) > 0

    def test_typed_keys_are_recorded_tried_and_replayed_exactly(self):
        self.open_recording_page("Typed", "Only capture keystrokes.", "Record Keystrokes",
                                 ("ctrl+alt+k", "Ctrl+Alt+K"))
        self.assertEqual(self.recording_buttons(),
                         {"Start Recording": True, "Stop Recording": False, "Playback": False})
        self.assertFalse(is_enabled(self.button("Next >")))
        self.assertFalse(self.tray_icon_shows_mark())
        click(self.button("Start Recording"))
        self.wait_for_buttons("the recording state",
                              {"Start Recording": False, "Stop Recording": True,
                               "Playback": False})
        wait_for("the recording mark on the tray icon", self.tray_icon_shows_mark)
        keys = self.program.control(self.assistant, "text", "Keys")
        wait_for("the focus in the typing area", lambda: has_state(keys, pyatspi.STATE_FOCUSED))
        text = "Hello, World 42!"
        xdotool("type", "--delay", 20, text)
        wait_for("the typed text in the typing area", lambda: text_of(keys) == text)
        # Nothing is hidden while keys are recorded.
        self.assertIsNotNone(self.program.showing_window(LIST_WINDOW))
        click(self.button("Stop Recording"))
        self.wait_for_buttons("the stopped state",
                              {"Start Recording": True, "Stop Recording": False,
                               "Playback": True})
        self.assertTrue(self.program.exists("Typed.dat"))
        wait_for("the tray icon without its recording mark",
                 lambda: not self.tray_icon_shows_mark())

        # The trial playback types into the typing area, and its end enables Playback again.
        click(self.button("Playback"))
        wait_for("the replayed text in the typing area", lambda: text_of(keys) == text + text)
        self.wait_for_buttons("Playback enabled by the end of the replay",
                              {"Start Recording": True, "Stop Recording": False,
                               "Playback": True})

        self.finish("Playback keyboard", "Ctrl+Alt+K")
        self.assertIn("HotKey=49227\n", self.program.read("macros.ini"))
        self.assertIn("FileName=Typed.dat\n", self.program.read("macros.ini"))
        self.assertEqual(self.typed_by("ctrl+alt+k", text.encode()), text.encode())

    def test_alt_r_stops_a_keystroke_recording_and_is_no_part_of_it(self):
        self.open_recording_page("Mnemonic", "Only capture keystrokes.", "Record Keystrokes",
                                 ("ctrl+alt+j", "Ctrl+Alt+J"))
        click(self.button("Start Recording"))
        keys = self.program.control(self.assistant, "text", "Keys")
        wait_for("the focus in the typing area", lambda: has_state(keys, pyatspi.STATE_FOCUSED))
        text = "Order for rr"  # the stop button's letter typed before the stop stays in
        xdotool("type", "--delay", 20, text)
        wait_for("the typed text in the typing area", lambda: text_of(keys) == text)
        xdotool("key", "alt+r")
        self.wait_for_buttons("the state stopped by Alt+R",
                              {"Start Recording": True, "Stop Recording": False,
                               "Playback": True})
        self.finish("Playback keyboard", "Ctrl+Alt+J")
        xterm = CatXterm()
        self.addCleanup(xterm.close)
        xterm.focus()
        xdotool("key", "ctrl+alt+j")
        xterm.wait_for_text(text.encode())
        time.sleep(1)  # nothing more comes
        self.assertEqual(xterm.text(), text.encode())

    def test_mouse_recording_hides_the_windows_until_the_stop_keys(self):
        catalogue = CATALOGUE.replace("Show Hints=0", "Show Hints=1")
        self.open_recording_page("Clicks", "Capture all mouse and keyboard actions.",
                                 "Record Mouse and Keyboard", ("ctrl+alt+m", "Ctrl+Alt+M"),
                                 catalogue)
        target = ClickWindow(*CLICK_AREA)
        self.addCleanup(target.close)
        click(self.button("Start Recording"))
        # The hint comes first, with the windows still there and nothing recorded yet.
        hint = self.program.window(HINTS)
        self.assertIsNotNone(self.program.showing_window(ASSISTANT))
        self.assertIsNotNone(self.program.showing_window(LIST_WINDOW))
        click(self.program.control(hint, "push button", "OK"))
        wait_for("the assistant and the list window hidden",
                 lambda: self.program.showing_window(ASSISTANT) is None
                 and self.program.showing_window(LIST_WINDOW) is None)

        x, y, _, _ = CLICK_AREA
        clicks = [(1, x + 40, y + 50), (3, x + 200, y + 150)]
        for button, cx, cy in clicks:
            xdotool("mousemove", cx, cy, "click", button)
        xdotool("key", "ctrl+shift+F12")
        wait_for("the assistant and the list window back",
                 lambda: self.program.showing_window(ASSISTANT) is not None
                 and self.program.showing_window(LIST_WINDOW) is not None)
        self.assertEqual(target.clicks(), clicks)
        self.wait_for_buttons("the stopped state",
                              {"Start Recording": True, "Stop Recording": False,
                               "Playback": True})

        self.finish("Playback mouse and keyboard", "Ctrl+Alt+M")
        target.clear()
        # The stop keys were not recorded: the replay types nothing into the focused terminal
        # and leaves nothing pressed.
        xterm = CatXterm("Replay")
        self.addCleanup(xterm.close)
        xterm.focus()
        xdotool("mousemove", 5, 5)
        xdotool("key", "ctrl+alt+m")
        wait_for("the recorded clicks replayed", lambda: target.clicks() == clicks)
        time.sleep(1)  # long enough for stray keys of the replay to arrive
        self.assertEqual(xterm.text(), b"")
        self.assertEqual(target.held(), 0)

    def test_a_recording_that_cannot_start_puts_the_page_back_and_says_why(self):
        self.open_recording_page("Blocked", "Capture all mouse and keyboard actions.",
                                 "Record Mouse and Keyboard")
        # The recording's file cannot be made: a folder has its name.
        blocked = os.path.join(self.program.folder, "Blocked.dat")
        os.mkdir(blocked)
        click(self.button("Start Recording"))
        report = self.program.window("Keyloom")
        self.program.control(report, "label",
                             f"Cannot create journal file {blocked}: Is a directory.")
        click(self.program.control(report, "push button", "OK"))
        wait_for("the assistant and the list window back",
                 lambda: self.program.showing_window(ASSISTANT) is not None
                 and self.program.showing_window(LIST_WINDOW) is not None)
        self.wait_for_buttons("the state before the Start",
                              {"Start Recording": True, "Stop Recording": False,
                               "Playback": False})
        self.assertFalse(is_enabled(self.button("Next >")), "Finished would save no recording")
        self.assertFalse(self.tray_icon_shows_mark())
        self.assertTrue(os.path.isdir(blocked))

    def test_closing_the_assistant_stops_a_keystroke_recording(self):
        self.open_recording_page("Secret", "Only capture keystrokes.", "Record Keystrokes")
        click(self.button("Start Recording"))
        wait_for("the recording mark on the tray icon", self.tray_icon_shows_mark)
        xdotool("type", "--delay", 20, "kept")
        # Closed by its close box (Alt+F4 through the window manager): no question.
        xdotool("key", "alt+F4")
        wait_for("the assistant closed", lambda: self.program.showing_window(ASSISTANT) is None)
        wait_for("the tray icon without its recording mark",
                 lambda: not self.tray_icon_shows_mark())
        recorded = os.path.getsize(os.path.join(self.program.folder, "Secret.dat"))
        # What is typed after the window has gone is nobody's recording.
        xterm = CatXterm("After")
        self.addCleanup(xterm.close)
        xterm.focus()
        xdotool("type", "--delay", 20, "password")
        xterm.wait_for_text(b"password")
        self.assertEqual(os.path.getsize(os.path.join(self.program.folder, "Secret.dat")),
                         recorded)
        self.assertNotIn("Secret", self.program.read("macros.ini"))
