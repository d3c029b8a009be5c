#pragma once
#include <cstdint>
#include <optional>

#include "keyboard/key_codes.h"
#include "screen/control_codes.h"

namespace scrivo {

// A menu line as the status line shows it from column 0: choices of a bold
// digit and the words after it, each ended by ';' or ':' ("0 Exit; 1 Help;
// 2 Look: 2"). The key of the choice whose digit or words stand at column, if
// any; the separators, the blanks between choices and the default answer
// after the ':' belong to none.
constexpr std::optional<KeyCode> menu_choice_at(const std::uint8_t* menu, int column) {
    bool bold = false;
    std::optional<KeyCode> choice;  // the choice whose words are being passed
    for (int at = 0; *menu != 0; ++menu) {
        const std::uint8_t byte = *menu;
        if (byte == CC_BOLD_ON || byte == CC_BOLD_OFF) {
            bold = byte == CC_BOLD_ON;
            continue;
        }
        if (byte < 0x20) continue;  // CC_LEFT and the like move no column forward here
        if (bold && byte >= '0' && byte <= '9') {
            // A choice when words follow; a digit alone is the default answer.
            const std::uint8_t* next = menu + 1;
            while (*next != 0 && *next < 0x20) ++next;
            choice.reset();
            if (*next != 0) choice = byte;
        } else if (byte == ';' || byte == ':') {
            choice.reset();
        }
        if (at == column) return choice;
        ++at;
    }
    return std::nullopt;
}

}  // namespace scrivo
