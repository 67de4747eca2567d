#pragma once
// Texts a person reads are written in English and pass through UserText: tr() gives a text in
// the user's language, noop() marks one that is translated later, where it is shown (the
// constants and tables). The translation tools find both, in the context "UserText";
// the program installs the translator of the user's language at start, and without one every
// text stays English. The class stands outside the namespace so that the translation tools give
// every use the same context, however they resolve the name.

#include <initializer_list>
#include <string>
#include <string_view>

class UserText {
public:
    // The context of these texts in the translation files.
    static constexpr const char* kContext = "UserText";

    using Translator = std::string (*)(const char* english);
    static void installTranslator(Translator translator);

    static std::string tr(const char* english);
    // The translated pattern with %1, %2 ... replaced by the values in order, so that a text
    // made of parts translates as a whole.
    static std::string tr(const char* english, std::initializer_list<std::string_view> values);

    static constexpr const char* noop(const char* english) { return english; }

    static std::string withValues(std::string_view pattern,
                                  std::initializer_list<std::string_view> values);
};
