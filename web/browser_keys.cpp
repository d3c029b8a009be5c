#include "web/browser_keys.h"

#include <iterator>

namespace scrivo::web {

namespace {

using namespace std::string_view_literals;

// Whether a key value is the text of one character (a name such as "Enter"
// or "Dead" is longer): one UTF-8 sequence.
bool is_one_character(std::string_view key) {
    if (key.empty()) return false;
    const auto b0 = static_cast<unsigned char>(key[0]);
    const std::size_t length = b0 < 0x80           ? 1
                               : (b0 >> 5) == 0x6  ? 2
                               : (b0 >> 4) == 0xE  ? 3
                               : (b0 >> 3) == 0x1E ? 4
                                                   : 0;
    return length != 0 && key.size() == length;
}

bool is_alt(std::string_view code) { return code == "AltLeft"sv || code == "AltRight"sv; }

}  // namespace

// Make codes of scan code set 1; extended keys are the cursor block's twins of keypad keys and the
// other keys that come with the E0 prefix. Browsers name the ISO key in the place of \ | "Backslash".
// clang-format off
constexpr BrowserKeyRow browser_keys[] = {
    //code                 scan  extended
    {"Escape",             {0x01, false}},  // Esc
    {"Digit1",             {0x02, false}},  // 1
    {"Digit2",             {0x03, false}},  // 2
    {"Digit3",             {0x04, false}},  // 3
    {"Digit4",             {0x05, false}},  // 4
    {"Digit5",             {0x06, false}},  // 5
    {"Digit6",             {0x07, false}},  // 6
    {"Digit7",             {0x08, false}},  // 7
    {"Digit8",             {0x09, false}},  // 8
    {"Digit9",             {0x0A, false}},  // 9
    {"Digit0",             {0x0B, false}},  // 0
    {"Minus",              {0x0C, false}},  // - _
    {"Equal",              {0x0D, false}},  // = +
    {"Backspace",          {0x0E, false}},  // Backspace
    {"Tab",                {0x0F, false}},  // Tab
    {"KeyQ",               {0x10, false}},  // Q
    {"KeyW",               {0x11, false}},  // W
    {"KeyE",               {0x12, false}},  // E
    {"KeyR",               {0x13, false}},  // R
    {"KeyT",               {0x14, false}},  // T
    {"KeyY",               {0x15, false}},  // Y
    {"KeyU",               {0x16, false}},  // U
    {"KeyI",               {0x17, false}},  // I
    {"KeyO",               {0x18, false}},  // O
    {"KeyP",               {0x19, false}},  // P
    {"BracketLeft",        {0x1A, false}},  // [ {
    {"BracketRight",       {0x1B, false}},  // ] }
    {"Enter",              {0x1C, false}},  // Enter
    {"KeyA",               {0x1E, false}},  // A
    {"KeyS",               {0x1F, false}},  // S
    {"KeyD",               {0x20, false}},  // D
    {"KeyF",               {0x21, false}},  // F
    {"KeyG",               {0x22, false}},  // G
    {"KeyH",               {0x23, false}},  // H
    {"KeyJ",               {0x24, false}},  // J
    {"KeyK",               {0x25, false}},  // K
    {"KeyL",               {0x26, false}},  // L
    {"Semicolon",          {0x27, false}},  // ; :
    {"Quote",              {0x28, false}},  // ' "
    {"Backquote",          {0x29, false}},  // ` ~
    {"Backslash",          {0x2B, false}},  // \ |
    {"KeyZ",               {0x2C, false}},  // Z
    {"KeyX",               {0x2D, false}},  // X
    {"KeyC",               {0x2E, false}},  // C
    {"KeyV",               {0x2F, false}},  // V
    {"KeyB",               {0x30, false}},  // B
    {"KeyN",               {0x31, false}},  // N
    {"KeyM",               {0x32, false}},  // M
    {"Comma",              {0x33, false}},  // , <
    {"Period",             {0x34, false}},  // . >
    {"Slash",              {0x35, false}},  // / ?
    {"NumpadMultiply",     {0x37, false}},  // keypad *
    {"Space",              {0x39, false}},  // Space
    {"F1",                 {0x3B, false}},  // F1
    {"F2",                 {0x3C, false}},  // F2
    {"F3",                 {0x3D, false}},  // F3
    {"F4",                 {0x3E, false}},  // F4
    {"F5",                 {0x3F, false}},  // F5
    {"F6",                 {0x40, false}},  // F6
    {"F7",                 {0x41, false}},  // F7
    {"F8",                 {0x42, false}},  // F8
    {"F9",                 {0x43, false}},  // F9
    {"F10",                {0x44, false}},  // F10
    {"Numpad7",            {0x47, false}},  // keypad 7 Home
    {"Numpad8",            {0x48, false}},  // keypad 8 Up
    {"Numpad9",            {0x49, false}},  // keypad 9 PgUp
    {"NumpadSubtract",     {0x4A, false}},  // grey -
    {"Numpad4",            {0x4B, false}},  // keypad 4 Left
    {"Numpad5",            {0x4C, false}},  // keypad 5
    {"Numpad6",            {0x4D, false}},  // keypad 6 Right
    {"NumpadAdd",          {0x4E, false}},  // grey +
    {"Numpad1",            {0x4F, false}},  // keypad 1 End
    {"Numpad2",            {0x50, false}},  // keypad 2 Down
    {"Numpad3",            {0x51, false}},  // keypad 3 PgDn
    {"Numpad0",            {0x52, false}},  // keypad 0 Ins
    {"NumpadDecimal",      {0x53, false}},  // keypad . Del
    {"IntlBackslash",      {0x56, false}},  // the key beside the left Shift (102-key)
    {"F11",                {0x57, false}},  // F11
    {"F12",                {0x58, false}},  // F12
    {"NumpadEnter",        {0x1C, true }},  // keypad Enter
    {"NumpadDivide",       {0x35, true }},  // keypad /
    {"PrintScreen",        {0x37, true }},  // PrtSc
    {"Home",               {0x47, true }},  // Home
    {"ArrowUp",            {0x48, true }},  // Up
    {"PageUp",             {0x49, true }},  // PgUp
    {"ArrowLeft",          {0x4B, true }},  // Left
    {"ArrowRight",         {0x4D, true }},  // Right
    {"End",                {0x4F, true }},  // End
    {"ArrowDown",          {0x50, true }},  // Down
    {"PageDown",           {0x51, true }},  // PgDn
    {"Insert",             {0x52, true }},  // Ins
    {"Delete",             {0x53, true }},  // Del
};
// clang-format on
const int browser_key_count = static_cast<int>(std::size(browser_keys));

constexpr bool one_row_per_code() {
    for (std::size_t i = 0; i < std::size(browser_keys); ++i) {
        for (std::size_t j = i + 1; j < std::size(browser_keys); ++j) {
            if (browser_keys[i].code == browser_keys[j].code) return false;
        }
    }
    return true;
}
static_assert(one_row_per_code());

constexpr bool every_row_is_a_pc_key() {
    for (const BrowserKeyRow& row : browser_keys) {
        if (pc_key_row_number(row.pc.scan, row.pc.extended) == 0) return false;
    }
    return true;
}
static_assert(every_row_is_a_pc_key(), "each browser key maps to a key of the PC keyboard table");

std::optional<PcKey> pc_key_of(std::string_view code) {
    for (const BrowserKeyRow& row : browser_keys) {
        if (row.code == code) return row.pc;
    }
    return std::nullopt;
}

bool BrowserKeys::key_down(std::string_view code, std::string_view key, BrowserModifiers m) {
    if (m.meta) return false;
    if (is_alt(code)) return true;  // the browser would move to its menu bar
    const auto pc = pc_key_of(code);
    if (!pc) {
        translator.other_key_down({m.shift, m.ctrl, m.alt, m.caps_lock, m.num_lock});
    } else {
        // AltGr arrives as Ctrl and Alt held together on some systems; its text is what it types.
        const bool ctrl = m.ctrl && !m.alt_graph;
        const bool alt = m.alt && !m.alt_graph;
        bool num_lock = m.num_lock;
        // A keypad key's own value tells which form the browser typed: a digit or the point is the
        // Num Lock form, a name (Home, ArrowUp ...) the cursor form. It decides where the browser
        // cannot say whether Num Lock is on (getModifierState then reads false).
        if (find_pc_key(pc->scan, pc->extended)->group == KeyGroup::keypad && !ctrl && !alt) {
            num_lock = is_one_character(key) != m.shift;
        }
        translator.key_down(*pc, {m.shift, ctrl, alt, m.caps_lock, num_lock});
    }
    if (is_one_character(key)) translator.text_input(key);
    return pc.has_value();
}

bool BrowserKeys::key_up(std::string_view code, bool alt_held) {
    if (!is_alt(code)) return false;
    if (!alt_held) translator.alt_released();
    return true;
}

}  // namespace scrivo::web
