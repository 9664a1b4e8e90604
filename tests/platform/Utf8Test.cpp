#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Utf8.h"

// Malformed input is where the message forms and the counts could go wrong: every case here is a
// byte sequence that a lenient decoder would pass through.
TEST(Utf8, MalformedSequencesAreEscapedAndNotCounted) {
    struct Case {
        const char* raw;
        const char* quoted;  // Printable with quotes escaped, no limit
        int count;  // CountPrintable
    };
    const Case cases[] = {
        {"abc", "abc", 3},
        {"\xe5\x86\x92\xe9\x99\xba", "\xe5\x86\x92\xe9\x99\xba", 2},
        {"a\"b\\c", "a\\\"b\\\\c", 5},
        {"\xc0\xaf", "\\xc0\\xaf", -1},  // overlong '/'
        {"\xe0\x80\xaf", "\\xe0\\x80\\xaf", -1},  // overlong, three bytes
        {"\xed\xa0\x80", "\\xed\\xa0\\x80", -1},  // surrogate
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80", -1},  // past U+10FFFF
        {"x\xe5\x86", "x\\xe5\\x86", -1},  // cut short
        {"a\tb\x7f", "a\\x09b\\x7f", -1},  // control characters
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8::Printable(c.raw, utf8::kNoLimit, utf8::kNoLimit, true), c.quoted) << c.quoted;
        EXPECT_EQ(utf8::CountPrintable(c.raw), c.count) << c.quoted;
    }
}

TEST(Utf8, PrintableCutsAtTheByteOrCharacterLimitOnACharacterBoundary) {
    const std::string jp = "\xe5\x86\x92\xe9\x99\xba\xe8\x80\x85";  // three characters, nine bytes
    EXPECT_EQ(utf8::Printable(jp, 4, utf8::kNoLimit, false), "\xe5\x86\x92\xe9\x99\xba...");
    EXPECT_EQ(utf8::Printable(jp, utf8::kNoLimit, 2, false), "\xe5\x86\x92\xe9\x99\xba...");
    EXPECT_EQ(utf8::Printable(jp, utf8::kNoLimit, 3, false), jp);
    // An escaped byte is one character of the excerpt, and quotes stay as they are without escaping.
    EXPECT_EQ(utf8::Printable("\xff\"ab", utf8::kNoLimit, 2, false), "\\xff\"...");
}

TEST(Utf8, NextReadsAMalformedByteAsOneReplacementCharacter) {
    const std::string s = "a\xc0\xaf\xe9\x99\xba";
    size_t i = 0;
    std::vector<uint32_t> cps;
    while (i < s.size()) cps.push_back(utf8::Next(s, i));
    EXPECT_EQ(cps, (std::vector<uint32_t>{'a', 0xFFFD, 0xFFFD, 0x967A}));
}
