// Player names go to the score files in the Traditional Chinese code page.
#include "platform/ansi.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace vorla::platform {
namespace {

struct AnsiCase {
    const char* label;
    std::string utf8;
    std::string ansi;  // the bytes in the code page
};

void PrintTo(const AnsiCase& c, std::ostream* os) { *os << c.label; }

class AnsiText : public ::testing::TestWithParam<AnsiCase> {};

TEST_P(AnsiText, ConvertsAndCountsBytes) {
    const AnsiCase& c = GetParam();
    EXPECT_EQ(ToAnsi(c.utf8), c.ansi);
    EXPECT_EQ(AnsiLen(c.utf8), static_cast<int>(c.ansi.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Names, AnsiText,
    ::testing::Values(
        AnsiCase{"empty", "", ""},
        AnsiCase{"ascii", "Player", "Player"},
        AnsiCase{"three_chinese", "王小明", "\xA4\xFD\xA4\x70\xA9\xFA"},
        AnsiCase{"four_chinese", "王小明明", "\xA4\xFD\xA4\x70\xA9\xFA\xA9\xFA"},
        AnsiCase{"mixed", "A王1", "A\xA4\xFD" "1"},
        AnsiCase{"full_width_punctuation", "！", "\xA1\x49"},
        // In the code page's extension rows beyond plain Big5.
        AnsiCase{"extension_row", "碁", "\xF9\xD6"},
        AnsiCase{"emoji_alone", "😀", "?"},
        AnsiCase{"emoji_between", "王😀明", "\xA4\xFD?\xA9\xFA"},
        AnsiCase{"simplified_only", "们", "?"},
        AnsiCase{"two_missing_in_a_row", "😀😀A", "??A"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(AnsiText, RoundTripsNames) {
    for (const std::string name : {"Player", "王小明", "A王1 b", "闖關模式：", "碁"}) {
        EXPECT_EQ(FromAnsi(ToAnsi(name)), name) << name;
    }
}

TEST(AnsiText, BrokenUtf8BecomesQuestionMarksAndGoesOn) {
    struct Case {
        std::string utf8;
        std::string ansi;
    };
    const Case cases[] = {
        {"A\xFF" "B", "A?B"},                  // a byte that never starts UTF-8
        {"A\x80" "B", "A?B"},                  // a stray continuation byte
        {"A\xE4" "B", "A?B"},                  // a lead byte without its tail
        {"A\xE7\x8E", "A?"},                   // cut off at the end
        {"\xC0\x80" "B", "?B"},                // an over-long encoding of NUL
        {"\xED\xA0\x80" "B", "?B"},            // a surrogate half
        {"\xE7\x8E\x8B\xE4" "B", "\xA4\xFD?B"},  // a good character, then a broken one
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToAnsi(c.utf8), c.ansi);
        EXPECT_EQ(AnsiLen(c.utf8), static_cast<int>(c.ansi.size()));
    }
}

TEST(AnsiText, BrokenAnsiBecomesQuestionMarksAndGoesOn) {
    struct Case {
        std::string ansi;
        std::string utf8;
    };
    const Case cases[] = {
        {"Player  ", "Player  "},
        {"\xA4\xFD\xA4\x70\xA9\xFA  ", "王小明  "},
        {"AB\xA4", "AB?"},              // a lead byte cut off at the end
        {"\xA4 B", "? B"},              // a lead byte before a byte that cannot follow it
        {"\xA4\xFD\xFF" "A", "王?A"},   // a byte that is no character at all
        {"\xFF", "?"},
    };
    for (const Case& c : cases) EXPECT_EQ(FromAnsi(c.ansi), c.utf8);
}

}  // namespace
}  // namespace vorla::platform
