// The hotkey field as a native Wayland window on a headless sway: a combination typed with
// wtype (a keyboard whose keymap is its own, as a user's layout is theirs) gives the letter or
// digit the key types, not the one a US keyboard has at the key's code.

#include <gtest/gtest.h>

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/wayland/wayland_desktop.h"
#include "support/real_time_host.h"
#include "ui/triggers/hotkey_edit.h"
#include "wayland/sway_session.h"

namespace keyloom::ui {
namespace {

using namespace std::chrono_literals;

// One sway for the process, started before Qt connects to it, with our desktop on it.
class SwayProgramEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
        // With no sway the rest stays null and SetUp returns without failing; the fixture looks at
        // `sway` to skip each case with skipReason.
        sway = testing::SwaySession::start(&skipReason);
        if (!sway) {
            return;
        }
        // Has to precede the QApplication below, which picks its platform plugin while it is
        // constructed. The display it connects to is the WAYLAND_DISPLAY that SwaySession::start
        // has just exported.
        qputenv("QT_QPA_PLATFORM", "wayland");  // Qt's platform as a native Wayland client
        m_application = std::make_unique<QApplication>(m_argc, m_argv);
        std::string error;
        wayland = keyloom::wayland::WaylandDesktop::connect(&error);
        if (!wayland) {
            throw std::runtime_error(error);
        }
        host.setDispatcher([this] { wayland->dispatchPendingEvents(); });
        wayland->desktop(host);
    }
    void TearDown() override {
        // The dispatcher dereferences `wayland`, so it is cleared before that pointer is reset.
        // Sway goes last because both the desktop and Qt are clients connected to it. After a
        // skipped SetUp these resets act on null pointers and do nothing.
        host.setDispatcher({});
        wayland.reset();
        m_application.reset();
        sway.reset();
    }

    std::string skipReason;
    std::unique_ptr<testing::SwaySession> sway;
    testing::RealTimeHost host;  // the desktop's timers go before it
    std::unique_ptr<keyloom::wayland::WaylandDesktop> wayland;

private:
    int m_argc = 1;
    // Seventeen characters and the terminating zero. QApplication keeps references to argc and
    // argv, so they are members declared ahead of m_application and outlive it.
    char m_name[18] = "hotkey_field_test";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_application;
};

// Registered during static initialisation, which puts it ahead of RUN_ALL_TESTS. GoogleTest owns
// and deletes the environment; this pointer only lets the fixture reach it.
SwayProgramEnvironment* const kProgram = static_cast<SwayProgramEnvironment*>(
    ::testing::AddGlobalTestEnvironment(new SwayProgramEnvironment));

// The field's questions answered by the Wayland desktop; no combination is taken.
class WaylandFieldServices final : public HotKeyEditServices {
public:
    explicit WaylandFieldServices(platform::DesktopSession& session, platform::Desktop& desktop)
        : m_session(session), m_desktop(desktop) {}
    const platform::KeyboardLayout& keyboardLayout() const override { return m_desktop.keyboard; }
    std::uint8_t virtualKeyOfKey(unsigned keycode, unsigned keysym) const override {
        return m_session.virtualKeyOfKey(keycode, keysym);
    }
    std::string hotkeyTakenReason(std::uint16_t, int) override { return {}; }

private:
    platform::DesktopSession& m_session;
    platform::Desktop& m_desktop;
};

// `value` holds the modifiers in its high byte and the key in its low byte. Across the cases Shift
// is 0x20, Ctrl 0x40 and Alt 0x80, so Ctrl+Alt+Z is 0x40 + 0x80 = 0xC0 above 'Z' (0x5A), giving
// 0xC05A.
struct TypedCase {
    const char* name;
    std::vector<std::string> wtype;
    std::uint16_t value;
    const char* text;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in TypedCase's namespace;
// without it a failure would print the parameter's raw bytes.
void PrintTo(const TypedCase& c, std::ostream* out) {
    *out << c.name;
}

class HotKeyFieldOnSway : public ::testing::TestWithParam<TypedCase> {
protected:
    void SetUp() override {
        if (!kProgram->sway) {
            GTEST_SKIP() << kProgram->skipReason;
        }
        m_services = std::make_unique<WaylandFieldServices>(
            *kProgram->wayland, kProgram->wayland->desktop(kProgram->host));
        m_window = std::make_unique<QWidget>();
        m_window->setWindowTitle("Field");
        auto* layout = new QVBoxLayout(m_window.get());
        // The layout gives the field to the window as a child, so m_window deletes it and m_field
        // is a plain observer. TearDown drops the window first, while the services the field was
        // built with still exist.
        m_field = new HotKeyEdit(*m_services);
        layout->addWidget(m_field);
        m_window->show();
        // Qt has to keep handling Wayland events for the window to get mapped, hence the pumping.
        // Only a mapped window can be focused by sway, and the field reports focus only once its
        // window is active.
        ASSERT_TRUE(pumpUntil([&] { return kProgram->sway->hasWindow("Field"); }));
        kProgram->sway->focus("Field");
        m_field->setFocus();
        ASSERT_TRUE(pumpUntil([&] { return m_field->hasFocus(); })) << "the field took no focus";
    }

    void TearDown() override {
        m_window.reset();
        QApplication::processEvents();
    }

    // Runs Qt's events and the host's in turn, since the field depends on both. The condition is
    // tested before the deadline, so one already true returns at once; the 10 seconds are checked
    // between rounds.
    bool pumpUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            QApplication::processEvents();
            kProgram->host.processPendingEvents();
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }

    std::unique_ptr<WaylandFieldServices> m_services;
    std::unique_ptr<QWidget> m_window;
    HotKeyEdit* m_field = nullptr;
};

TEST_P(HotKeyFieldOnSway, GivesTheKeyThatTheLayoutTypes) {
    const TypedCase& c = GetParam();
    ASSERT_EQ(kProgram->sway->wtype(c.wtype), 0);
    // The result is ignored on purpose of the checks below: after a timeout they still run and
    // show which value and text the field really held.
    pumpUntil([&] { return m_field->hotKey() == c.value; });
    EXPECT_EQ(m_field->hotKey(), c.value);
    EXPECT_EQ(m_field->text().toStdString(), c.text);
}

// In wtype's arguments -M holds a modifier and -m releases it, so each case lets go of what it
// pressed and leaves nothing held for the next. The names become part of the test names and must
// be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Keys, HotKeyFieldOnSway,
    ::testing::Values(TypedCase{"CtrlAltZ",
                                {"-M", "ctrl", "-M", "alt", "z", "-m", "alt", "-m", "ctrl"},
                                0xC05A,
                                "Ctrl+Alt+Z"},
                      TypedCase{"CtrlAltG", testing::kWtypeCtrlAltG, 0xC047, "Ctrl+Alt+G"},
                      TypedCase{"CtrlShiftY",
                                {"-M", "ctrl", "-M", "shift", "Y", "-m", "shift", "-m", "ctrl"},
                                0x6059,
                                "Shift+Ctrl+Y"},
                      TypedCase{"CtrlAlt5",
                                {"-M", "ctrl", "-M", "alt", "5", "-m", "alt", "-m", "ctrl"},
                                0xC035,
                                "Ctrl+Alt+5"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace keyloom::ui
