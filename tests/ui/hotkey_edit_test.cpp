// The hotkey field on the real X server with openbox: combinations typed with xdotool give the
// value and the text of the macro list, keys that are no hotkey empty it, combinations that
// another client or Keyloom's own hotkey bank has grabbed still reach it (and are marked as
// taken), and its keyboard grab is gone once the focus leaves, the window hides or it dies.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QToolButton>
#include <algorithm>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/catalogue_keys.h"
#include "core/catalogue/settings.h"
#include "core/playback/dispatcher.h"
#include "core/playback/program_state.h"
#include "core/triggers/hotkey_bank.h"
#include "core/triggers/hotkey_router.h"
#include "platform/x11/x11_desktop.h"
#include "support/key_grabber.h"
#include "support/printable.h"
#include "support/process.h"
#include "support/real_time_host.h"
#include "support/temp_dir.h"
#include "ui/triggers/desktop_hotkey_services.h"
#include "ui/triggers/hotkey_edit.h"

namespace keyloom::ui {
namespace {

using namespace std::chrono_literals;
using namespace catalogue_keys;

// Default limit of the waits below. They return as soon as their condition holds, so a generous
// limit costs time only when a test fails.
constexpr auto kDeadline = 5s;
// The low byte is the virtual key and the high byte the modifiers: 0x20 Shift, 0x40 Ctrl, 0x80
// Alt. So 0x405A is Ctrl (0x40) with Z (0x5A), and 0xC04D is Ctrl and Alt (0x40 + 0x80) with M
// (0x4D).
constexpr std::uint16_t kCtrlZ = 0x405A;
constexpr std::uint16_t kCtrlAltM = 0xC04D;
constexpr std::uint16_t kCtrlAltP = 0xC050;

// What a process has once: the desktop connection first (it sets Xlib up for threads), then
// Qt on the X server whatever QT_QPA_PLATFORM says, whose Xlib error handlers ours replace.
// Both go before the process ends, while what they use is still there.
class ProgramEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
        std::string error;
        desktop = x11::X11Desktop::connect(&error);
        if (!desktop) {
            throw std::runtime_error(error);
        }
        m_application = std::make_unique<QApplication>(m_argc, m_argv);
        desktop->afterToolkitConnected();
        desktop->desktop(host);
    }
    void TearDown() override {
        // The reverse of SetUp: Qt closes its side while the desktop session is still there.
        m_application.reset();
        desktop.reset();
    }

    testing::RealTimeHost host;  // the desktop's timers go before it
    std::unique_ptr<x11::X11Desktop> desktop;

private:
    // QApplication keeps references to argc and argv, so they are members declared before
    // m_application and outlive it. The strings are writable arrays because argv is a char**. The
    // count of 3 leaves out the closing null pointer.
    int m_argc = 3;
    char m_name[17] = "hotkey_edit_test";
    char m_platformOption[10] = "-platform";
    char m_platformName[4] = "xcb";
    char* m_argv[4] = {m_name, m_platformOption, m_platformName, nullptr};
    std::unique_ptr<QApplication> m_application;
};

// Registered during static initialisation, so before the tests run. GoogleTest owns the object and
// deletes it; the pointer kept here only lets the fixtures reach the host and the desktop.
ProgramEnvironment* const kProgram =
    static_cast<ProgramEnvironment*>(::testing::AddGlobalTestEnvironment(new ProgramEnvironment));

// When xdotool has ended, the keys have been sent but the field has not handled them yet, so
// callers pump until they see the effect. The ASSERT leaves only this helper, and the calling test
// goes on.
void xdotoolKey(const std::string& keys) {
    testing::Process process({"xdotool", "key", keys});
    ASSERT_TRUE(process.waitFor(kDeadline).has_value()) << "xdotool key " << keys;
}

