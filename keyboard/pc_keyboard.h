#pragma once
// The PC keyboard: for every physical key of the 101/102-key keyboard, the
// (character, scan) pairs the BIOS delivers for it, and the one BIOS step
// from a key, the shift keys and the locks to that pair. Every back end
// reaches the program's key presses through here: the terminal names keys,
// the window and the web page see physical keys, the tests script them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "keyboard/key_source.h"

namespace scrivo {

// The make code of a physical key (scan code set 1). Keys the PC has twice
// share the code of their older twin; the newer one comes with the E0 prefix
// and is told apart by `extended`.
using ScanCode = std::uint8_t;

// A physical key of the PC keyboard: its make code, and whether it is the
// newer twin that comes with the E0 prefix.
struct PcKey {
    ScanCode scan;
    bool extended = false;
    friend bool operator==(PcKey, PcKey) = default;
};

// The key beside the left Shift on 102-key keyboards; national layouts put
// their own characters there, so a character typed from a layout's own key
// gets this code.
inline constexpr ScanCode NATIONAL_KEY_SCAN = 0x56;

// Marks a column where the BIOS delivers nothing. No key gives (0, 0): a
// character composed with Alt on the keypad has scan 0 but is no table entry.
inline constexpr KeyPress NO_PAIR{0x00, 0x00};

enum class KeyGroup : std::uint8_t {
    letter,    // Caps Lock swaps the plain and Shift columns
    typing,    // the other keys of the main block that type a character
    control,   // Esc, Backspace, Tab, Enter and keypad Enter
    function,  // F1-F12, PrtSc and the cursor block: extended codes only
    keypad,    // 0-9 and . : the Shift column is the Num Lock form, Shift inverts Num Lock
    grey,      // keypad * - + / : the same character whatever Num Lock and Shift
};

struct PcKeyRow {
    ScanCode scan;
    bool extended;
    KeyGroup group;
    KeyPress plain;
    KeyPress shift;
    KeyPress ctrl;
    KeyPress alt;
};

// The shift keys held and the locks on at the moment of a key press: the one
// form in which every back end hands its host's modifiers on.
struct PcModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool caps_lock = false;
    bool num_lock = false;
    // Keys of the host that the PC lacks. AltGr types the layout's third
    // character, so it is neither Ctrl nor Alt for the PC; with the system's
    // own key (Windows, Command) held, a key belongs to the host.
    bool alt_graph = false;
    bool meta = false;
};

