#pragma once
// The desktop as the core sees it: one small interface per capability. Backends (x11/, sim/)
// implement them; no backend type appears here. Text is UTF-8 unless it is a single character.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace keyloom::platform {

// A top-level window: on X11 the client window's id. 0 means none.
using WindowId = std::uint64_t;

// Windows virtual-key codes used by the core.
namespace vk {
constexpr std::uint8_t kBack = 0x08;
constexpr std::uint8_t kTab = 0x09;
constexpr std::uint8_t kReturn = 0x0D;
constexpr std::uint8_t kShift = 0x10;
constexpr std::uint8_t kControl = 0x11;
constexpr std::uint8_t kMenu = 0x12;  // Alt
constexpr std::uint8_t kEscape = 0x1B;
constexpr std::uint8_t kSpace = 0x20;
constexpr std::uint8_t kPrior = 0x21;
constexpr std::uint8_t kNext = 0x22;
constexpr std::uint8_t kEnd = 0x23;
constexpr std::uint8_t kHome = 0x24;
constexpr std::uint8_t kLeft = 0x25;
constexpr std::uint8_t kUp = 0x26;
constexpr std::uint8_t kRight = 0x27;
constexpr std::uint8_t kDown = 0x28;
constexpr std::uint8_t kSnapshot = 0x2C;
constexpr std::uint8_t kInsert = 0x2D;
constexpr std::uint8_t kDelete = 0x2E;
constexpr std::uint8_t kF1 = 0x70;
constexpr std::uint8_t kF2 = 0x71;
constexpr std::uint8_t kF3 = 0x72;
constexpr std::uint8_t kF4 = 0x73;
constexpr std::uint8_t kF5 = 0x74;
constexpr std::uint8_t kF6 = 0x75;
constexpr std::uint8_t kF7 = 0x76;
constexpr std::uint8_t kF8 = 0x77;
constexpr std::uint8_t kF9 = 0x78;
constexpr std::uint8_t kF10 = 0x79;
constexpr std::uint8_t kF11 = 0x7A;
constexpr std::uint8_t kF12 = 0x7B;
// A character that the layout cannot reach with a plain or shifted key: the event carries
// the character itself and the backend types it by other means (spare keycode, etc.).
constexpr std::uint8_t kPacket = 0xE7;
}  // namespace vk

// Shift state bits of a character's key, as the keyboard layout reports them.
namespace shift_state {
constexpr std::uint8_t kShift = 1;
constexpr std::uint8_t kCtrl = 2;
constexpr std::uint8_t kAlt = 4;
}  // namespace shift_state

struct KeyStroke {
    std::uint8_t virtualKey = 0;
    std::uint8_t shiftState = 0;
};

// Character to key, key to scan code, scan code to key name for the active layout.
class KeyboardLayout {
public:
    virtual ~KeyboardLayout() = default;
    // The key and shift state that type `ch`; vk::kPacket for a printable character that no
    // plain or shifted key gives; nullopt for a control character that no key produces.
    virtual std::optional<KeyStroke> keyForCharacter(char32_t ch) const = 0;
    // Set-1 scan code of a virtual key, 0 when the layout has no such key.
    virtual std::uint16_t scanCode(std::uint8_t virtualKey) const = 0;
    // The layout's name for the key with this scan code ("" when it has none).
    virtual std::string keyName(std::uint16_t scanCode) const = 0;
};

struct KeyEvent {
    std::uint8_t virtualKey = 0;
    std::uint16_t scanCode = 0;
    bool extended = false;
    bool release = false;
    char32_t character = 0;  // only for vk::kPacket
};

class KeyInjector {
public:
    virtual ~KeyInjector() = default;
    virtual void injectKey(const KeyEvent& event) = 0;
    // Whether the key is physically held down right now.
    virtual bool isKeyDown(std::uint8_t virtualKey) const = 0;
    // Whether any of these keys is held down right now, from one look at the keyboard.
    virtual bool anyOfKeysDown(std::span<const std::uint8_t> virtualKeys) const {
        for (const std::uint8_t key : virtualKeys) {
            if (isKeyDown(key)) {
                return true;
            }
        }
        return false;
    }
    // Whether any key is held down right now.
    virtual bool anyKeyDown() const {
        for (int key = 1; key < 0xFF; ++key) {
            if (isKeyDown(static_cast<std::uint8_t>(key))) {
                return true;
            }
        }
        return false;
    }
    // End of a typing run: the backend may give back temporary resources (spare keycodes).
    virtual void typingFinished() {}
};

// Modifier bits of a hotkey registration.
namespace hotkey_modifier {
constexpr unsigned kAlt = 1;
constexpr unsigned kControl = 2;
constexpr unsigned kShift = 4;
}  // namespace hotkey_modifier

class HotkeyService {
public:
    virtual ~HotkeyService() = default;
    // False when the combination is taken (by another program or an earlier registration).
    virtual bool registerHotkey(int id, unsigned modifiers, std::uint8_t virtualKey) = 0;
    virtual void unregisterHotkey(int id) = 0;
    // Called from the event loop for every press of a registered combination.
    std::function<void(int id)> onHotkey;

