#include "memory/scripted_keys.h"

namespace scrivo {

std::optional<KeyPress> ScriptedKeys::peek() {
    if (queue.empty()) return std::nullopt;
    return queue.front();
}

KeyPress ScriptedKeys::take() {
    const KeyPress key = queue.front();
    queue.pop_front();
    return key;
}

void ScriptedKeys::wait_for_key() {
    ++waits;
    if (queue.empty()) throw ScriptExhausted();
}

void ScriptedKeys::type(std::string_view text) {
    for (char c : text) press(pc::key(c));
}

KeyPress pc::key(char c) {
    const auto byte = static_cast<std::uint8_t>(c);
    const PcKeyRow* row = pc_key_typing(byte);
    // The program only needs a scan code to be nonzero; the Space bar's
    // stands in for a character no US key types.
    return {byte, row != nullptr ? row->scan : ScanCode{0x39}};
}

}  // namespace scrivo