// The program's parts the field works with, on a catalogue of the test's own, and a window
// holding the field, a second field to move the focus to and a button with a mnemonic.
class HotKeyEditTest : public ::testing::Test {
protected:
    // The host and the desktop session are shared by the whole process; the catalogue, the bank
    // and the window are new for each test. The parts are built in the order in which they depend
    // on each other, with the field last because it takes the services by reference.
    HotKeyEditTest() {
        // Lets the host's pump handle the events on the desktop's own X connection, which Qt's
        // loop run here does not read for it. The lambda captures the fixture, so the destructor
        // has to take it out again.
        host.setDispatcher([this] { x11Desktop.dispatchPendingEvents(); });
        platform::Desktop& desktop = x11Desktop.desktop(host);
        dispatcher = std::make_unique<Dispatcher>(catalogue, dir.path().string() + "/", host,
                                                  desktop, state);
        router = std::make_unique<HotkeyRouter>(desktop.hotkeys, host);
        bank = std::make_unique<HotkeyBank>(*router, catalogue, *dispatcher, host, desktop.injector,
                                            state);
        // Does nothing, but can be called: calling an unset std::function would throw.
        bank->onReloaded = [] {};
        services = std::make_unique<DesktopHotKeyServices>(x11Desktop, desktop.keyboard, *bank,
                                                           *router, catalogue);

        // Adding the widgets to the layout makes the window their parent, so `field`, `other` and
        // `button` are plain pointers that the window deletes. `other` comes right after `field`,
        // which the Tab test relies on.
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        auto* label = new QLabel("&HotKey:");
        field = new HotKeyEdit(*services);
        label->setBuddy(field);
        other = new QLineEdit;
        button = new QPushButton("&OK");
        layout->addWidget(label);
        layout->addWidget(field);
        layout->addWidget(other);
        layout->addWidget(button);
        QObject::connect(field, &HotKeyEdit::hotKeyChanged,
                         [this](std::uint16_t value) { changes.push_back(value); });
        QObject::connect(button, &QPushButton::clicked, [this] { ++buttonClicks; });
    }

    ~HotKeyEditTest() override {
        // The window goes first, and the field with it, while the services it refers to still
        // exist. The events left over are then handled, and last the dispatcher is removed,
        // because the shared host outlives this fixture and would otherwise call into a dead
        // object.
        window.reset();
        QApplication::processEvents();
        host.setDispatcher({});
    }

    // Runs both event loops until `done` holds; fails saying `what` did not happen.
    bool pumpUntil(const std::function<bool()>& done, const std::string& what,
                   std::chrono::milliseconds timeout = kDeadline) {
        // `done` is tested before the clock, so a condition that already holds succeeds without
        // pumping. Qt and the desktop session have separate X connections, so both loops have to
        // run for a key to have its full effect. A timeout is a non-fatal failure: the test goes
        // on unless it looks at the result.
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) {
                ADD_FAILURE() << what << " did not happen within " << timeout.count() << " ms";
                return false;
            }
            QApplication::processEvents();
            host.processPendingEvents();
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }
    // Waits for the time itself to pass. The limit lies 1 s beyond the pause, 1200 ms for a pause
    // of 200 ms, so that a slow pass through the loops is not reported as a failure.
    void pumpFor(std::chrono::milliseconds duration) {
        const auto end = std::chrono::steady_clock::now() + duration;
        pumpUntil([&] { return std::chrono::steady_clock::now() > end; }, "a pause", duration + 1s);
    }

    // Shows the window with the focus in the field, the keyboard held by it.
    void focusField() {
        // Has to come before any typing, or xdotool's keys could go elsewhere. The first wait
        // takes the field's word for its focus and grab; the second checks with the server, where
        // another client must now be refused the keyboard.
        window->show();
        window->activateWindow();
        field->setFocus();
        pumpUntil([&] { return field->hasFocus() && field->holdsKeyboard(); },
                  "the field taking the focus");
        pumpUntil([&] { return !otherClient.canGrabKeyboard(); }, "the field's keyboard grab");
    }

    // Whether the field draws its warning mark, and the mark's accessible name.
    bool markShown() const {
        // isVisibleTo(field) looks only at the mark's state within the field, so the answer does
        // not depend on whether the window is shown.
        const auto buttons = field->findChildren<QToolButton*>();
        return std::any_of(buttons.begin(), buttons.end(),
                           [this](QToolButton* b) { return b->isVisibleTo(field); });
    }
    // Reads the name through the accessibility interface, as a screen reader would. It takes the
    // first tool button in the field to be the mark and gives an empty string when there is none.
    QString markName() const {
        const auto buttons = field->findChildren<QToolButton*>();
        return buttons.isEmpty()
                   ? QString()
                   : QAccessible::queryAccessibleInterface(buttons[0])->text(QAccessible::Name);
    }

    // Both references are taken when a fixture is constructed, which GoogleTest does after the
    // environment's SetUp has filled in kProgram->desktop.
    testing::RealTimeHost& host = kProgram->host;
    x11::X11Desktop& x11Desktop = *kProgram->desktop;
    testing::KeyGrabber otherClient;
    // The order of the members from here on matters: each is declared after those it refers to, so
    // destruction in reverse order never leaves one with a dead neighbour. The folder outlives the
    // catalogue whose file lies in it.
    testing::TempDir dir;
    Catalogue catalogue{dir.file("macros.ini")};
    ProgramState state;
    std::unique_ptr<Dispatcher> dispatcher;
    std::unique_ptr<HotkeyRouter> router;
    std::unique_ptr<HotkeyBank> bank;
    std::unique_ptr<DesktopHotKeyServices> services;
    std::unique_ptr<QWidget> window;
    HotKeyEdit* field = nullptr;
    QLineEdit* other = nullptr;
    QPushButton* button = nullptr;
    // The values of the hotKeyChanged signals in order, so that a test can see superfluous signals
    // as well as missing ones.
    std::vector<std::uint16_t> changes;
    int buttonClicks = 0;
};

