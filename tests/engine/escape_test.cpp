// Outside text made safe to print: quoted text is escaped and cut, every warning line is valid
// UTF-8 with no control bytes, whatever it quotes.
#include "engine/escape.h"
#include "engine/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(EscapeTest, WellFormedUtf8IsToldFromEveryKindOfBrokenSequence) {
    struct Case {
        std::string bytes;
        std::size_t length;
    };
    const Case cases[] = {
        {"a", 1},
        {"\xc3\xa9", 2},         // é
        {"\xe2\x82\xac", 3},     // €
        {"\xf0\x9f\x98\x80", 4}, // an emoji
        {"\xf4\x8f\xbf\xbf", 4}, // U+10FFFF
        {"\xc3", 0},             // cut short
        {"\xe9", 0},             // Latin-1
        {"\x80", 0},             // a continuation alone
        {"\xc0\xaf", 0},         // overlong
        {"\xe0\x80\xaf", 0},     // overlong
        {"\xed\xa0\x80", 0},     // a surrogate
        {"\xf4\x90\x80\x80", 0}, // past U+10FFFF
        {"\xff", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        EXPECT_EQ(engine::Utf8SequenceLength(c.bytes), c.length);
    }
}

TEST(EscapeTest, AWarningIsOneLineOfValidUtf8WithNoControlBytes) {
    std::vector<std::string> lines;
    engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    const std::string quoted = "caf\xc3\xa9 \x1b[2J\nnext\xe9 \\ ok";
    engine::logWarning("saved game: \"%s\" and \"%s\"", quoted.c_str(), "\x7f\xed\xa0\x80");
    engine::setLogSink({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "saved game: \"caf\xc3\xa9 \\x1b[2J\\x0anext\\xe9 \\ ok\" and \"\\x7f\\xed\\xa0\\x80\"");
}

TEST(EscapeTest, QuotedTextIsEscapedAndCut) {
    EXPECT_EQ(engine::EscapeText(std::string("a\0b\\c\xc3\xa9", 7)), "a\\x00b\\x5cc\\xc3\\xa9");
    EXPECT_EQ(engine::EscapeText(std::string(100, 'x'), 4), "xxxx... (100 bytes)");
}

} // namespace
