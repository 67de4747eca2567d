/*
 * Treats one comma-joined text as a list of window handles. Reading splits it into elements, turns
 * each into a signed 32-bit number and compares it with the window narrowed the same way.
 * Appending and removing build a new text and leave `value` as it was, so a change lasts only if
 * the caller stores the result.
 */
#include "core/triggers/found_handles.h"

#include <charconv>
#include <optional>

#include "core/catalogue/profile_document.h"

namespace keyloom {

std::int32_t foundHandleOf(platform::WindowId window) {
    // Keeps the low 32 bits and reads them as signed: window 0x80000001 is listed as -2147483647.
    // Searching and removing must narrow the same way to find it again.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(window));
}

namespace {

std::vector<std::string_view> elementsOf(std::string_view value) {
    std::vector<std::string_view> elements;
    // The elements are views into the caller's text and must not outlive it. "1,,2" gives an empty
    // middle element, but "1," gives just "1", because nothing is left after the comma.
    while (!value.empty()) {
        const auto comma = value.find(',');
        elements.push_back(value.substr(0, comma));
        if (comma == std::string_view::npos) {
            break;
        }
        value.remove_prefix(comma + 1);
    }
    return elements;
}

std::optional<std::int32_t> handleIn(std::string_view element) {
    std::int32_t handle = 0;
    const auto [end, error] =
        std::from_chars(element.data(), element.data() + element.size(), handle);
    // The number must fill the whole element and fit 32 bits, so "12a", " 12" and "+12" are all
    // refused.
    if (error != std::errc{} || end != element.data() + element.size()) {
        return std::nullopt;
    }
    return handle;
}

}  // namespace

std::vector<std::int32_t> parseFoundHandles(std::string_view value) {
    std::vector<std::int32_t> handles;
    for (const auto element : elementsOf(value)) {
        if (const auto handle = handleIn(element)) {
            handles.push_back(*handle);
        }
    }
    return handles;
}

bool foundHandlesContain(std::string_view value, platform::WindowId window) {
    const std::int32_t wanted = foundHandleOf(window);
    for (const auto handle : parseFoundHandles(value)) {
        if (handle == wanted) {
            return true;
        }
    }
    return false;
}

std::string appendFoundHandle(std::string_view value, platform::WindowId window) {
    std::string result(value);
    if (!result.empty()) {
        result += ',';
    }
    result += std::to_string(foundHandleOf(window));
    // Each turn cuts the first element together with its comma, so no leading comma remains. If a
    // single element were still too long, everything would go and the result be empty.
    while (result.size() > ProfileDocument::kMaxValueChars) {
        const auto comma = result.find(',');
        result.erase(0, comma == std::string::npos ? result.size() : comma + 1);
    }
    return result;
}

std::string removeFoundHandle(std::string_view value, platform::WindowId window) {
    const std::int32_t gone = foundHandleOf(window);
    std::string result;
    for (const auto element : elementsOf(value)) {
        // An element that is no number never equals the handle and is kept, while empty ones are
        // dropped: "5,,x,7" without 7 becomes "5,x".
        if (element.empty() || handleIn(element) == gone) {
            continue;
        }
        if (!result.empty()) {
            result += ',';
        }
        result += element;
    }
    return result;
}

}  // namespace keyloom
