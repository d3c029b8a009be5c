#pragma once
#include <cstddef>
#include <cstdint>

#include "keyboard/key_codes.h"

namespace scrivo {

struct Program;

// An operation without arguments or result that acts on the program's state;
// nullptr stands for "none".
using KeyHandler = void (*)(Program&);

inline constexpr KeyCode KEY_TABLE_END = 0xFF;

// One row of a screen's dispatch table. A table ends with a row whose key is
// KEY_TABLE_END; that row's handler is the table's default.
struct KeyRow {
    KeyCode key;
    KeyHandler handler;
};

struct LookupResult {
    bool found;
    KeyHandler handler;
};

// The handler of the first row whose key equals code, or the default handler.
template <std::size_t N>
constexpr LookupResult lookup_key(const KeyRow (&table)[N], KeyCode code) {
    for (const KeyRow& row : table) {
        if (row.key == KEY_TABLE_END) return {false, row.handler};
        if (row.key == code) return {true, row.handler};
    }
    return {false, nullptr};
}

// For static_assert: the end row is last and no key appears twice.
template <std::size_t N>
constexpr bool well_formed(const KeyRow (&table)[N]) {
    if (table[N - 1].key != KEY_TABLE_END) return false;
    for (std::size_t i = 0; i + 1 < N; ++i) {
        if (table[i].key == KEY_TABLE_END) return false;
        for (std::size_t j = i + 1; j + 1 < N; ++j) {
            if (table[i].key == table[j].key) return false;
        }
    }
    return true;
}

}  // namespace scrivo
