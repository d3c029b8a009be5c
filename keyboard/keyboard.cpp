/*
 * Reads the input queue from its head and turns key presses into key codes. Presses without a code
 * are discarded first; then a key or pointer event is returned, or the display is flushed and the
 * wait begins. get_key loops over get_input, discarding pointer events.
 */
#include "keyboard/keyboard.h"

#include "keyboard/key_tables.h"

namespace scrivo {

namespace {

KeyCode extended_code(std::uint8_t scan) {
    // No PC key press has a larger extended code; one that does is dropped.
    return scan < std::size(extended_key_map) ? extended_key_map[scan] : KEY_NONE;
}

}  // namespace

Key translate_key(KeyPress press, ShiftState shift) {
    const std::uint8_t c = press.character;
    const std::uint8_t s = press.scan;
    if (c == 0x00) return {extended_code(s), KeyClass::ordinary};
    if (s == 0x00) {
        // A character composed with Alt on the numeric keypad.
        return {c, is_printable(c) ? KeyClass::ordinary : KeyClass::special};
    }
    for (const KeyCombo& combo : key_combo_map) {
        // The end mark's scan equals ANY_SCAN, so without this stop character 0xFF would match it
        // and become KEY_NONE.
        if (combo.character == 0xFF && combo.scan == 0xFF) break;
        if (combo.character == c && (combo.scan == ANY_SCAN || combo.scan == s)) {
            return {combo.code, KeyClass::ordinary};
        }
    }
    if (s == SCAN_GREY_MINUS || s == SCAN_GREY_PLUS) {
        // True when exactly one of the two is on: grey minus then stays 0x2D, otherwise it becomes
        // 0xAD.
        const bool numeric = shift.num_lock != shift.shift;
        return {static_cast<KeyCode>(numeric ? c : c + 0x80), KeyClass::ordinary};
    }
    if (c >= 0x7F) return {c, KeyClass::special};
    return {c, KeyClass::ordinary};
}

bool Keyboard::key_waiting() {
    while (auto press = source_.peek()) {
        if (press->character != 0x00 || extended_code(press->scan) != KEY_NONE) return true;
        source_.take();
    }
    return false;
}

Input Keyboard::get_input() {
    for (;;) {
        if (key_waiting()) break;
        if (auto pointer = source_.take_pointer()) return {{}, pointer};
        display_.flush();
        source_.wait_for_key();
    }
    const KeyPress press = source_.take();
    // The state is read after take because some back ends report the one belonging to the last
    // press taken.
    const Key key = translate_key(press, source_.shift_state());
    last_key_class = static_cast<std::uint8_t>(key.key_class);
    return {key, std::nullopt};
}

Key Keyboard::get_key() {
    for (;;) {
        const Input input = get_input();
        if (!input.pointer) return input.key;
    }
}

}  // namespace scrivo
