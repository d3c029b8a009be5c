// Any sequence of key presses and pointer events through the whole program
// on the in-memory back end. Before every key or pointer event: the list's visible range is sound, the
// selection is in range and visible whenever the list is on screen, no search text is held outside a search;
// the program ends only through an exit key, or a click on "0 Exit", on the list.
#include <cstdint>
#include <deque>
#include <string>

#include "app/lifecycle.h"
#include "app/program.h"
#include "memory/fake_clock.h"
#include "memory/memory_display.h"
#include "memory/scripted_keys.h"
#include "tests/80-fuzz/fuzz_check.h"

namespace scrivo {
namespace {

// Key presses that mean something somewhere, so the fuzzer reaches every screen.
// clang-format off
constexpr KeyPress vocabulary[] = {
    pc::up, pc::down, pc::left, pc::right, pc::home, pc::end, pc::page_up, pc::page_down,
    pc::grey_minus, pc::grey_plus, pc::enter, pc::esc, pc::tab, pc::backspace, pc::f1, pc::f3,
    pc::alt_y, {'0', 0x0B}, {'1', 0x02}, {'2', 0x03}, {'3', 0x04}, {'y', 0x15}, {'Y', 0x15},
    {'n', 0x31}, {'e', 0x12}, {'p', 0x19}, {'h', 0x23}, {'s', 0x1F}, {'t', 0x14}, {' ', 0x39},
    {'-', 0x0C}, {0x08, 0x23}, {0x84, 0x00}, {0x10, 0x00}, {0x0C, 0x00}, {0xFF, 0x00},
};
// clang-format on

bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

class CheckingKeys final : public KeySource {
public:
    CheckingKeys(const Program& program, const MemoryDisplay& display)
        : program_(program), display_(display) {}

    std::optional<KeyPress> peek() override {
        if (queue.empty() || queue.front().pointer) return std::nullopt;
        return queue.front().press;
    }
    KeyPress take() override {
        check_state();
        const Queued input = queue.front();
        queue.pop_front();
        current = input.shift;
        last = input;
        return input.press;
    }
    std::optional<PointerEvent> take_pointer() override {
        if (queue.empty() || !queue.front().pointer) return std::nullopt;
        check_state();
        last = queue.front();
        queue.pop_front();
        return last.pointer;
    }
    // Every input counts as coming after the banner, so clicks reach the screens.
    void drop_pointer_events() override {}
    ShiftState shift_state() override { return current; }
    void wait_for_key() override { throw ScriptExhausted(); }

    struct Queued {
        KeyPress press;
        ShiftState shift;
        std::optional<PointerEvent> pointer;
    };
    std::deque<Queued> queue;
    ShiftState current;
    Queued last{};
    bool last_on_list = false;

private:
    void check_state() {
        const ListState& list = program_.list;
        const int count = program_.table.entry_count();
        FUZZ_CHECK(list.first_visible % 2 == 0);
        FUZZ_CHECK(list.end_visible == list.first_visible + 40);
        FUZZ_CHECK(list.selected < count);
        FUZZ_CHECK(program_.search.length <= 41);
        const std::string status = display_.text_row(23);
        const bool on_list = starts_with(status, "0 Exit; 1 Help; 2 Look: 2");
        const bool searching = starts_with(status, "Name Search: ");
        if (on_list || searching) {
            FUZZ_CHECK(list.first_visible <= list.selected && list.selected < list.end_visible);
        }
        if (on_list) FUZZ_CHECK(program_.search.length == 0);
        last_on_list = on_list;
    }

    const Program& program_;
    const MemoryDisplay& display_;
};

}  // namespace
}  // namespace scrivo

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace scrivo;
    MemoryDisplay display;
    FakeClock clock;
    // The key source watches the program that reads it.
    struct Holder {
        CheckingKeys keys;
        Program program;
        Holder(MemoryDisplay& d, FakeClock& c)
            : keys(program, d), program(d, keys, c, builtin_printer_table()) {}
    } holder(display, clock);
    for (std::size_t i = 0; i + 3 <= size; i += 3) {
        const std::uint8_t selector = data[i];
        if ((selector & 8) != 0) {
            // A pointer event anywhere on the screen.
            const auto action = static_cast<PointerAction>((selector >> 4) % 6);
            const auto row = static_cast<std::uint8_t>(data[i + 1] % SCREEN_ROWS);
            const auto column = static_cast<std::uint8_t>(data[i + 2] % SCREEN_COLUMNS);
            holder.keys.queue.push_back({{}, {}, PointerEvent{action, row, column}});
            continue;
        }
        const ShiftState shift{(selector & 2) != 0, (selector & 4) != 0};
        const KeyPress press = (selector & 1) == 0 ? vocabulary[data[i + 1] % std::size(vocabulary)]
                                                   : KeyPress{data[i + 1], data[i + 2]};
        holder.keys.queue.push_back({press, shift, std::nullopt});
    }
    try {
        run_program(holder.program);
    } catch (const ScriptExhausted&) {
        return 0;
    }
    // The program ended: only an exit key, or a click on "0 Exit", on the list screen does that.
    if (const auto& pointer = holder.keys.last.pointer) {
        FUZZ_CHECK(pointer->action == PointerAction::click && pointer->row == 23 && pointer->column <= 5);
    } else {
        const Key last = translate_key(holder.keys.last.press, holder.keys.current);
        FUZZ_CHECK(last.code == KEY_EXIT || last.code == '0');
    }
    FUZZ_CHECK(holder.keys.last_on_list);
    return 0;
}