// Ctrl, Alt, both Shifts and the three locks give no pair of their own and
// have no row. Keypad Enter keeps Enter's scan code 0x1C (the program knows
// Enter by it); keypad / gives its extended code 0xE0.
// clang-format off
inline constexpr PcKeyRow pc_keyboard[] = {
    // scan E0     group               plain         Shift         Ctrl          Alt
    {0x01, false, KeyGroup::control,  {0x1B, 0x01}, {0x1B, 0x01}, {0x1B, 0x01}, {0x00, 0x01}},  // Esc
    {0x02, false, KeyGroup::typing,   {'1', 0x02},  {'!', 0x02},  NO_PAIR,      {0x00, 0x78}},  // 1 !
    {0x03, false, KeyGroup::typing,   {'2', 0x03},  {'@', 0x03},  {0x00, 0x03}, {0x00, 0x79}},  // 2 @
    {0x04, false, KeyGroup::typing,   {'3', 0x04},  {'#', 0x04},  NO_PAIR,      {0x00, 0x7A}},  // 3 #
    {0x05, false, KeyGroup::typing,   {'4', 0x05},  {'$', 0x05},  NO_PAIR,      {0x00, 0x7B}},  // 4 $
    {0x06, false, KeyGroup::typing,   {'5', 0x06},  {'%', 0x06},  NO_PAIR,      {0x00, 0x7C}},  // 5 %
    {0x07, false, KeyGroup::typing,   {'6', 0x07},  {'^', 0x07},  {0x1E, 0x07}, {0x00, 0x7D}},  // 6 ^
    {0x08, false, KeyGroup::typing,   {'7', 0x08},  {'&', 0x08},  NO_PAIR,      {0x00, 0x7E}},  // 7 &
    {0x09, false, KeyGroup::typing,   {'8', 0x09},  {'*', 0x09},  NO_PAIR,      {0x00, 0x7F}},  // 8 *
    {0x0A, false, KeyGroup::typing,   {'9', 0x0A},  {'(', 0x0A},  NO_PAIR,      {0x00, 0x80}},  // 9 (
    {0x0B, false, KeyGroup::typing,   {'0', 0x0B},  {')', 0x0B},  NO_PAIR,      {0x00, 0x81}},  // 0 )
    {0x0C, false, KeyGroup::typing,   {'-', 0x0C},  {'_', 0x0C},  {0x1F, 0x0C}, {0x00, 0x82}},  // - _
    {0x0D, false, KeyGroup::typing,   {'=', 0x0D},  {'+', 0x0D},  NO_PAIR,      {0x00, 0x83}},  // = +
    {0x0E, false, KeyGroup::control,  {0x08, 0x0E}, {0x08, 0x0E}, {0x7F, 0x0E}, {0x00, 0x0E}},  // Backspace
    {0x0F, false, KeyGroup::control,  {0x09, 0x0F}, {0x00, 0x0F}, {0x00, 0x94}, {0x00, 0xA5}},  // Tab
    {0x10, false, KeyGroup::letter,   {'q', 0x10},  {'Q', 0x10},  {0x11, 0x10}, {0x00, 0x10}},  // Q
    {0x11, false, KeyGroup::letter,   {'w', 0x11},  {'W', 0x11},  {0x17, 0x11}, {0x00, 0x11}},  // W
    {0x12, false, KeyGroup::letter,   {'e', 0x12},  {'E', 0x12},  {0x05, 0x12}, {0x00, 0x12}},  // E
    {0x13, false, KeyGroup::letter,   {'r', 0x13},  {'R', 0x13},  {0x12, 0x13}, {0x00, 0x13}},  // R
    {0x14, false, KeyGroup::letter,   {'t', 0x14},  {'T', 0x14},  {0x14, 0x14}, {0x00, 0x14}},  // T
    {0x15, false, KeyGroup::letter,   {'y', 0x15},  {'Y', 0x15},  {0x19, 0x15}, {0x00, 0x15}},  // Y
    {0x16, false, KeyGroup::letter,   {'u', 0x16},  {'U', 0x16},  {0x15, 0x16}, {0x00, 0x16}},  // U
    {0x17, false, KeyGroup::letter,   {'i', 0x17},  {'I', 0x17},  {0x09, 0x17}, {0x00, 0x17}},  // I
    {0x18, false, KeyGroup::letter,   {'o', 0x18},  {'O', 0x18},  {0x0F, 0x18}, {0x00, 0x18}},  // O
    {0x19, false, KeyGroup::letter,   {'p', 0x19},  {'P', 0x19},  {0x10, 0x19}, {0x00, 0x19}},  // P
    {0x1A, false, KeyGroup::typing,   {'[', 0x1A},  {'{', 0x1A},  {0x1B, 0x1A}, {0x00, 0x1A}},  // [ {
    {0x1B, false, KeyGroup::typing,   {']', 0x1B},  {'}', 0x1B},  {0x1D, 0x1B}, {0x00, 0x1B}},  // ] }
    {0x1C, false, KeyGroup::control,  {0x0D, 0x1C}, {0x0D, 0x1C}, {0x0A, 0x1C}, {0x00, 0x1C}},  // Enter
    {0x1E, false, KeyGroup::letter,   {'a', 0x1E},  {'A', 0x1E},  {0x01, 0x1E}, {0x00, 0x1E}},  // A
    {0x1F, false, KeyGroup::letter,   {'s', 0x1F},  {'S', 0x1F},  {0x13, 0x1F}, {0x00, 0x1F}},  // S
    {0x20, false, KeyGroup::letter,   {'d', 0x20},  {'D', 0x20},  {0x04, 0x20}, {0x00, 0x20}},  // D
    {0x21, false, KeyGroup::letter,   {'f', 0x21},  {'F', 0x21},  {0x06, 0x21}, {0x00, 0x21}},  // F
    {0x22, false, KeyGroup::letter,   {'g', 0x22},  {'G', 0x22},  {0x07, 0x22}, {0x00, 0x22}},  // G
    {0x23, false, KeyGroup::letter,   {'h', 0x23},  {'H', 0x23},  {0x08, 0x23}, {0x00, 0x23}},  // H
    {0x24, false, KeyGroup::letter,   {'j', 0x24},  {'J', 0x24},  {0x0A, 0x24}, {0x00, 0x24}},  // J
    {0x25, false, KeyGroup::letter,   {'k', 0x25},  {'K', 0x25},  {0x0B, 0x25}, {0x00, 0x25}},  // K
    {0x26, false, KeyGroup::letter,   {'l', 0x26},  {'L', 0x26},  {0x0C, 0x26}, {0x00, 0x26}},  // L
    {0x27, false, KeyGroup::typing,   {';', 0x27},  {':', 0x27},  NO_PAIR,      {0x00, 0x27}},  // ; :
    {0x28, false, KeyGroup::typing,   {'\'', 0x28}, {'"', 0x28},  NO_PAIR,      {0x00, 0x28}},  // ' "
    {0x29, false, KeyGroup::typing,   {'`', 0x29},  {'~', 0x29},  NO_PAIR,      {0x00, 0x29}},  // ` ~
    {0x2B, false, KeyGroup::typing,   {'\\', 0x2B}, {'|', 0x2B},  {0x1C, 0x2B}, {0x00, 0x2B}},  // \ |
    {0x2C, false, KeyGroup::letter,   {'z', 0x2C},  {'Z', 0x2C},  {0x1A, 0x2C}, {0x00, 0x2C}},  // Z
    {0x2D, false, KeyGroup::letter,   {'x', 0x2D},  {'X', 0x2D},  {0x18, 0x2D}, {0x00, 0x2D}},  // X
    {0x2E, false, KeyGroup::letter,   {'c', 0x2E},  {'C', 0x2E},  {0x03, 0x2E}, {0x00, 0x2E}},  // C
    {0x2F, false, KeyGroup::letter,   {'v', 0x2F},  {'V', 0x2F},  {0x16, 0x2F}, {0x00, 0x2F}},  // V
    {0x30, false, KeyGroup::letter,   {'b', 0x30},  {'B', 0x30},  {0x02, 0x30}, {0x00, 0x30}},  // B
    {0x31, false, KeyGroup::letter,   {'n', 0x31},  {'N', 0x31},  {0x0E, 0x31}, {0x00, 0x31}},  // N
    {0x32, false, KeyGroup::letter,   {'m', 0x32},  {'M', 0x32},  {0x0D, 0x32}, {0x00, 0x32}},  // M
    {0x33, false, KeyGroup::typing,   {',', 0x33},  {'<', 0x33},  NO_PAIR,      {0x00, 0x33}},  // , <
    {0x34, false, KeyGroup::typing,   {'.', 0x34},  {'>', 0x34},  NO_PAIR,      {0x00, 0x34}},  // . >
    {0x35, false, KeyGroup::typing,   {'/', 0x35},  {'?', 0x35},  NO_PAIR,      {0x00, 0x35}},  // / ?
    {0x37, false, KeyGroup::grey,     {'*', 0x37},  {'*', 0x37},  {0x00, 0x96}, {0x00, 0x37}},  // keypad *
    {0x39, false, KeyGroup::typing,   {0x20, 0x39}, {0x20, 0x39}, {0x20, 0x39}, NO_PAIR},       // Space
    {0x3B, false, KeyGroup::function, {0x00, 0x3B}, {0x00, 0x54}, {0x00, 0x5E}, {0x00, 0x68}},  // F1
    {0x3C, false, KeyGroup::function, {0x00, 0x3C}, {0x00, 0x55}, {0x00, 0x5F}, {0x00, 0x69}},  // F2
    {0x3D, false, KeyGroup::function, {0x00, 0x3D}, {0x00, 0x56}, {0x00, 0x60}, {0x00, 0x6A}},  // F3
    {0x3E, false, KeyGroup::function, {0x00, 0x3E}, {0x00, 0x57}, {0x00, 0x61}, {0x00, 0x6B}},  // F4
    {0x3F, false, KeyGroup::function, {0x00, 0x3F}, {0x00, 0x58}, {0x00, 0x62}, {0x00, 0x6C}},  // F5
    {0x40, false, KeyGroup::function, {0x00, 0x40}, {0x00, 0x59}, {0x00, 0x63}, {0x00, 0x6D}},  // F6
    {0x41, false, KeyGroup::function, {0x00, 0x41}, {0x00, 0x5A}, {0x00, 0x64}, {0x00, 0x6E}},  // F7
    {0x42, false, KeyGroup::function, {0x00, 0x42}, {0x00, 0x5B}, {0x00, 0x65}, {0x00, 0x6F}},  // F8
    {0x43, false, KeyGroup::function, {0x00, 0x43}, {0x00, 0x5C}, {0x00, 0x66}, {0x00, 0x70}},  // F9
    {0x44, false, KeyGroup::function, {0x00, 0x44}, {0x00, 0x5D}, {0x00, 0x67}, {0x00, 0x71}},  // F10
    {0x47, false, KeyGroup::keypad,   {0x00, 0x47}, {'7', 0x47},  {0x00, 0x77}, NO_PAIR},       // keypad 7 Home
    {0x48, false, KeyGroup::keypad,   {0x00, 0x48}, {'8', 0x48},  {0x00, 0x8D}, NO_PAIR},       // keypad 8 Up
    {0x49, false, KeyGroup::keypad,   {0x00, 0x49}, {'9', 0x49},  {0x00, 0x84}, NO_PAIR},       // keypad 9 PgUp
    {0x4A, false, KeyGroup::grey,     {'-', 0x4A},  {'-', 0x4A},  {0x00, 0x8E}, {0x00, 0x4A}},  // grey -
    {0x4B, false, KeyGroup::keypad,   {0x00, 0x4B}, {'4', 0x4B},  {0x00, 0x73}, NO_PAIR},       // keypad 4 Left
    {0x4C, false, KeyGroup::keypad,   {0x00, 0x4C}, {'5', 0x4C},  {0x00, 0x8F}, NO_PAIR},       // keypad 5 (centre)
    {0x4D, false, KeyGroup::keypad,   {0x00, 0x4D}, {'6', 0x4D},  {0x00, 0x74}, NO_PAIR},       // keypad 6 Right
    {0x4E, false, KeyGroup::grey,     {'+', 0x4E},  {'+', 0x4E},  {0x00, 0x90}, {0x00, 0x4E}},  // grey +
    {0x4F, false, KeyGroup::keypad,   {0x00, 0x4F}, {'1', 0x4F},  {0x00, 0x75}, NO_PAIR},       // keypad 1 End
    {0x50, false, KeyGroup::keypad,   {0x00, 0x50}, {'2', 0x50},  {0x00, 0x91}, NO_PAIR},       // keypad 2 Down
    {0x51, false, KeyGroup::keypad,   {0x00, 0x51}, {'3', 0x51},  {0x00, 0x76}, NO_PAIR},       // keypad 3 PgDn
    {0x52, false, KeyGroup::keypad,   {0x00, 0x52}, {'0', 0x52},  {0x00, 0x92}, NO_PAIR},       // keypad 0 Ins
    {0x53, false, KeyGroup::keypad,   {0x00, 0x53}, {'.', 0x53},  {0x00, 0x93}, NO_PAIR},       // keypad . Del
    {0x56, false, KeyGroup::typing,   {'\\', 0x56}, {'|', 0x56},  {0x1C, 0x56}, {0x00, 0x56}},  // \ | beside the left Shift (102-key)
    {0x57, false, KeyGroup::function, {0x00, 0x85}, {0x00, 0x87}, {0x00, 0x89}, {0x00, 0x8B}},  // F11
    {0x58, false, KeyGroup::function, {0x00, 0x86}, {0x00, 0x88}, {0x00, 0x8A}, {0x00, 0x8C}},  // F12
    {0x1C, true,  KeyGroup::control,  {0x0D, 0x1C}, {0x0D, 0x1C}, {0x0A, 0x1C}, {0x00, 0xA6}},  // keypad Enter
    {0x35, true,  KeyGroup::grey,     {'/', 0xE0},  {'/', 0xE0},  {0x00, 0x95}, {0x00, 0xA4}},  // keypad /
    {0x37, true,  KeyGroup::function, NO_PAIR,      NO_PAIR,      {0x00, 0x72}, NO_PAIR},       // PrtSc
    {0x47, true,  KeyGroup::function, {0x00, 0x47}, {0x00, 0x47}, {0x00, 0x77}, {0x00, 0x97}},  // Home
    {0x48, true,  KeyGroup::function, {0x00, 0x48}, {0x00, 0x48}, {0x00, 0x8D}, {0x00, 0x98}},  // Up
    {0x49, true,  KeyGroup::function, {0x00, 0x49}, {0x00, 0x49}, {0x00, 0x84}, {0x00, 0x99}},  // PgUp
    {0x4B, true,  KeyGroup::function, {0x00, 0x4B}, {0x00, 0x4B}, {0x00, 0x73}, {0x00, 0x9B}},  // Left
    {0x4D, true,  KeyGroup::function, {0x00, 0x4D}, {0x00, 0x4D}, {0x00, 0x74}, {0x00, 0x9D}},  // Right
    {0x4F, true,  KeyGroup::function, {0x00, 0x4F}, {0x00, 0x4F}, {0x00, 0x75}, {0x00, 0x9F}},  // End
    {0x50, true,  KeyGroup::function, {0x00, 0x50}, {0x00, 0x50}, {0x00, 0x91}, {0x00, 0xA0}},  // Down
    {0x51, true,  KeyGroup::function, {0x00, 0x51}, {0x00, 0x51}, {0x00, 0x76}, {0x00, 0xA1}},  // PgDn
    {0x52, true,  KeyGroup::function, {0x00, 0x52}, {0x00, 0x52}, {0x00, 0x92}, {0x00, 0xA2}},  // Ins
    {0x53, true,  KeyGroup::function, {0x00, 0x53}, {0x00, 0x53}, {0x00, 0x93}, {0x00, 0xA3}},  // Del
};
// clang-format on

