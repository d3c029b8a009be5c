#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "keyboard/key_codes.h"

namespace scrivo {

namespace key_table_detail {

// A short name, as wide as the codes beside it.
constexpr KeyCode NONE = KEY_NONE;

// KeyCode of the extended key press (0x00, scan), indexed by scan code
// 0x00-0xB7: by its name where key_codes.h names it. KEY_NONE (NONE) marks a
// key press that is dropped.
// clang-format off
inline constexpr KeyCode extended_key_map[] = {
    NONE, NONE, NONE,                                                          // 0x00-0x02
    0xBA,                                                                      // 0x03 Ctrl-2
    NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE,          // 0x04-0x0E
    0xE3,                                                                      // 0x0F Shift-Tab
    0xD1, 0xD7, 0xC5, 0xD2, 0xD4, 0xD9, 0xD5, 0xC9, 0xCF, 0xD0,                // 0x10-0x19 Alt-Q W E R T Y U I O P
    NONE, NONE, NONE, NONE,                                                    // 0x1A-0x1D
    0xC1, 0xD3, 0xC4, 0xC6, 0xC7, 0xC8, 0xCA, 0xCB, 0xCC,                      // 0x1E-0x26 Alt-A S D F G H J K L
    NONE, NONE, NONE, NONE, NONE,                                              // 0x27-0x2B
    0xDA, 0xD8, 0xC3, 0xD6, 0xC2, 0xCE, 0xCD,                                  // 0x2C-0x32 Alt-Z X C V B N M
    NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE,                            // 0x33-0x3A
    KEY_CANCEL, 0xF1, KEY_HELP, 0xF3, 0xAE, 0xF5, KEY_EXIT, 0xF4, 0xF2, 0xEA,  // 0x3B-0x44 F1-F10
    NONE, NONE,                                                                // 0x45-0x46
    KEY_HOME, KEY_UP, KEY_PAGE_UP, NONE, KEY_LEFT,                             // 0x47-0x4B Home Up PgUp - Left
    NONE, KEY_RIGHT, NONE, KEY_END, KEY_DOWN,                                  // 0x4C-0x50 5 Right + End Down
    KEY_PAGE_DOWN, 0xAC, 0x92,                                                 // 0x51-0x53 PgDn Ins Del
    0xBD, 0xE1, 0xB0, 0xA3, 0xEF, 0xE4, 0x91, 0xB3, 0xE2, 0xE9,                // 0x54-0x5D Shift-F1 to Shift-F10
    0xBE, 0xB6, 0xA1, 0xBB, 0xF0, 0xE5, 0xA5, 0xA6, 0xA2, 0xE7,                // 0x5E-0x67 Ctrl-F1 to Ctrl-F10
    0x96, 0xEE, 0xA9, 0xF6, 0xB4, 0xB5, 0xAF, 0xB1, 0xB2, 0xE8,                // 0x68-0x71 Alt-F1 to Alt-F10
    0x91, 0x99, 0x98, 0x0B, 0x0C, 0xF9,                                        // 0x72-0x77 Ctrl-PrtSc Left Right End PgDn Home
    KEY_CANCEL, 0xBC, 0xAE, 0xA6, 0xB6, 0xE7, 0xE9, 0xEA, 0xBB, 0xF6,          // 0x78-0x81 Alt-1 to Alt-0
    0xF8, KEY_EXIT,                                                            // 0x82-0x83 Alt-minus Alt-=
    0x95,                                                                      // 0x84 Ctrl-PgUp
    KEY_SCREEN_UP, KEY_SCREEN_DOWN, 0x99, 0x98, 0xAC,                          // 0x85-0x89
    0x92, 0x1B, 0x93, KEY_TAB, KEY_TAB,                                        // 0x8A-0x8E
    0xF7, KEY_SCREEN_UP, KEY_SCREEN_UP, 0x99,                                  // 0x8F-0x92
    NONE, NONE, NONE,                                                          // 0x93-0x95
    KEY_SCREEN_DOWN, KEY_SCREEN_DOWN, KEY_SCREEN_UP, KEY_SCREEN_DOWN,          // 0x96-0x99
    NONE, NONE, NONE,                                                          // 0x9A-0x9C
    0x92, 0x92, 0x95, 0x95, 0x2E, 0xF9, 0x0B, 0x2E, 0x2E, 0xF9,                // 0x9D-0xA6
    NONE, NONE, NONE, NONE, NONE,                                              // 0xA7-0xAB
    0xF7, 0x0C,                                                                // 0xAC-0xAD
    NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE,                            // 0xAE-0xB5
    0xA8, 0xB8,                                                                // 0xB6-0xB7
};
// clang-format on

}  // namespace key_table_detail

using key_table_detail::extended_key_map;

static_assert(std::size(extended_key_map) == 184, "one entry per scan code 0x00-0xB7");
static_assert(extended_key_map[0x41] == KEY_EXIT && extended_key_map[0x83] == KEY_EXIT);
static_assert(extended_key_map[0x3D] == KEY_HELP && extended_key_map[0x3B] == KEY_CANCEL);
static_assert(extended_key_map[0x84] == 0x95 && extended_key_map[0xB7] == 0xB8);

// Character and scan pairs with a code of their own, searched in order; the
// end mark has character and scan 0xFF.
inline constexpr std::uint8_t ANY_SCAN = 0xFF;
struct KeyCombo {
    std::uint8_t character;
    std::uint8_t scan;  // ANY_SCAN matches every scan code
    KeyCode code;
};
inline constexpr KeyCombo key_combo_map[] = {
    {0x0D, 0x1C, KEY_ENTER},   // Enter
    {0x0A, 0x1C, 0xF7},        // Ctrl-Enter
    {0x08, 0x0E, KEY_RUBOUT},  // Backspace
    {0x7F, 0x0E, 0x93},        // Ctrl-Backspace
    {0x1E, 0x07, 0xE8},        // Ctrl-6
    {0x1F, ANY_SCAN, 0xB8},    // Ctrl-minus (Ctrl-_)
    {0xFF, 0xFF, KEY_NONE},    // end mark
};
static_assert(key_combo_map[std::size(key_combo_map) - 1].character == 0xFF &&
              key_combo_map[std::size(key_combo_map) - 1].scan == 0xFF);

// The grey minus and plus keys at the right of the numeric keypad.
inline constexpr std::uint8_t SCAN_GREY_MINUS = 0x4A;
inline constexpr std::uint8_t SCAN_GREY_PLUS = 0x4E;

}  // namespace scrivo