// One combination to type and what the field must then hold; value 0 with an empty text stands for
// no hotkey.
struct TypedCase {
    const char* name;
    const char* keys;  // for xdotool key
    std::uint16_t value;
    const char* text;
};

void PrintTo(const TypedCase& c, std::ostream* out) {
    *out << c.name;
}

class TypedCombinationTest : public HotKeyEditTest,
                             public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedCombinationTest, GivesTheValueAndTheListsText) {
    const TypedCase& c = GetParam();
    // Starts from a value that none of the cases expects, so the cases ending in 0 have something
    // to empty and the wait cannot succeed before the key arrives. A signal from this call is then
    // dropped from `changes`.
    field->setHotKey(kCtrlZ);
    changes.clear();
    focusField();

    xdotoolKey(c.keys);
    pumpUntil([&] { return field->hotKey() == c.value && field->text() == c.text; },
              std::string("the field showing ") + testing::printable(c.text));
    pumpFor(200ms);  // the releases that follow change nothing
    EXPECT_EQ(field->hotKey(), c.value);
    EXPECT_EQ(field->text().toStdString(), c.text);
    // Exactly one signal: pressing Ctrl and Alt on the way to G must not report values of their
    // own.
    EXPECT_EQ(changes, std::vector<std::uint16_t>{c.value});
    // Alt+O is the mnemonic of the "&OK" button and Alt+F4 commonly closes a window, so these
    // checks show that the field kept such keys to itself.
    EXPECT_EQ(buttonClicks, 0) << "the key went to the window";
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(field->hasFocus());
}

