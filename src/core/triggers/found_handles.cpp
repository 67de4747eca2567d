#include "core/triggers/found_handles.h"

#include <charconv>

#include "core/catalogue/profile_document.h"

namespace keyloom {

std::int32_t foundHandleOf(platform::WindowId window) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(window));
}

std::vector<std::int32_t> parseFoundHandles(std::string_view value) {
    std::vector<std::int32_t> handles;
    while (!value.empty()) {
        const auto comma = value.find(',');
        const std::string_view element = value.substr(0, comma);
        std::int32_t handle = 0;
        const auto [end, error] =
            std::from_chars(element.data(), element.data() + element.size(), handle);
        if (error == std::errc{} && end == element.data() + element.size()) {
            handles.push_back(handle);
        }
        if (comma == std::string_view::npos) {
            break;
        }
        value.remove_prefix(comma + 1);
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
    while (result.size() > ProfileDocument::kMaxValueChars) {
        const auto comma = result.find(',');
        result.erase(0, comma == std::string::npos ? result.size() : comma + 1);
    }
    return result;
}

}  // namespace keyloom
