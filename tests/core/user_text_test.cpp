// Texts of the core in the user's language: the translation comes first and the values are put
// into its placeholders after, so a text made of parts is translated whole.

#include "core/text/user_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(UserTextTest, ValuesGoIntoTheirPlaceholdersOnce) {
    struct Case {
        const char* pattern;
        std::initializer_list<std::string_view> values;
        const char* text;
    };
    const Case cases[] = {
        {"Cannot open file %1", {"/tmp/a.key"}, "Cannot open file /tmp/a.key"},
        {"%2 before %1", {"one", "two"}, "two before one"},
        // A value is never read for placeholders of its own.
        {"Unable to write to %1",
         {"/tmp/%2%1/macros.ini"},
         "Unable to write to /tmp/%2%1/macros.ini"},
        // Signs that name no given value stay as they are.
        {"100% of %1, %0 and %3", {"x"}, "100% of x, %0 and %3"},
        {"ends with %", {"x"}, "ends with %"},
        {"No values", {}, "No values"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UserText::withValues(c.pattern, c.values), c.text) << c.pattern;
    }
}

TEST(UserTextTest, TheInstalledTranslatorTranslatesThePatternBeforeTheValuesGoIn) {
    EXPECT_EQ(UserText::tr("Cannot open file %1", {"x%1"}), "Cannot open file x%1");
    UserText::installTranslator([](const char* english) {
        return std::string(english) == "Cannot open file %1"
                   ? std::string("Die Datei %1 kann nicht geöffnet werden")
                   : std::string(english);
    });
    EXPECT_EQ(UserText::tr("Cannot open file %1", {"x%1"}),
              "Die Datei x%1 kann nicht geöffnet werden");
    EXPECT_EQ(UserText::tr("Invalid token"), "Invalid token");
    UserText::installTranslator(nullptr);
    EXPECT_EQ(UserText::tr("Cannot open file %1", {"a"}), "Cannot open file a");
}

}  // namespace