// The values follow the layout of the constants above: 24699 is 0x607B, Shift and Ctrl (0x20 +
// 0x40) with F12 (0x7B), and 0x8073 is Alt with F4 (0x73). The names become part of the test
// names, so they may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Keys, TypedCombinationTest,
    ::testing::Values(TypedCase{"CtrlAltG", "ctrl+alt+g", 0xC047, "Ctrl+Alt+G"},
                      TypedCase{"ShiftCtrlF12", "shift+ctrl+F12", 24699, "Shift+Ctrl+F12"},
                      TypedCase{"CtrlSemicolon", "ctrl+semicolon", 0x40BA, "Ctrl+;"},
                      TypedCase{"AltF4NotTheWindowManagers", "alt+F4", 0x8073, "Alt+F4"},
                      TypedCase{"AltOfAButtonsMnemonic", "alt+o", 0x804F, "Alt+O"},
                      TypedCase{"ShiftAIsNone", "shift+a", 0, ""},
                      TypedCase{"PlainAIsNone", "a", 0, ""},
                      TypedCase{"BackspaceIsNone", "BackSpace", 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HotKeyEditTest, CombinationAnotherClientGrabbedArrivesMarkedAsTaken) {
    // The other client's grab of the single combination comes first. A key grab of this kind is
    // not activated while another client holds the whole keyboard, which is why the press can
    // still reach the field.
    ASSERT_TRUE(
        otherClient.grabKey("p", testing::KeyGrabber::kControl | testing::KeyGrabber::kAlt));
    focusField();

    xdotoolKey("ctrl+alt+p");
    pumpUntil([&] { return field->hotKey() == kCtrlAltP; }, "Ctrl+Alt+P in the field");
    EXPECT_EQ(field->text(), "Ctrl+Alt+P");
    EXPECT_EQ(field->takenReason().toStdString(),
              "Another program uses these keys, so they will not run this macro.");
    EXPECT_EQ(field->toolTip(), field->takenReason());
    EXPECT_TRUE(markShown());
    EXPECT_EQ(markName(), "Keys taken");
    EXPECT_FALSE(otherClient.receivesKeyPress(300ms)) << "the other client's grab took the press";

    // With the focus elsewhere the other client has its combination again.
    other->setFocus();
    // Typing has to wait for the server to have released the keyboard, or the field's grab would
    // take this press as well.
    pumpUntil([&] { return !field->holdsKeyboard() && otherClient.canGrabKeyboard(); },
              "the field letting the keyboard go");
    xdotoolKey("ctrl+alt+p");
    EXPECT_TRUE(otherClient.receivesKeyPress(2s)) << "the other client's grab heard no press";
    pumpFor(100ms);
    // The focus is in `other` now, so an empty text shows that the press went to the grab and not
    // to the focused widget.
    EXPECT_EQ(other->text(), "");
}

TEST_F(HotKeyEditTest, CombinationOfTheBankArrivesAndTheBankKeepsItsGrab) {
    // Describes one macro in slot 1 with Ctrl+Alt+M. The settings have to be written before the
    // bank assigns its hotkeys from the catalogue.
    writeSetting(catalogue, settings::kEntries, 1);
    catalogue.writeString(macroSection(1), kName, "Mail");
    catalogue.writeInteger(macroSection(1), kType, 1);
    catalogue.writeInteger(macroSection(1), kHotKey, kCtrlAltM);
    bank->AssignMacroHotKeys();
    // Without a registered hotkey at this point, the last check could not tell whether the bank
    // kept its grab.
    ASSERT_TRUE(bank->hotkeyOfSlot(1).registered());
    focusField();

    xdotoolKey("ctrl+alt+m");
    pumpUntil([&] { return field->hotKey() == kCtrlAltM; }, "Ctrl+Alt+M in the field");
    EXPECT_EQ(field->takenReason().toStdString(), "These keys already run the macro \"Mail\".");
    // The reason goes away without typing the keys again, since slot 1 is the macro that already
    // has them.
    field->setOwnSlot(1);
    EXPECT_EQ(field->takenReason(), "") << "the macro's own keys";

    other->setFocus();
    pumpUntil([&] { return otherClient.canGrabKeyboard(); }, "the field letting the keyboard go");
    // The server refuses a second client the same key combination, so a failing grabKey is the
    // proof that the bank's grab is still in place.
    EXPECT_FALSE(
        otherClient.grabKey("m", testing::KeyGrabber::kControl | testing::KeyGrabber::kAlt))
        << "asking about the combination dropped the bank's grab";
}

// A field that shows no keys, or keys nothing else holds, draws no warning mark.
TEST_F(HotKeyEditTest, NoneIsNotMarked) {
    focusField();
    EXPECT_EQ(field->hotKey(), 0);
    EXPECT_FALSE(markShown());
}

TEST_F(HotKeyEditTest, FreeCombinationIsNotMarked) {
    focusField();
    xdotoolKey("ctrl+alt+g");
    pumpUntil([&] { return field->hotKey() == 0xC047; }, "Ctrl+Alt+G in the field");
    EXPECT_EQ(field->takenReason(), "");
    EXPECT_EQ(field->toolTip(), "");
    EXPECT_FALSE(markShown());
    // Grabbing a single combination is possible even while the field holds the whole keyboard; it
    // fails only if another client has that same combination. Success therefore shows that looking
    // up Ctrl+Alt+G left no grab behind.
    EXPECT_TRUE(otherClient.grabKey("g", testing::KeyGrabber::kControl | testing::KeyGrabber::kAlt))
        << "the question kept a grab";
}

// Tab without modifiers is left to Qt's focus handling: the value stays Ctrl+Z, and the focus
// change also ends the keyboard grab.
TEST_F(HotKeyEditTest, PlainTabMovesTheFocusOn) {
    field->setHotKey(kCtrlZ);
    focusField();
    xdotoolKey("Tab");
    pumpUntil([&] { return other->hasFocus(); }, "the focus moving to the next field");
    EXPECT_EQ(field->hotKey(), kCtrlZ);
    pumpUntil([&] { return otherClient.canGrabKeyboard(); }, "the field letting the keyboard go");
}

// Notes the keys that reach a window's own key handling.
class WindowKeys final : public QObject {
public:
    // Qt offers a key press to the parent when the focused widget ignores it, so a key noted here
    // is one the field passed on. The filter is removed on destruction, so the object has to go
    // before the window; as a local of the test body it does.
    explicit WindowKeys(QObject* window) : m_window(window) { window->installEventFilter(this); }
    ~WindowKeys() override { m_window->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && watched == m_window) {
            keys.push_back(static_cast<QKeyEvent*>(event)->key());
        }
        // False lets the event continue to the window, so watching does not change how it is
        // handled.
        return false;
    }
    std::vector<int> keys;

private:
    QObject* m_window;
};

