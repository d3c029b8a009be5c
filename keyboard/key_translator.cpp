#include "keyboard/key_translator.h"

#include "keyboard/typed_text.h"
#include "keyboard/utf8.h"

namespace scrivo {

namespace {

// The digit a keypad key types with Num Lock on (its Shift column in the
// keyboard table), or -1 for the keypad's point.
int digit_of(const PcKeyRow& row) {
    const std::uint8_t c = row.shift.character;
    return c >= '0' && c <= '9' ? c - '0' : -1;
}

}  // namespace

void KeyTranslator::deliver(KeyPress press) { queue_.push_back({press, shift_, std::nullopt}); }

void KeyTranslator::pointer_pressed(int row, int column, int clicks) {
    clicks_.press(row, column, clicks, [this](PointerEvent event) { deliver(event); });
}

void KeyTranslator::pointer_released(int row, int column) {
    clicks_.release(row, column, [this](PointerEvent event) { deliver(event); });
}

void KeyTranslator::wheel(int row, int column, PointerAction notch) {
    clicks_.wheel(row, column, notch, [this](PointerEvent event) { deliver(event); });
}

void KeyTranslator::key_down(PcKey key, PcModifiers modifiers) {
    shift_ = {modifiers.shift, modifiers.num_lock};
    next_text_ = NextText::already_delivered;
    const PcKeyRow* row = find_pc_key(key);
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
    // Function keys, the cursor block, Esc, Backspace, Tab and Enter type no text: text after them
    // comes from no key (an input method, xdotool's typing).
    if (row->group == KeyGroup::function || row->group == KeyGroup::control) next_text_ = NextText::no_key;
    if (const auto press = bios_key_press(key, modifiers)) deliver(*press);
}

void KeyTranslator::alt_released() {
    if (composed_) deliver({static_cast<std::uint8_t>(*composed_), 0x00});
    composed_.reset();
}

void KeyTranslator::text_input(std::string_view utf8) {
    // The text of a key whose pair the BIOS step gave (a keypad digit, say) is not typed twice.
    const NextText from = next_text_;
    // The key's text comes once; text after it, with no key of its own, is an input method's.
    next_text_ = NextText::no_key;
    if (from == NextText::already_delivered) return;
    for_each_character(utf8, [&](char32_t c) {
        const std::optional<KeyPress> press = text_key_press(c);
        if (!press) return;  // not in code page 437
        // A key of the main block gives its own scan code, as a PC with that layout does.
        const bool own_key = from == NextText::typed_key && !is_control_picture(press->character);
        deliver(own_key ? KeyPress{press->character, text_scan_} : *press);
    });
}

}  // namespace scrivo
