#include "window/sdl_keys.h"

#include <iterator>

namespace scrivo::window {

// Make codes of scan code set 1; extended keys are the cursor block's twins of keypad keys and the
// other keys that come with the E0 prefix.
// clang-format off
constexpr SdlKeyRow sdl_keys[] = {
    //SDL scancode                       scan  extended
    {SDL_SCANCODE_ESCAPE,                  {0x01, false}},  // Esc
    {SDL_SCANCODE_1,                       {0x02, false}},  // 1
    {SDL_SCANCODE_2,                       {0x03, false}},  // 2
    {SDL_SCANCODE_3,                       {0x04, false}},  // 3
    {SDL_SCANCODE_4,                       {0x05, false}},  // 4
    {SDL_SCANCODE_5,                       {0x06, false}},  // 5
    {SDL_SCANCODE_6,                       {0x07, false}},  // 6
    {SDL_SCANCODE_7,                       {0x08, false}},  // 7
    {SDL_SCANCODE_8,                       {0x09, false}},  // 8
    {SDL_SCANCODE_9,                       {0x0A, false}},  // 9
    {SDL_SCANCODE_0,                       {0x0B, false}},  // 0
    {SDL_SCANCODE_MINUS,                   {0x0C, false}},  // - _
    {SDL_SCANCODE_EQUALS,                  {0x0D, false}},  // = +
    {SDL_SCANCODE_BACKSPACE,               {0x0E, false}},  // Backspace
    {SDL_SCANCODE_TAB,                     {0x0F, false}},  // Tab
    {SDL_SCANCODE_Q,                       {0x10, false}},  // Q
    {SDL_SCANCODE_W,                       {0x11, false}},  // W
    {SDL_SCANCODE_E,                       {0x12, false}},  // E
    {SDL_SCANCODE_R,                       {0x13, false}},  // R
    {SDL_SCANCODE_T,                       {0x14, false}},  // T
    {SDL_SCANCODE_Y,                       {0x15, false}},  // Y
    {SDL_SCANCODE_U,                       {0x16, false}},  // U
    {SDL_SCANCODE_I,                       {0x17, false}},  // I
    {SDL_SCANCODE_O,                       {0x18, false}},  // O
    {SDL_SCANCODE_P,                       {0x19, false}},  // P
    {SDL_SCANCODE_LEFTBRACKET,             {0x1A, false}},  // [ {
    {SDL_SCANCODE_RIGHTBRACKET,            {0x1B, false}},  // ] }
    {SDL_SCANCODE_RETURN,                  {0x1C, false}},  // Enter
    {SDL_SCANCODE_A,                       {0x1E, false}},  // A
    {SDL_SCANCODE_S,                       {0x1F, false}},  // S
    {SDL_SCANCODE_D,                       {0x20, false}},  // D
    {SDL_SCANCODE_F,                       {0x21, false}},  // F
    {SDL_SCANCODE_G,                       {0x22, false}},  // G
    {SDL_SCANCODE_H,                       {0x23, false}},  // H
    {SDL_SCANCODE_J,                       {0x24, false}},  // J
    {SDL_SCANCODE_K,                       {0x25, false}},  // K
    {SDL_SCANCODE_L,                       {0x26, false}},  // L
    {SDL_SCANCODE_SEMICOLON,               {0x27, false}},  // ; :
    {SDL_SCANCODE_APOSTROPHE,              {0x28, false}},  // ' "
    {SDL_SCANCODE_GRAVE,                   {0x29, false}},  // ` ~
    {SDL_SCANCODE_BACKSLASH,               {0x2B, false}},  // \ |
    {SDL_SCANCODE_NONUSHASH,               {0x2B, false}},  // the ISO key in the place of \ |
    {SDL_SCANCODE_Z,                       {0x2C, false}},  // Z
    {SDL_SCANCODE_X,                       {0x2D, false}},  // X
    {SDL_SCANCODE_C,                       {0x2E, false}},  // C
    {SDL_SCANCODE_V,                       {0x2F, false}},  // V
    {SDL_SCANCODE_B,                       {0x30, false}},  // B
    {SDL_SCANCODE_N,                       {0x31, false}},  // N
    {SDL_SCANCODE_M,                       {0x32, false}},  // M
    {SDL_SCANCODE_COMMA,                   {0x33, false}},  // , <
    {SDL_SCANCODE_PERIOD,                  {0x34, false}},  // . >
    {SDL_SCANCODE_SLASH,                   {0x35, false}},  // / ?
    {SDL_SCANCODE_KP_MULTIPLY,             {0x37, false}},  // keypad *
    {SDL_SCANCODE_SPACE,                   {0x39, false}},  // Space
    {SDL_SCANCODE_F1,                      {0x3B, false}},  // F1
    {SDL_SCANCODE_F2,                      {0x3C, false}},  // F2
    {SDL_SCANCODE_F3,                      {0x3D, false}},  // F3
    {SDL_SCANCODE_F4,                      {0x3E, false}},  // F4
    {SDL_SCANCODE_F5,                      {0x3F, false}},  // F5
    {SDL_SCANCODE_F6,                      {0x40, false}},  // F6
    {SDL_SCANCODE_F7,                      {0x41, false}},  // F7
    {SDL_SCANCODE_F8,                      {0x42, false}},  // F8
    {SDL_SCANCODE_F9,                      {0x43, false}},  // F9
    {SDL_SCANCODE_F10,                     {0x44, false}},  // F10
    {SDL_SCANCODE_KP_7,                    {0x47, false}},  // keypad 7 Home
    {SDL_SCANCODE_KP_8,                    {0x48, false}},  // keypad 8 Up
    {SDL_SCANCODE_KP_9,                    {0x49, false}},  // keypad 9 PgUp
    {SDL_SCANCODE_KP_MINUS,                {0x4A, false}},  // grey -
    {SDL_SCANCODE_KP_4,                    {0x4B, false}},  // keypad 4 Left
    {SDL_SCANCODE_KP_5,                    {0x4C, false}},  // keypad 5
    {SDL_SCANCODE_KP_6,                    {0x4D, false}},  // keypad 6 Right
    {SDL_SCANCODE_KP_PLUS,                 {0x4E, false}},  // grey +
    {SDL_SCANCODE_KP_1,                    {0x4F, false}},  // keypad 1 End
    {SDL_SCANCODE_KP_2,                    {0x50, false}},  // keypad 2 Down
    {SDL_SCANCODE_KP_3,                    {0x51, false}},  // keypad 3 PgDn
    {SDL_SCANCODE_KP_0,                    {0x52, false}},  // keypad 0 Ins
    {SDL_SCANCODE_KP_PERIOD,               {0x53, false}},  // keypad . Del
    {SDL_SCANCODE_NONUSBACKSLASH,          {0x56, false}},  // the key beside the left Shift (102-key)
    {SDL_SCANCODE_F11,                     {0x57, false}},  // F11
    {SDL_SCANCODE_F12,                     {0x58, false}},  // F12
    {SDL_SCANCODE_KP_ENTER,                {0x1C, true }},  // keypad Enter
    {SDL_SCANCODE_KP_DIVIDE,               {0x35, true }},  // keypad /
    {SDL_SCANCODE_PRINTSCREEN,             {0x37, true }},  // PrtSc
    {SDL_SCANCODE_HOME,                    {0x47, true }},  // Home
    {SDL_SCANCODE_UP,                      {0x48, true }},  // Up
    {SDL_SCANCODE_PAGEUP,                  {0x49, true }},  // PgUp
    {SDL_SCANCODE_LEFT,                    {0x4B, true }},  // Left
    {SDL_SCANCODE_RIGHT,                   {0x4D, true }},  // Right
    {SDL_SCANCODE_END,                     {0x4F, true }},  // End
    {SDL_SCANCODE_DOWN,                    {0x50, true }},  // Down
    {SDL_SCANCODE_PAGEDOWN,                {0x51, true }},  // PgDn
    {SDL_SCANCODE_INSERT,                  {0x52, true }},  // Ins
    {SDL_SCANCODE_DELETE,                  {0x53, true }},  // Del
};
// clang-format on
const int sdl_key_count = static_cast<int>(std::size(sdl_keys));

constexpr bool one_row_per_sdl_key() {
    for (std::size_t i = 0; i < std::size(sdl_keys); ++i) {
        for (std::size_t j = i + 1; j < std::size(sdl_keys); ++j) {
            if (sdl_keys[i].sdl == sdl_keys[j].sdl) return false;
        }
    }
    return true;
}
static_assert(one_row_per_sdl_key());

constexpr bool every_row_is_a_pc_key() {
    for (const SdlKeyRow& row : sdl_keys) {
        if (pc_key_row_number(row.pc.scan, row.pc.extended) == 0) return false;
    }
    return true;
}
static_assert(every_row_is_a_pc_key(), "each SDL key maps to a key of the PC keyboard table");

std::optional<PcKey> pc_key_of(SDL_Scancode scancode) {
    for (const SdlKeyRow& row : sdl_keys) {
        if (row.sdl == scancode) return row.pc;
    }
    return std::nullopt;
}

}  // namespace scrivo::window