    // A press arrives while its keys are still held. From startWatchingKeyReleases until
    // stopWatchingKeyReleases, every key let go anywhere on the desktop calls onKeyReleased from
    // the event loop, so a wait for the keys to come up can sleep until one does. Returns false
    // when the desktop cannot tell of releases: the waiter then has to look at the keys itself.
    virtual bool startWatchingKeyReleases() = 0;
    virtual void stopWatchingKeyReleases() = 0;
    std::function<void()> onKeyReleased;
};

// The user's own typing, for abbreviations: each character typed on the keyboard (through the
// current layout, dead keys and compose applied: one character for an accent and its letter),
// and what leaves the caret somewhere else. Keys the program injects itself never count.
// Handlers are called from the event loop; no event comes while the watch is stopped.
class TypingWatch {
public:
    virtual ~TypingWatch() = default;
    // False when the desktop does not let the program see other programs' keys.
    virtual bool start() = 0;
    virtual void stop() = 0;
    // A typed character; a BackSpace comes as kBackSpace: it takes the last character back.
    static constexpr char32_t kBackSpace = U'\b';
    std::function<void(char32_t character)> onCharacter;
    // A key that types no character (arrows, Home, Ctrl+...), a click, another focused window.
    std::function<void()> onCaretMoved;
    // Hands the handlers what the user has typed up to now and the desktop still holds back
    // (a desktop that tells of each key at once holds nothing back).
    virtual void receiveTypingSoFar() {}
};

class WindowSystem {
public:
    virtual ~WindowSystem() = default;
    // Every top-level window, hidden ones included, top of the stacking order first.
    virtual std::vector<WindowId> topLevelWindows() const = 0;
    virtual std::string windowTitle(WindowId window) const = 0;
    virtual bool isWindowVisible(WindowId window) const = 0;
    virtual WindowId foregroundWindow() const = 0;
    virtual void setForegroundWindow(WindowId window) = 0;
    // Called from the event loop when a window that a query above has named is destroyed: the
    // system may give its id to a window created later, which is another window.
    std::function<void(WindowId window)> onWindowDestroyed;
};

class Shell {
public:
    virtual ~Shell() = default;
    // Opens a program, document or address; the caller never waits for it. Returns why the
    // program (or the opener of a document) could not be started, "" when it was.
    [[nodiscard]] virtual std::string open(const std::string& command,
                                           const std::string& parameters,
                                           const std::string& folder) = 0;
};

// Records desktop input into a journal file and replays it. Property names follow the
// recorder's published interface; OnFinished comes exactly once per StartPlayBack.
// A recording whose file cannot be written fails: the recorder reports why through the host,
// removes the file it made and ends the recording. StartRecording and StopRecording then
// return false; a recording that fails while it runs raises OnRecordingFailed, from the event
// loop.
class JournalRecorder {
public:
    virtual ~JournalRecorder() = default;

    std::string PlayBackFileName;
    std::string RecordFileName;
    bool HiSpeedPlayBack = false;
    bool AllowCancel = true;
    std::int32_t RelativeToHwnd = 0;
    bool Enabled = true;
    bool KeyStrokesOnly = false;
    // A combination of keys that ends recordings: hotkey_modifier bits and a virtual key.
    struct StopKeys {
        unsigned modifiers = 0;
        std::uint8_t virtualKey = 0;
        bool operator==(const StopKeys&) const = default;
    };
    // The combinations that end recordings. Their key events are held back while a recording
    // runs, and StopRecording leaves out of the journal those that pressed one of them last, so
    // that a replay never presses it nor leaves its modifiers down. A combination taken off the
    // list before StopRecording did not end the recording: its keys stay in the journal.
    std::vector<StopKeys> StopCombinations;

    virtual bool StartRecording() = 0;
    virtual bool StartPlayBack() = 0;
    // Whether the desktop lets a program see the input a recording takes (Wayland does not).
    virtual bool canRecord() const { return true; }
    virtual bool StopRecording() = 0;

    std::function<void(bool userCancel)> OnFinished;
    std::function<void()> OnRecordingFailed;
};

// Tells of the Esc presses of the user's own keyboard, while the program wants them: keys that
// this program injects never count, keys of every other client do.
class UserKeyWatcher {
public:
    virtual ~UserKeyWatcher() = default;
    // From startWatchingEscape until stopWatchingEscape, each Esc the user presses calls
    // onUserEscape, from the event loop or from checkForEscape. Returns false when the desktop
    // cannot tell of the user's keys.
    virtual bool startWatchingEscape() = 0;
    virtual void stopWatchingEscape() = 0;
    // Takes in what the desktop has told so far, without serving any other event: for waits
    // that do not serve the event loop.
    virtual void checkForEscape() = 0;
    std::function<void()> onUserEscape;
};

// The capabilities of one desktop, as handed to the core.
struct Desktop {
    KeyboardLayout& keyboard;
    KeyInjector& injector;
    HotkeyService& hotkeys;
    WindowSystem& windows;
    Shell& shell;
    JournalRecorder& recorder;
    // nullptr on a desktop that cannot watch the user's keys.
    UserKeyWatcher* userKeys = nullptr;
};

}  // namespace keyloom::platform
