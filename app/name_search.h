#pragma once
#include <array>
#include <cstdint>

#include "app/key_table.h"

namespace scrivo {

struct Program;

// The text typed so far in a name search, upper-cased.
struct SearchBuffer {
    std::array<std::uint8_t, 41> text{};
    std::uint16_t length = 0;  // 0 whenever no search runs
};

// Runs a search that starts with key; returns the handler for the main loop
// to run, or nullptr.
KeyHandler name_search(Program& program, KeyCode key);

}  // namespace scrivo
