// Any key sequence through the whole program on the in-memory back end.
// Before every key: the list's visible range is sound, the selection is in
// range and visible whenever the list is on screen, no search text is held
// outside a search; the program ends only through an exit key on the list.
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
        if (queue.empty()) return std::nullopt;
        return queue.front().first;
    }
    KeyPress take() override {
        check_state();
        const auto [press, shift] = queue.front();
        queue.pop_front();
        current = shift;
        last = press;
        return press;
    }
    ShiftState shift_state() override { return current; }
    void wait_for_key() override { throw ScriptExhausted(); }

    std::deque<std::pair<KeyPress, ShiftState>> queue;
    ShiftState current;
    KeyPress last{};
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
        const ShiftState shift{(selector & 2) != 0, (selector & 4) != 0};
        const KeyPress press = (selector & 1) == 0 ? vocabulary[data[i + 1] % std::size(vocabulary)]
                                                   : KeyPress{data[i + 1], data[i + 2]};
        holder.keys.queue.emplace_back(press, shift);
    }
    try {
        run_program(holder.program);
    } catch (const ScriptExhausted&) {
        return 0;
    }
    // The program ended: only an exit key on the list screen does that.
    const Key last = translate_key(holder.keys.last, holder.keys.current);
    FUZZ_CHECK(last.code == KEY_EXIT || last.code == '0');
    FUZZ_CHECK(holder.keys.last_on_list);
    return 0;
}