constexpr std::size_t pc_key_index(ScanCode scan, bool extended) {
    return (extended ? 0x80u : 0x00u) | (scan & 0x7Fu);
}

// Row number + 1 of every (scan, extended) key; 0 where there is no row.
inline constexpr auto pc_key_rows_by_code = [] {
    std::array<std::uint8_t, 0x100> index{};
    for (std::size_t i = 0; i < std::size(pc_keyboard); ++i) {
        index[pc_key_index(pc_keyboard[i].scan, pc_keyboard[i].extended)] = static_cast<std::uint8_t>(i + 1);
    }
    return index;
}();

constexpr bool pc_keys_are_unique_and_in_set_1() {
    std::array<bool, 0x100> seen{};
    for (const PcKeyRow& row : pc_keyboard) {
        const std::size_t i = pc_key_index(row.scan, row.extended);
        if (row.scan == 0x00 || row.scan >= 0x80 || seen[i]) return false;
        seen[i] = true;
    }
    return true;
}
static_assert(pc_keys_are_unique_and_in_set_1(), "one row per physical key");
static_assert(std::size(pc_keyboard) < 0xFF);

constexpr bool letters_follow_the_bios_rules() {
    for (const PcKeyRow& row : pc_keyboard) {
        if (row.group != KeyGroup::letter) continue;
        const std::uint8_t c = row.plain.character;
        if (c < 'a' || c > 'z') return false;
        if (row.shift != KeyPress{static_cast<std::uint8_t>(c - 'a' + 'A'), row.scan}) return false;
        if (row.ctrl != KeyPress{static_cast<std::uint8_t>(c & 0x1F), row.scan}) return false;
        if (row.alt != KeyPress{0x00, row.scan}) return false;  // Alt with a letter: scan code only
    }
    return true;
}
static_assert(letters_follow_the_bios_rules());

