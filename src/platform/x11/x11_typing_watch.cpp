/*
 * Turns the key events that the X server records for its clients into the characters the user
 * typed. Xlib hands recorded data to recorded(), keyEvent() runs keys through an xkbcommon state
 * and a compose state, and the results wait in m_typed until dispatchPendingEvents() gives them to
 * the handlers. One connection controls the recording and reads the layout names, the other
 * carries the recorded data. expectInjectedKey() has to be called before a key is injected, or its
 * echo counts as typing.
 */
#include "platform/x11/x11_typing_watch.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include <array>
#include <clocale>
#include <cstdlib>
#include <cstring>

namespace keyloom::x11 {
namespace {

// The echo of an injected key comes within milliseconds; a note older than this was for a key
// that never went out.
constexpr auto kEchoLifetime = std::chrono::milliseconds(1000);

// The first range also holds Control, Caps Lock, Meta, Alt and Super, the second the ISO level
// shifts such as AltGr. keyEvent() neither feeds these to the compose state nor reports them, so
// Shift between a dead key and its letter does no harm.
bool isModifierKeysym(xkb_keysym_t sym) {
    return (sym >= XKB_KEY_Shift_L && sym <= XKB_KEY_Hyper_R) ||
           (sym >= XKB_KEY_ISO_Lock && sym <= XKB_KEY_ISO_Last_Group_Lock) ||
           sym == XKB_KEY_Mode_switch || sym == XKB_KEY_Num_Lock;
}

// The locale's compose table: the program's character locale, else the environment's, else
// the one of English in UTF-8, which every X installation has.
xkb_compose_table* composeTable(xkb_context* context) {
    // With a null locale setlocale() only reports the current one, which is "C" in a program that
    // never set it; the environment is asked for that case.
    std::array<const char*, 5> candidates = {std::setlocale(LC_CTYPE, nullptr),
                                             std::getenv("LC_ALL"), std::getenv("LC_CTYPE"),
                                             std::getenv("LANG"), "en_US.UTF-8"};
    for (const char* locale : candidates) {
        if (locale == nullptr || *locale == '\0' || std::strcmp(locale, "C") == 0 ||
            std::strcmp(locale, "POSIX") == 0) {
            continue;
        }
        if (auto* table =
                xkb_compose_table_new_from_locale(context, locale, XKB_COMPOSE_COMPILE_NO_FLAGS)) {
            return table;
        }
    }
    return xkb_compose_table_new_from_locale(context, "en_US.UTF-8", XKB_COMPOSE_COMPILE_NO_FLAGS);
}

}  // namespace

struct X11TypingWatch::Parts {
    Display* control = nullptr;  // makes the record context and reads the keymap's names
    Display* data = nullptr;     // receives the recorded events
    XRecordContext context = 0;
    bool recording = false;
    // Starts true, so the first recorded key loads the layout; until then keymap and state are
    // null.
    bool keymapStale = true;
    xkb_context* xkb = nullptr;
    xkb_keymap* keymap = nullptr;
    xkb_state* state = nullptr;
    xkb_compose_table* composeTable = nullptr;
    xkb_compose_state* compose = nullptr;

    // The xkbcommon unref functions accept null, so this also cleans up after an open() that
    // failed halfway; XCloseDisplay() needs the checks.
    ~Parts() {
        xkb_compose_state_unref(compose);
        xkb_compose_table_unref(composeTable);
        xkb_state_unref(state);
        xkb_keymap_unref(keymap);
        xkb_context_unref(xkb);
        if (data != nullptr) {
            XCloseDisplay(data);
        }
        if (control != nullptr) {
            XCloseDisplay(control);
        }
    }