struct KeptCase {
    const char* name;
    const char* keys;  // for xdotool key
    int qtKey;
};

void PrintTo(const KeptCase& c, std::ostream* out) {
    *out << c.name;
}

class KeptByWindowTest : public HotKeyEditTest, public ::testing::WithParamInterface<KeptCase> {};

TEST_P(KeptByWindowTest, KeyReachesTheWindowAndLeavesTheValue) {
    WindowKeys windowKeys(window.get());
    field->setHotKey(kCtrlZ);
    focusField();

    xdotoolKey(GetParam().keys);
    pumpUntil([&] { return !windowKeys.keys.empty(); }, "the key reaching the window");
    // Compares the whole list, so a key delivered twice would fail too.
    EXPECT_EQ(windowKeys.keys, std::vector<int>{GetParam().qtKey});
    EXPECT_EQ(field->hotKey(), kCtrlZ);
    EXPECT_EQ(field->text(), "Ctrl+Z");
}

INSTANTIATE_TEST_SUITE_P(Keys, KeptByWindowTest,
                         ::testing::Values(KeptCase{"Help", "F1", Qt::Key_F1},
                                           KeptCase{"Cancel", "Escape", Qt::Key_Escape},
                                           KeptCase{"DefaultButton", "Return", Qt::Key_Return}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HotKeyEditTest, FieldHasTheAccessibleNameOfItsLabel) {
    // The label reads "&HotKey:"; the name is expected without the mnemonic's ampersand and the
    // colon.
    EXPECT_EQ(field->accessibleName(), "HotKey");
    EXPECT_EQ(field->placeholderText(), "None");
}

enum class Leave { kFocusMovesOn, kWindowHides, kFieldDies };

struct LeaveCase {
    const char* name;
    Leave way;
};

void PrintTo(const LeaveCase& c, std::ostream* out) {
    *out << c.name;
}

class LeaveTest : public HotKeyEditTest, public ::testing::WithParamInterface<LeaveCase> {};

// Asks the other client, not the field, whether the keyboard is free, because in one of the cases
// the field no longer exists.
TEST_P(LeaveTest, KeyboardGrabIsGone) {
    focusField();
    switch (GetParam().way) {
        case Leave::kFocusMovesOn:
            other->setFocus();
            break;
        case Leave::kWindowHides:
            window->hide();
            break;
        case Leave::kFieldDies:
            // A deleted child takes itself out of its parent, so the window will not delete it
            // again. `field` dangles from here on and must not be used in the rest of the test.
            delete field;
            break;
    }
    pumpUntil([&] { return otherClient.canGrabKeyboard(); }, "the field letting the keyboard go");
}

INSTANTIATE_TEST_SUITE_P(Ways, LeaveTest,
                         ::testing::Values(LeaveCase{"FocusMovesOn", Leave::kFocusMovesOn},
                                           LeaveCase{"WindowHides", Leave::kWindowHides},
                                           LeaveCase{"FieldDies", Leave::kFieldDies}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace keyloom::ui
