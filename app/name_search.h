#pragma once
#include <array>
#include <cstdint>

#include "app/key_table.h"

namespace scrivo {

struct Program;

// The text typed so far in a name search, upper-cased.
struct SearchBuffer {
    static constexpr std::uint16_t CAPACITY = 41;
    std::array<std::uint8_t, CAPACITY> text{};
    std::uint16_t length = 0;  // 0 whenever no search runs
};

enum class Comparison { before, equal, after };

// How a search ended: the handler for the main loop to run (or nullptr), and
// the entry that a click which ended it selects (or -1).
struct SearchEnd {
    KeyHandler next = nullptr;
    int select = -1;
};

// Runs a search that starts with key. A click ends it as F1 does; a click
// on an entry's cell then selects that entry. A wheel notch is Up or Down.
SearchEnd name_search(Program& program, KeyCode key);
// Selects the landing, brought within the list: the old selection loses its
// highlight and the list scrolls to the new one, unless it is selected already.
void land_on(Program& program, int landing);
// The landing index for the typed text (length at least 1); may lie outside the list.
int find_name(const Program& program);
// Where a search for the typed text lands: the probe's landing, unless the
// entry it selects does not begin with the text while another one does; then
// the first entry in list order that begins with it.
int find_landing(const Program& program);
// Where the typed text stands against entry i's name; outside the list it is "before".
Comparison compare_prefix(const Program& program, int i);
std::uint8_t upcase_char(std::uint8_t c);

extern const KeyRow search_key_table[13];

}  // namespace scrivo
