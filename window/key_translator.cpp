#include "window/key_translator.h"

#include <array>

#include "screen/cp437.h"

namespace scrivo::window {

namespace {

// The digit of each keypad key, by scan code 0x47-0x53; -1 for the grey keys and Del.
constexpr std::array<int, 13> keypad_digit = {
    7, 8, 9, -1,  // 0x47 Home, 0x48 Up, 0x49 PgUp, 0x4A grey minus
    4, 5, 6, -1,  // 0x4B Left, 0x4C centre, 0x4D Right, 0x4E grey plus
    1, 2, 3,      // 0x4F End, 0x50 Down, 0x51 PgDn
    0, -1,        // 0x52 Ins, 0x53 Del
};

int digit_of(PcKey key) {
    if (key.extended || key.scan < 0x47 || key.scan > 0x53) return -1;
    return keypad_digit[key.scan - 0x47];
}

// Decodes one UTF-8 sequence from the front of `s`; a malformed byte gives U+FFFD.
char32_t next_code_point(std::string_view& s) {
    const auto b0 = static_cast<unsigned char>(s[0]);
    const int length = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || std::size_t(length) > s.size()) {
        s.remove_prefix(1);
        return 0xFFFD;
    }
    char32_t c = length == 1 ? b0 : b0 & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(s[k]);
        if ((b & 0xC0) != 0x80) {
            s.remove_prefix(1);
            return 0xFFFD;
        }
        c = c << 6 | (b & 0x3F);
    }
    s.remove_prefix(length);
    return c;
}

}  // namespace

std::optional<std::uint8_t> cp437_of(char32_t c) {
    if (c >= 0x20 && c <= 0x7E) return static_cast<std::uint8_t>(c);
    for (int b = 0x80; b <= 0xFF; ++b) {
        if (cp437_to_unicode[b] == c) return static_cast<std::uint8_t>(b);
    }
    return std::nullopt;
}

void KeyTranslator::deliver(KeyPress press) { queue.push_back({press, shift_}); }

void KeyTranslator::key_down(PcKey key, KeyModifiers modifiers) {
    shift_ = {modifiers.shift, modifiers.num_lock};
    next_text_ = NextText::already_delivered;
    if (modifiers.alt && key.role == KeyRole::keypad_digit) {
        if (const int digit = digit_of(key); digit >= 0) {
            composed_ = (composed_.value_or(0) * 10 + unsigned(digit)) % 256;  // the code modulo 256
            return;
        }
    }
    composed_.reset();  // any other key ends a composition unfinished
    if (key.role == KeyRole::types && !modifiers.ctrl && !modifiers.alt) {
        next_text_ = NextText::typed_key;
        text_scan_ = key.scan;
        return;
    }
    if (const auto press = bios_(key.scan, key.extended, modifiers)) deliver(*press);
}

void KeyTranslator::alt_released() {
    if (composed_) deliver({static_cast<std::uint8_t>(*composed_), 0x00});
    composed_.reset();
}

void KeyTranslator::text_input(std::string_view utf8) {
    // The text of a key whose pair the BIOS step gave (a keypad digit, say) is not typed twice.
    if (next_text_ == NextText::already_delivered) return;
    const std::uint8_t scan = next_text_ == NextText::typed_key ? text_scan_ : NO_KEY_TEXT_SCAN;
    while (!utf8.empty()) {
        if (const auto byte = cp437_of(next_code_point(utf8))) deliver({*byte, scan});
    }
}

}  // namespace scrivo::window
