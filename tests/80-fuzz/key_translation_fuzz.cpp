// Any sequence of key presses (character, scan, shift state) through get_key:
// an extended key is never returned as KEY_NONE, the class follows the typed
// character, and key presses come out in the order typed.
#include <cstdint>
#include <deque>
#include <vector>

#include "keyboard/key_tables.h"
#include "keyboard/keyboard.h"
#include "memory/memory_display.h"
#include "tests/80-fuzz/fuzz_check.h"

namespace scrivo {
namespace {

struct Typed {
    KeyPress press;
    ShiftState shift;
};

// Each key press carries the shift state of the moment it is taken.
class FuzzKeys final : public KeySource {
public:
    std::optional<KeyPress> peek() override {
        if (queue.empty()) return std::nullopt;
        return queue.front().press;
    }
    KeyPress take() override {
        current = queue.front().shift;
        const KeyPress press = queue.front().press;
        queue.pop_front();
        return press;
    }
    ShiftState shift_state() override { return current; }
    void wait_for_key() override { exhausted = true; }

    std::deque<Typed> queue;
    ShiftState current;
    bool exhausted = false;
};

bool dropped(KeyPress p) {
    return p.character == 0 &&
           (p.scan >= std::size(extended_key_map) || extended_key_map[p.scan] == KEY_NONE);
}

bool special_by_rule(KeyPress p) {
    const std::uint8_t c = p.character, s = p.scan;
    if (c == 0) return false;
    if (s == 0) return c < 0x20 || c >= 0x7F;
    if (c < 0x7F) return false;
    const bool combo = (c == 0x7F && s == 0x0E);  // Ctrl-Backspace
    const bool grey = s == SCAN_GREY_MINUS || s == SCAN_GREY_PLUS;
    return !combo && !grey;
}

}  // namespace
}  // namespace scrivo

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace scrivo;
    FuzzKeys keys;
    std::vector<Typed> expected;
    for (std::size_t i = 0; i + 3 <= size; i += 3) {
        const Typed typed{{data[i], data[i + 1]}, {(data[i + 2] & 1) != 0, (data[i + 2] & 2) != 0}};
        keys.queue.push_back(typed);
        if (!dropped(typed.press)) expected.push_back(typed);
    }
    MemoryDisplay display;
    Keyboard keyboard{keys, display};
    for (const Typed& typed : expected) {
        FUZZ_CHECK(keyboard.key_waiting());
        const Key key = keyboard.get_key();
        FUZZ_CHECK(key == translate_key(typed.press, typed.shift));  // in the order typed
        if (typed.press.character == 0) FUZZ_CHECK(key.code != KEY_NONE);
        FUZZ_CHECK((key.key_class == KeyClass::special) == special_by_rule(typed.press));
        FUZZ_CHECK(keyboard.last_key_class == static_cast<std::uint8_t>(key.key_class));
    }
    FUZZ_CHECK(!keyboard.key_waiting());
    FUZZ_CHECK(keys.queue.empty());
    return 0;
}
