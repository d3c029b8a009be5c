#pragma once
// A host's names for the physical keys of the PC keyboard (SDL scancodes,
// KeyboardEvent.code): one table a host, one row a key, and the checks and
// the lookup they all share.
#include <cstddef>
#include <optional>

#include "keyboard/pc_keyboard.h"

namespace scrivo {

template <class HostKey>
struct HostKeyRow {
    HostKey host;
    PcKey pc;
};

// Each host key has one row, each row names a key of the PC keyboard, and
// every key of the PC keyboard has a row.
template <class HostKey, std::size_t N>
constexpr bool is_complete_host_key_table(const HostKeyRow<HostKey> (&rows)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        if (pc_key_row_number(rows[i].pc.scan, rows[i].pc.extended) == 0) return false;
        for (std::size_t j = i + 1; j < N; ++j) {
            if (rows[i].host == rows[j].host) return false;
        }
    }
    for (const PcKeyRow& key : pc_keyboard) {
        bool found = false;
        for (const HostKeyRow<HostKey>& row : rows) found = found || row.pc == PcKey{key.scan, key.extended};
        if (!found) return false;
    }
    return true;
}

// The PC key of a host key; nothing for keys the PC keyboard lacks (Shift,
// Ctrl, Alt and the locks only change the modifiers and have no row).
template <class HostKey, std::size_t N>
constexpr std::optional<PcKey> find_host_key(const HostKeyRow<HostKey> (&rows)[N], const HostKey& key) {
    for (const HostKeyRow<HostKey>& row : rows) {
        if (row.host == key) return row.pc;
    }
    return std::nullopt;
}

}  // namespace scrivo