// Row number + 1 of a key, 0 for none. Numbers rather than pointers: GCC's
// sanitizers make a pointer compared with null no constant expression.
constexpr std::size_t pc_key_row_number(ScanCode scan, bool extended) {
    return scan >= 0x80 ? 0 : pc_key_rows_by_code[pc_key_index(scan, extended)];
}

constexpr const PcKeyRow* find_pc_key(ScanCode scan, bool extended) {
    const std::size_t n = pc_key_row_number(scan, extended);
    return n == 0 ? nullptr : &pc_keyboard[n - 1];
}

// The BIOS step: the pair a key press gives, or nothing. With more than one
// of them held, Alt wins over Ctrl and Ctrl over Shift. Caps Lock changes
// letters only; Num Lock changes the keypad's digit keys only, and Shift
// turns it round for them. Alt with a keypad digit gives nothing: the
// digits typed while Alt is held compose one character, which the back end
// delivers as (character, 0) when Alt is released.
constexpr std::optional<KeyPress> bios_key_press(ScanCode scan, bool extended, PcModifiers mods) {
    const std::size_t n = pc_key_row_number(scan, extended);
    if (n == 0) return std::nullopt;
    const PcKeyRow& row = pc_keyboard[n - 1];
    bool second = mods.shift;
    if (row.group == KeyGroup::letter) second = mods.shift != mods.caps_lock;
    if (row.group == KeyGroup::keypad) second = mods.shift != mods.num_lock;
    const KeyPress press = mods.alt ? row.alt : mods.ctrl ? row.ctrl : second ? row.shift : row.plain;
    if (press == NO_PAIR) return std::nullopt;
    return press;
}

