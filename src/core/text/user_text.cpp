#include "core/text/user_text.h"

namespace {

UserText::Translator installedTranslator = nullptr;

}  // namespace

void UserText::installTranslator(Translator translator) {
    installedTranslator = translator;
}

std::string UserText::tr(const char* english) {
    return installedTranslator != nullptr ? installedTranslator(english) : std::string(english);
}

std::string UserText::tr(const char* english, std::initializer_list<std::string_view> values) {
    return withValues(tr(english), values);
}

std::string UserText::withValues(std::string_view pattern,
                                 std::initializer_list<std::string_view> values) {
    std::string text;
    text.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char digit = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        const std::size_t index = static_cast<std::size_t>(digit - '1');
        if (pattern[i] == '%' && digit >= '1' && digit <= '9' && index < values.size()) {
            text += values.begin()[index];
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}
