// Typed text in UTF-8, read strictly a byte at a time.
#include "keyboard/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scrivo {
namespace {

std::vector<char32_t> characters_of(std::string_view text) {
    std::vector<char32_t> out;
    // The callback runs once for each well-formed character, before the call returns, so it can
    // fill the local list by reference.
    for_each_character(text, [&](char32_t c) { out.push_back(c); });
    return out;
}

TEST(Utf8, CharactersAreReadWholeAndMalformedBytesDropped) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<char32_t> expected;
    };
    // C3 A9 is read as 3 * 64 + 41 = 0xE9. A malformed sequence yields nothing, not even a
    // replacement character, and reading resumes at the next usable byte. The literal "\xE2\x98"
    // stands apart from "a" because a hex escape would otherwise take the a as another digit.
    const Case cases[] = {
        {"ASCII", "ab", {'a', 'b'}},
        {"two, three and four bytes", "\xC3\xA9\xE2\x98\xBA\xF0\x9F\x98\x80", {0xE9, 0x263A, 0x1F600}},
        {"an overlong slash", "\xC0\xAF/", {'/'}},
        {"an overlong three-byte form", "\xE0\x80\xAF", {}},
        {"a surrogate", "\xED\xA0\x80x", {'x'}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {}},
        {"a character broken off keeps the byte that broke it",
         "\xE2\x98"
         "a",
         {'a'}},
        {"a lone continuation byte", "\x80z", {'z'}},
        {"cut off at the end", "a\xE2\x98", {'a'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(characters_of(c.bytes), c.expected);
    }
}

TEST(Utf8, OnlyCharacterTakesOneCharacterAndNothingElse) {
    EXPECT_EQ(only_character("\xC3\xA9"), char32_t{0xE9});
    EXPECT_EQ(only_character("a"), char32_t{'a'});
    EXPECT_FALSE(only_character(""));
    EXPECT_FALSE(only_character("Enter"));
    EXPECT_FALSE(only_character("\xC3"));
    // The stray byte counts against the text here, although for_each_character would merely drop
    // it.
    EXPECT_FALSE(only_character("\xC3\xA9\x80"));
}

}  // namespace
}  // namespace scrivo
