// Any byte stream through put_char and print_text: nothing is drawn outside
// the screen, the visible cursor follows the writer's cursor whenever that
// lies on the screen, and every blank the writer produces is in normal_attr.
#include <cstdint>
#include <vector>

#include "memory/memory_display.h"
#include "screen/screen_writer.h"
#include "tests/80-fuzz/fuzz_check.h"

namespace scrivo {
namespace {

constexpr std::uint8_t NORMAL = 0x07;

bool on_screen(int row, int column) {
    return row >= 0 && row < SCREEN_ROWS && column >= 0 && column < SCREEN_COLUMNS;
}

// Checks every operation against the display's contract, then draws it.
class CheckingDisplay final : public Display {
public:
    void set_cursor(int row, int column) override {
        FUZZ_CHECK(on_screen(row, column));
        memory.set_cursor(row, column);
    }
    void write_cells(std::uint8_t character, std::uint8_t attribute, int count) override {
        FUZZ_CHECK(count >= 1 && memory.cursor_column + count <= SCREEN_COLUMNS);
        // Runs of more than one cell are blanks from erasing, never glyphs.
        if (count > 1) FUZZ_CHECK(character == ' ' && attribute == NORMAL);
        memory.write_cells(character, attribute, count);
    }
    void blank_rect(int top, int left, int bottom, int right, std::uint8_t attribute) override {
        FUZZ_CHECK(on_screen(top, left) && on_screen(bottom, right) && top <= bottom && left <= right);
        FUZZ_CHECK(attribute == NORMAL);
        memory.blank_rect(top, left, bottom, right, attribute);
    }
    void scroll_up(int top, int left, int bottom, int right, int lines, std::uint8_t attribute) override {
        FUZZ_CHECK(on_screen(top, left) && on_screen(bottom, right) && lines >= 1);
        FUZZ_CHECK(attribute == NORMAL);
        memory.scroll_up(top, left, bottom, right, lines, attribute);
    }
    void beep() override {}
    void flush() override {}

    MemoryDisplay memory;
};

}  // namespace
}  // namespace scrivo

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace scrivo;
    CheckingDisplay display;
    ScreenWriter writer{display};
    // Bytes up to the first 0x00 go through put_char one by one; the rest as
    // texts through print_text, split at their zero bytes.
    std::size_t i = 0;
    for (; i < size && data[i] != 0; ++i) {
        writer.put_char(data[i]);
        if (on_screen(writer.cursor_row, writer.cursor_column)) {
            FUZZ_CHECK(display.memory.cursor_row == writer.cursor_row);
            FUZZ_CHECK(display.memory.cursor_column == writer.cursor_column);
        }
    }
    std::vector<std::uint8_t> text(data + i, data + size);
    text.push_back(0);
    for (std::size_t start = 0; start < text.size();) {
        writer.print_text(text.data() + start);
        while (start < text.size() && text[start] != 0) ++start;
        ++start;
        if (on_screen(writer.cursor_row, writer.cursor_column)) {
            FUZZ_CHECK(display.memory.cursor_row == writer.cursor_row);
            FUZZ_CHECK(display.memory.cursor_column == writer.cursor_column);
        }
    }
    return 0;
}
