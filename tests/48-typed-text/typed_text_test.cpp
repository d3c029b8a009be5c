// A character typed as text gives the same key press in every back end: the
// terminal (UTF-8 from the terminal), the window (text from an input method,
// or from a key the PC lacks) and the page (a key event with no PC key, as a
// phone's keyboard sends).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "keyboard/key_translator.h"
#include "screen/cp437.h"
#include "terminal/key_decoder.h"
#include "web/browser_keys.h"

namespace scrivo {
namespace {

std::optional<KeyPress> only_press(KeyTranslator& keys) {
    if (!keys.peek()) return std::nullopt;
    const KeyPress press = keys.take();
    if (keys.peek()) return std::nullopt;  // more than one
    return press;
}

std::optional<KeyPress> in_terminal(const std::string& utf8) {
    term::KeyDecoder decoder;
    decoder.push(utf8);
    if (!decoder.has_key()) return std::nullopt;
    const KeyPress press = decoder.take().press;
    if (decoder.has_key()) return std::nullopt;
    return press;
}

std::optional<KeyPress> in_window(const std::string& utf8) {
    KeyTranslator keys;
    keys.text_input(utf8);
    return only_press(keys);
}

std::optional<KeyPress> in_window_from_a_key_the_pc_lacks(const std::string& utf8) {
    KeyTranslator keys;
    keys.other_key_down({});
    keys.text_input(utf8);
    return only_press(keys);
}

std::optional<KeyPress> in_page(const std::string& utf8) {
    KeyTranslator keys;
    web::key_down(keys, "", utf8, {});
    return only_press(keys);
}

TEST(TypedText, EveryCharacterOfCodePage437GivesTheSameKeyPressInEveryBackEnd) {
    for (int byte = 0x01; byte <= 0xFF; ++byte) {
        std::string utf8;
        append_cp437_utf8(utf8, static_cast<std::uint8_t>(byte));
        SCOPED_TRACE(::testing::Message() << "byte 0x" << std::hex << byte << " " << utf8);
        const std::optional<KeyPress> terminal = in_terminal(utf8);
        ASSERT_TRUE(terminal);
        EXPECT_EQ(terminal->character, byte);
        // The pictures of control bytes stay text: scan 0, never the key the byte is.
        if (byte < 0x20 || byte == 0x7F) {
            EXPECT_EQ(terminal->scan, 0x00);
        }
        EXPECT_EQ(in_window(utf8), terminal);
        EXPECT_EQ(in_window_from_a_key_the_pc_lacks(utf8), terminal);
        EXPECT_EQ(in_page(utf8), terminal);
    }
}

TEST(TypedText, AlternatePicturesAndTheBlankOfNulTypeTheirBytes) {
    struct Case {
        const char* what;
        const char* utf8;
        KeyPress expected;
    };
    const Case cases[] = {
        {"beta, for sharp s", "\xCE\xB2", {0xE1, NATIONAL_KEY_SCAN}},
        {"a right-pointing triangle", "\xE2\x96\xB6", {0x10, 0x00}},
        {"a left-pointing triangle", "\xE2\x97\x80", {0x11, 0x00}},
        {"the blank", " ", {0x20, 0x39}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(in_terminal(c.utf8), c.expected);
        EXPECT_EQ(in_window(c.utf8), c.expected);
        EXPECT_EQ(in_page(c.utf8), c.expected);
    }
}

}  // namespace
}  // namespace scrivo
