/*
 * Plays a test's script to the program from one queue that holds keys and pointer events in the
 * order they were added. Reading looks at the front entry only, so a pointer event there hides the
 * keys behind it until it is taken or dropped.
 */
#include "memory/scripted_keys.h"

namespace scrivo {

std::optional<KeyPress> ScriptedKeys::peek() {
    if (queue.empty() || !std::holds_alternative<KeyPress>(queue.front())) return std::nullopt;
    return std::get<KeyPress>(queue.front());
}

// Call only after peek() has returned a key: std::get throws on a pointer event, and front() on an
// empty queue is undefined.
KeyPress ScriptedKeys::take() {
    const KeyPress key = std::get<KeyPress>(queue.front());
    queue.pop_front();
    return key;
}

std::optional<PointerEvent> ScriptedKeys::take_pointer() {
    if (queue.empty() || !std::holds_alternative<PointerEvent>(queue.front())) return std::nullopt;
    const PointerEvent event = std::get<PointerEvent>(queue.front());
    queue.pop_front();
    return event;
}

void ScriptedKeys::drop_pointer_events() {
    std::erase_if(queue, [](const auto& input) { return std::holds_alternative<PointerEvent>(input); });
}

namespace {
PointerEvent at(PointerAction action, int row, int column) {
    return {action, static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column)};
}
}  // namespace

void ScriptedKeys::click(int row, int column) {
    queue.insert(queue.end(), {at(PointerAction::press, row, column), at(PointerAction::release, row, column),
                               at(PointerAction::click, row, column)});
}

// Queues six events: the first click's three, then press, release and double_click, with no second
// click event.
void ScriptedKeys::double_click(int row, int column) {
    click(row, column);
    queue.insert(queue.end(), {at(PointerAction::press, row, column), at(PointerAction::release, row, column),
                               at(PointerAction::double_click, row, column)});
}

void ScriptedKeys::wheel(int row, int column, PointerAction notch) {
    queue.push_back(at(notch, row, column));
}

// The wait is counted even when it throws. A pointer event at the front also ends it, so peek()
// may still return nothing.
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
