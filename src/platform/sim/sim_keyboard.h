#pragma once
// A simulated US keyboard (the character, virtual-key and scan-code tables of the US layout)
// that records the key events injected into it and turns them back into the text a focused
// window would receive.
//
// Typed text notation:
//   - a key with at most Shift held gives its character on the US layout ("a", "A", "!");
//     Enter gives "\n", Tab "\t"; a vk::kPacket event gives the character it carries;
//   - any other key with at most Shift held gives its name in braces: "{ESC}", "{F5}", "{UP}",
//     "{BKSP}"; with Shift: "<~{UP}>";
//   - a key pressed while Ctrl or Alt is held is a chord "<" held modifiers key ">": the
//     modifiers as "^" Ctrl, "@" Alt, "~" Shift in that order, the key as its unshifted
//     character in capitals or its braced name: "<^A>", "<@F>", "<^~{ESC}>", "<@~X>";
//     except that Ctrl+Alt with a key that types a character through AltGr (mapCharacter with
//     shift state Ctrl+Alt) gives that character;
//   - a modifier key pressed and released with no other key in between: "{CTRL}", "{ALT}",
//     "{SHIFT}".

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace keyloom::sim {

class SimKeyboard final : public platform::KeyboardLayout, public platform::KeyInjector {
public:
    SimKeyboard();

    std::optional<platform::KeyStroke> keyForCharacter(char32_t ch) const override;
    std::uint16_t scanCode(std::uint8_t virtualKey) const override;
    std::string keyName(std::uint16_t scanCode) const override;

    void injectKey(const platform::KeyEvent& event) override;
    bool isKeyDown(std::uint8_t virtualKey) const override;
    void typingFinished() override { ++typingRuns; }

    // Makes `ch` a key of this layout, e.g. a character reached through AltGr.
    void mapCharacter(char32_t ch, platform::KeyStroke stroke);
    // The physical state that isKeyDown reports.
    void setPhysicalKeyDown(std::uint8_t virtualKey, bool down);
    // Called when setPhysicalKeyDown lets a key go.
    std::function<void()> onPhysicalKeyUp;

    // Keys that injected events left pressed (should be none after any typing).
    std::vector<std::uint8_t> keysLeftDown() const;
    // The typed text (UTF-8), in the notation above.
    const std::string& typedText() const { return m_typed; }
    void clear();

    std::vector<platform::KeyEvent> events;
    int typingRuns = 0;  // calls of typingFinished

private:
    void typeKey(const platform::KeyEvent& event);
    std::string keyLabel(std::uint8_t virtualKey, bool forChord) const;

    std::map<char32_t, platform::KeyStroke> m_characters;
    std::map<std::uint8_t, std::uint16_t> m_scanCodes;
    std::set<std::uint8_t> m_injectedDown;
    std::set<std::uint8_t> m_physicalDown;
    bool m_keySinceModifier = false;
    std::string m_typed;
};

}  // namespace keyloom::sim
