#pragma once
// The Windows virtual-key codes and characters of X keysyms and keycodes: the fixed tables the
// keyboard layout is built from.

#include <X11/X.h>

#include <cstdint>

namespace keyloom::x11 {

// The virtual key of a key that types no character (Return, arrows, F-keys, modifiers, keypad),
// 0 for any other keysym.
std::uint8_t virtualKeyOfKeysym(KeySym keysym);
// Whether `keysym` is the left variant of a modifier, the one injected for Shift, Ctrl and Alt.
bool isLeftModifier(KeySym keysym);
// The virtual key of a character key by the character: letters and digits by themselves, the
// punctuation of a US keyboard's unshifted keys by the US key that types it; 0 otherwise.
std::uint8_t virtualKeyOfCharacter(char32_t ch);
// The virtual key of the key at this (evdev) keycode's place on a US keyboard, 0 for none.
std::uint8_t usVirtualKeyAtKeycode(unsigned keycode);
// Punctuation virtual keys a layout may give to keys that no other rule names.
std::uint8_t spareOemVirtualKey(unsigned index);

// The character a keysym types (0 for none), and the keysym that types a character.
char32_t characterOfKeysym(KeySym keysym);
KeySym keysymOfCharacter(char32_t ch);

}  // namespace keyloom::x11
