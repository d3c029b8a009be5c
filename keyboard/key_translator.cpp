#include "keyboard/key_translator.h"

#include "screen/cp437.h"

namespace scrivo {

namespace {

// The digit a keypad key types with Num Lock on (its Shift column in the
// keyboard table), or -1 for the keypad's point.
int digit_of(const PcKeyRow& row) {
    const std::uint8_t c = row.shift.character;
    return c >= '0' && c <= '9' ? c - '0' : -1;
}

// Decodes one UTF-8 sequence from the front of `s`; a malformed byte gives U+FFFD.
char32_t next_code_point(std::string_view& s) {
    const auto b0 = static_cast<unsigned char>(s[0]);
    const int length = b0 < 0x80           ? 1
                       : (b0 >> 5) == 0x6  ? 2
                       : (b0 >> 4) == 0xE  ? 3
                       : (b0 >> 3) == 0x1E ? 4
                                           : 0;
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

void KeyTranslator::key_down(PcKey key, PcModifiers modifiers) {
    shift_ = {modifiers.shift, modifiers.num_lock};
    next_text_ = NextText::already_delivered;
    const PcKeyRow* row = find_pc_key(key.scan, key.extended);
    if (row == nullptr) return;
    if (modifiers.alt && row->group == KeyGroup::keypad) {
        if (const int digit = digit_of(*row); digit >= 0) {
            composed_ = (composed_.value_or(0) * 10 + unsigned(digit)) % 256;
            return;
        }
    }
    composed_.reset();  // any other key abandons an unfinished code
    const bool types = row->group == KeyGroup::letter || row->group == KeyGroup::typing;
    if (types && !modifiers.ctrl && !modifiers.alt) {
        next_text_ = NextText::typed_key;
        text_scan_ = key.scan;
        return;
    }
    if (const auto press = bios_key_press(key.scan, key.extended, modifiers)) deliver(*press);
}

void KeyTranslator::alt_released() {
    if (composed_) deliver({static_cast<std::uint8_t>(*composed_), 0x00});
    composed_.reset();
}

void KeyTranslator::text_input(std::string_view utf8) {
    // The text of a key whose pair the BIOS step gave (a keypad digit, say) is not typed twice.
    // Text from no key (an input method) takes the key that national layouts type their own characters with.
    const ScanCode scan = next_text_ == NextText::typed_key ? text_scan_ : NATIONAL_KEY_SCAN;
    const bool delivered = next_text_ == NextText::already_delivered;
    // The key's text comes once; text after it, with no key of its own, is an input method's.
    next_text_ = NextText::no_key;
    if (delivered) return;
    while (!utf8.empty()) {
        if (const auto byte = cp437_of(next_code_point(utf8))) deliver({*byte, scan});
    }
}

}  // namespace scrivo
