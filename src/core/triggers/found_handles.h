#pragma once
// The FoundHandle value of a slot: the windows its trigger has run for, as signed 32-bit
// decimal handles joined by ",", oldest first. A value read back holds at most 1023
// characters, so the value keeps the newest handles that fit; each running copy keeps every
// handle it has recorded or seen in memory as well (see WindowTrigger).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace keyloom {

// A window handle as the list writes it.
std::int32_t foundHandleOf(platform::WindowId window);

// The elements of a value; elements that are not decimal integers are passed over.
std::vector<std::int32_t> parseFoundHandles(std::string_view value);
bool foundHandlesContain(std::string_view value, platform::WindowId window);

// `value` with the window appended; the oldest elements are dropped while the result would be
// longer than a value can be read back.
std::string appendFoundHandle(std::string_view value, platform::WindowId window);

// `value` without the window's elements, the others as they were.
std::string removeFoundHandle(std::string_view value, platform::WindowId window);

}  // namespace keyloom