// Every key of the table by name, for the tables that map a host's keys to
// PC keys.
namespace pc_key {
// clang-format off
inline constexpr PcKey esc{0x01};
inline constexpr PcKey digit_1{0x02}, digit_2{0x03}, digit_3{0x04}, digit_4{0x05}, digit_5{0x06},
                       digit_6{0x07}, digit_7{0x08}, digit_8{0x09}, digit_9{0x0A}, digit_0{0x0B};
inline constexpr PcKey minus{0x0C}, equals{0x0D}, backspace{0x0E}, tab{0x0F};
inline constexpr PcKey q{0x10}, w{0x11}, e{0x12}, r{0x13}, t{0x14}, y{0x15}, u{0x16}, i{0x17}, o{0x18}, p{0x19};
inline constexpr PcKey left_bracket{0x1A}, right_bracket{0x1B}, enter{0x1C};
inline constexpr PcKey a{0x1E}, s{0x1F}, d{0x20}, f{0x21}, g{0x22}, h{0x23}, j{0x24}, k{0x25}, l{0x26};
inline constexpr PcKey semicolon{0x27}, apostrophe{0x28}, grave{0x29}, backslash{0x2B};
inline constexpr PcKey z{0x2C}, x{0x2D}, c{0x2E}, v{0x2F}, b{0x30}, n{0x31}, m{0x32};
inline constexpr PcKey comma{0x33}, period{0x34}, slash{0x35}, keypad_multiply{0x37}, space{0x39};
inline constexpr PcKey f1{0x3B}, f2{0x3C}, f3{0x3D}, f4{0x3E}, f5{0x3F}, f6{0x40}, f7{0x41}, f8{0x42},
                       f9{0x43}, f10{0x44}, f11{0x57}, f12{0x58};
inline constexpr PcKey keypad_7{0x47}, keypad_8{0x48}, keypad_9{0x49}, grey_minus{0x4A};
inline constexpr PcKey keypad_4{0x4B}, keypad_5{0x4C}, keypad_6{0x4D}, grey_plus{0x4E};
inline constexpr PcKey keypad_1{0x4F}, keypad_2{0x50}, keypad_3{0x51}, keypad_0{0x52}, keypad_period{0x53};
inline constexpr PcKey national{NATIONAL_KEY_SCAN};  // beside the left Shift (102-key)
inline constexpr PcKey keypad_enter{0x1C, true}, keypad_divide{0x35, true}, print_screen{0x37, true};
inline constexpr PcKey home{0x47, true}, up{0x48, true}, page_up{0x49, true}, left{0x4B, true};
inline constexpr PcKey right{0x4D, true}, end{0x4F, true}, down{0x50, true}, page_down{0x51, true};
inline constexpr PcKey insert{0x52, true}, del{0x53, true};
// clang-format on
}  // namespace pc_key

constexpr const PcKeyRow* find_pc_key(PcKey key) { return find_pc_key(key.scan, key.extended); }

constexpr std::optional<KeyPress> bios_key_press(PcKey key, PcModifiers mods) {
    return bios_key_press(key.scan, key.extended, mods);
}

// The main-block key that types `c` alone or with Shift (nullptr: none).
constexpr const PcKeyRow* pc_key_typing(std::uint8_t c) {
    for (const PcKeyRow& row : pc_keyboard) {
        if (row.group != KeyGroup::letter && row.group != KeyGroup::typing) continue;
        if (row.plain.character == c || row.shift.character == c) return &row;
    }
    return nullptr;
}

// The main-block key that types the control character `c` with Ctrl
// (Ctrl-2 types the NUL character).
constexpr const PcKeyRow* pc_key_with_ctrl(std::uint8_t c) {
    for (const PcKeyRow& row : pc_keyboard) {
        if (row.group != KeyGroup::letter && row.group != KeyGroup::typing) continue;
        if (row.ctrl != NO_PAIR && row.ctrl.character == c) return &row;
    }
    return nullptr;
}

}  // namespace scrivo