    // The server's layout, from the names it was set with (setxkbmap and the X server's own
    // configuration write them on the root window).
    void loadKeymap() {
        // Cleared before the attempt, so a layout that fails to load is not tried again at every
        // key, only after the next keymap change.
        keymapStale = false;
        xkb_rule_names names{};
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* value = nullptr;
        const Atom property = XInternAtom(control, "_XKB_RULES_NAMES", False);
        std::array<std::string, 5> fields;
        if (XGetWindowProperty(control, DefaultRootWindow(control), property, 0, 1024, False,
                               XA_STRING, &type, &format, &count, &after, &value) == Success &&
            value != nullptr && format == 8) {
            // The property is a run of strings, each ended by a zero byte. "evdev", "pc105",
            // "us,de", ",nodeadkeys" and "" fill rules, model, layout, variant and options; an
            // empty string still moves on to the next field.
            std::size_t field = 0;
            for (unsigned long i = 0; i < count && field < fields.size(); ++i) {
                if (value[i] == '\0') {
                    ++field;
                } else {
                    fields[field] += static_cast<char>(value[i]);
                }
            }
        }
        if (value != nullptr) {
            XFree(value);
        }
        // A null name lets xkbcommon use its default, so a missing property still gives a layout.
        // The pointers lead into `fields`, which must outlive the keymap call below.
        auto orNull = [](const std::string& text) { return text.empty() ? nullptr : text.c_str(); };
        names.rules = orNull(fields[0]);
        names.model = orNull(fields[1]);
        names.layout = orNull(fields[2]);
        names.variant = orNull(fields[3]);
        names.options = orNull(fields[4]);
        xkb_keymap* loaded = xkb_keymap_new_from_names(xkb, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
        if (loaded == nullptr) {
            return;  // the last layout stays
        }
        xkb_state_unref(state);
        xkb_keymap_unref(keymap);
        keymap = loaded;
        state = xkb_state_new(keymap);
        // A sequence begun on the old layout is dropped.
        if (compose != nullptr) {
            xkb_compose_state_reset(compose);
        }
    }
};

std::unique_ptr<X11TypingWatch> X11TypingWatch::open(std::string* error) {
    auto parts = std::make_unique<Parts>();
    parts->control = XOpenDisplay(nullptr);
    parts->data = XOpenDisplay(nullptr);
    int major = 0;
    int minor = 0;
    if (parts->control == nullptr || parts->data == nullptr) {
        *error = "the display cannot be opened";
        return nullptr;
    }
    if (!XRecordQueryVersion(parts->control, &major, &minor)) {
        *error = "the X server has no RECORD extension";
        return nullptr;
    }
    parts->xkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (parts->xkb == nullptr) {
        *error = "the keyboard layouts cannot be read";
        return nullptr;
    }
    parts->composeTable = composeTable(parts->xkb);
    // A missing compose table is no error: keyEvent() then takes each key's own character.
    if (parts->composeTable != nullptr) {
        parts->compose = xkb_compose_state_new(parts->composeTable, XKB_COMPOSE_STATE_NO_FLAGS);
    }
    return std::unique_ptr<X11TypingWatch>(new X11TypingWatch(std::move(parts)));
}

X11TypingWatch::X11TypingWatch(std::unique_ptr<Parts> parts) : m_parts(std::move(parts)) {}

// The recording ends while both connections are still open; m_parts closes them afterwards.
X11TypingWatch::~X11TypingWatch() {
    stop();
}

int X11TypingWatch::connectionFd() const {
    return ConnectionNumber(m_parts->data);
}

bool X11TypingWatch::start() {
    Parts& p = *m_parts;
    if (p.recording) {
        return true;
    }
    // The keys and buttons of every client, and two events the server delivers: a window that
    // gets the focus, and a change of the keymap.
    std::array<XRecordRange*, 2> ranges = {XRecordAllocRange(), XRecordAllocRange()};
    // The range covers KeyPress (2), KeyRelease (3) and ButtonPress (4); without the releases,
    // modifiers would stay held in the xkb state.
    ranges[0]->device_events.first = KeyPress;
    ranges[0]->device_events.last = ButtonPress;
    ranges[0]->delivered_events.first = FocusIn;
    ranges[0]->delivered_events.last = FocusIn;
    // A range is contiguous, so stretching the first from FocusIn (9) to MappingNotify (34) would
    // record everything between them too.
    ranges[1]->delivered_events.first = MappingNotify;
    ranges[1]->delivered_events.last = MappingNotify;
    XRecordClientSpec clients = XRecordAllClients;
    p.context = XRecordCreateContext(p.control, 0, &clients, 1, ranges.data(), ranges.size());
    for (XRecordRange* range : ranges) {
        XFree(range);
    }
    if (p.context == 0) {
        return false;
    }
    // The context must exist on the server before the other connection names it, and requests on
    // two connections have no order between them.
    XSync(p.control, False);
    auto intercept = [](XPointer self, XRecordInterceptData* data) {
        if (data->category == XRecordFromServer && data->data_len > 0) {
            reinterpret_cast<X11TypingWatch*>(self)->recorded(data->data);
        }
        XRecordFreeData(data);
    };
    if (!XRecordEnableContextAsync(p.data, p.context, intercept,
                                   reinterpret_cast<XPointer>(this))) {
        XRecordFreeContext(p.control, p.context);
        return false;
    }
    XFlush(p.data);
    p.recording = true;
    // Keymap changes went unseen while nothing was recorded, so the next key loads the layout
    // afresh.
    p.keymapStale = true;
    return true;
}

void X11TypingWatch::stop() {
    Parts& p = *m_parts;
    if (!p.recording) {
        return;
    }
    // Cleared first, so that recorded() ignores data still on its way.
    p.recording = false;
    XRecordDisableContext(p.control, p.context);
    XRecordFreeContext(p.control, p.context);
    XSync(p.control, False);
    // An old note could make a user's key pass for an echo after a quick restart.
    m_injected.clear();
    m_typed.clear();
}

bool X11TypingWatch::dispatchPendingEvents() {
    m_recordedAny = false;
    XRecordProcessReplies(m_parts->data);
    // Taken before the loop, which empties the queue and whose handlers may dispatch again and
    // reset m_recordedAny. Events that typed nothing count as handled too.
    const bool handled = m_recordedAny || !m_typed.empty();
    while (!m_typed.empty()) {
        const char32_t character = m_typed.front();
        // Removed before the handler runs, since a nested dispatch would otherwise deliver the
        // same entry again.
        m_typed.pop_front();
        if (character == 0 && onCaretMoved) {
            onCaretMoved();
        } else if (character != 0 && onCharacter) {
            onCharacter(character);
        }
    }
    return handled;
}

// The server sends what it has recorded when it next writes to its clients, not when the
// keyboard repeats a held key: a round trip makes it write.
void X11TypingWatch::receiveTypingSoFar() {
    if (!m_parts->recording) {
        return;
    }
    XSync(m_parts->control, False);
    dispatchPendingEvents();
}

// One note stands for one event: a press and its release need two, and keyEvent() takes one for
// each.
void X11TypingWatch::expectInjectedKey() {
    m_injected.push_back(std::chrono::steady_clock::now());
}

// Notes are matched by order and age, not by keycode. With notes at 0 and 1500 ms and a key at
// 1600 ms, the first has expired and the second is taken.
bool X11TypingWatch::takeInjected() {
    const auto now = std::chrono::steady_clock::now();
    while (!m_injected.empty() && now - m_injected.front() > kEchoLifetime) {
        m_injected.pop_front();
    }
    if (m_injected.empty()) {
        return false;
    }
    m_injected.pop_front();
    return true;
}

void X11TypingWatch::recorded(const unsigned char* data) {
    m_recordedAny = true;
    if (!m_parts->recording) {
        return;
    }
    const auto* wire = reinterpret_cast<const xEvent*>(data);
    // The top bit only marks events sent by a client with XSendEvent.
    switch (wire->u.u.type & 0x7F) {
        case KeyPress:
        case KeyRelease:
            keyEvent(wire->u.u.detail, (wire->u.u.type & 0x7F) == KeyPress);
            break;
        case ButtonPress:
            // Goes through the same queue as the characters, so a click keeps its place among
            // them.
            m_typed.push_back(0);
            break;
        case FocusIn:
            // The focus that a grab of the keyboard lends and gives back is no other window.
            if (wire->u.focus.mode == NotifyNormal) {
                m_typed.push_back(0);
            }
            break;
        case MappingNotify:
            // Only noted here: a change delivered to many clients is recorded many times, yet
            // costs one load at the next key.
            m_parts->keymapStale = true;
            break;
        default:
            break;
    }
}

void X11TypingWatch::keyEvent(unsigned keycode, bool press) {
    Parts& p = *m_parts;
    if (p.keymapStale) {
        p.loadKeymap();
    }
    if (p.state == nullptr) {
        return;
    }
    const bool injected = takeInjected();
    // The modifiers follow every key, the program's own too; only the user's keys type.
    const xkb_keysym_t sym = xkb_state_key_get_one_sym(p.state, keycode);
    const auto effective = static_cast<xkb_state_component>(XKB_STATE_MODS_EFFECTIVE);
    // The test is above 0 because an unknown modifier name gives -1. A chord keeps character 0 and
    // so ends up as a moved caret.
    const bool chord = xkb_state_mod_name_is_active(p.state, XKB_MOD_NAME_CTRL, effective) > 0 ||
                       xkb_state_mod_name_is_active(p.state, XKB_MOD_NAME_ALT, effective) > 0;
    char32_t character = 0;
    if (press && !injected && !chord && !isModifierKeysym(sym)) {
        character = xkb_state_key_get_utf32(p.state, keycode);
        // For a dead acute and then e, the first press gives COMPOSING and queues nothing, the
        // second gives COMPOSED and queues one U+00E9.
        if (p.compose != nullptr &&
            xkb_compose_state_feed(p.compose, sym) == XKB_COMPOSE_FEED_ACCEPTED) {
            switch (xkb_compose_state_get_status(p.compose)) {
                case XKB_COMPOSE_COMPOSING:
                    character = U'\uFFFF';  // a dead key waits for its letter
                    break;
                case XKB_COMPOSE_COMPOSED:
                    character = xkb_keysym_to_utf32(xkb_compose_state_get_one_sym(p.compose));
                    xkb_compose_state_reset(p.compose);
                    break;
                // The key fits no sequence: neither the dead key nor this one types, and the 0 is
                // reported as a moved caret.
                case XKB_COMPOSE_CANCELLED:
                    character = 0;
                    xkb_compose_state_reset(p.compose);
                    break;
                case XKB_COMPOSE_NOTHING:
                    break;
            }
        }
    }
    // Comes after the lookups, which need the modifiers as they were before this key, and before
    // the return, so that releases, modifiers and injected keys are followed as well.
    xkb_state_update_key(p.state, keycode, press ? XKB_KEY_DOWN : XKB_KEY_UP);
    if (!press || injected || isModifierKeysym(sym) || character == U'\uFFFF') {
        return;
    }
    // Return (0x0D), Tab (0x09), Escape (0x1B), Delete (0x7F) and keys without a character, such
    // as the arrows, become 0.
    const bool typesCharacter = (character >= 0x20 && character != 0x7F) || character == kBackSpace;
    m_typed.push_back(typesCharacter ? character : 0);
}

}  // namespace keyloom::x11
