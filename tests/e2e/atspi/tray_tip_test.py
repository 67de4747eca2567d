"""The tip of the notification-area icon as a person meets it: the real mouse rests on the icon
in a real XEmbed tray (trayer), and the tip shown is read through the accessibility tree. While
a macro runs it says that Esc stops it; once the user's Esc has, it says what it always does."""

import time

from keyloom_atspi import KeyloomTestCase, descendants, wait_for, xdotool
from tray_menu_test import start_tray, tray_icon_window

CATALOGUE = (
    "[Main]\nFirstRun=0\nEntries=1\n"
    "[Macro1]\nName=Waiter\nType=4\nFileName=Waiter.key\n"
)
FILES = {"Waiter.key": "<<SECS60>>"}
RUNNING_TIP = "Ostrel Keyloom - Running a macro: Esc stops it"
IDLE_TIP = "Ostrel Keyloom - Right Click for Options"


class TrayTipTest(KeyloomTestCase):
    def tip_over_icon(self, program, wanted):
        """Rests the mouse on the icon until the tip shown there reads `wanted`."""
        icon = tray_icon_window(program.process)

        def shown():
            # A tip shows once the mouse has moved onto the icon and come to rest there.
            xdotool("mousemove", 0, 300)
            time.sleep(0.2)
            xdotool("mousemove", "--window", icon, 6, 6)
            time.sleep(0.1)
            xdotool("mousemove", "--window", icon, 8, 8)
            time.sleep(1.2)
            tips = [a.name for window in list(program.application) if window is not None
                    for a in [window, *descendants(window)]
                    if a is not None and a.getRoleName() in ("tool tip", "label")
                    and a.name.startswith("Ostrel Keyloom - ")]
            return wanted in tips or None

        wait_for(f'the tip "{wanted}"', shown)

    def test_the_tip_tells_of_the_esc_while_a_macro_runs(self):
        start_tray(self)
        program = self.start(CATALOGUE, FILES, arguments=("/OPEN:Waiter",))
        self.tip_over_icon(program, RUNNING_TIP)
        xdotool("key", "Escape")
        self.tip_over_icon(program, IDLE_TIP)
