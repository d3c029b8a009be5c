#include "window/sdl_keys.h"

#include <iterator>

namespace scrivo::window {

// Make codes of scan code set 1; extended keys are the cursor block's twins of keypad keys and the
// other keys that come with the E0 prefix.
constexpr SdlKeyRow sdl_keys[] = {
    //SDL scancode                       scan  extended role
    {SDL_SCANCODE_ESCAPE,                  {0x01, false, KeyRole::command    }},  // Esc
    {SDL_SCANCODE_1,                       {0x02, false, KeyRole::types      }},  // 1
    {SDL_SCANCODE_2,                       {0x03, false, KeyRole::types      }},  // 2
    {SDL_SCANCODE_3,                       {0x04, false, KeyRole::types      }},  // 3
    {SDL_SCANCODE_4,                       {0x05, false, KeyRole::types      }},  // 4
    {SDL_SCANCODE_5,                       {0x06, false, KeyRole::types      }},  // 5
    {SDL_SCANCODE_6,                       {0x07, false, KeyRole::types      }},  // 6
    {SDL_SCANCODE_7,                       {0x08, false, KeyRole::types      }},  // 7
    {SDL_SCANCODE_8,                       {0x09, false, KeyRole::types      }},  // 8
    {SDL_SCANCODE_9,                       {0x0A, false, KeyRole::types      }},  // 9
    {SDL_SCANCODE_0,                       {0x0B, false, KeyRole::types      }},  // 0
    {SDL_SCANCODE_MINUS,                   {0x0C, false, KeyRole::types      }},  // - _
    {SDL_SCANCODE_EQUALS,                  {0x0D, false, KeyRole::types      }},  // = +
    {SDL_SCANCODE_BACKSPACE,               {0x0E, false, KeyRole::command    }},  // Backspace
    {SDL_SCANCODE_TAB,                     {0x0F, false, KeyRole::command    }},  // Tab
    {SDL_SCANCODE_Q,                       {0x10, false, KeyRole::types      }},  // Q
    {SDL_SCANCODE_W,                       {0x11, false, KeyRole::types      }},  // W
    {SDL_SCANCODE_E,                       {0x12, false, KeyRole::types      }},  // E
    {SDL_SCANCODE_R,                       {0x13, false, KeyRole::types      }},  // R
    {SDL_SCANCODE_T,                       {0x14, false, KeyRole::types      }},  // T
    {SDL_SCANCODE_Y,                       {0x15, false, KeyRole::types      }},  // Y
    {SDL_SCANCODE_U,                       {0x16, false, KeyRole::types      }},  // U
    {SDL_SCANCODE_I,                       {0x17, false, KeyRole::types      }},  // I
    {SDL_SCANCODE_O,                       {0x18, false, KeyRole::types      }},  // O
    {SDL_SCANCODE_P,                       {0x19, false, KeyRole::types      }},  // P
    {SDL_SCANCODE_LEFTBRACKET,             {0x1A, false, KeyRole::types      }},  // [ {
    {SDL_SCANCODE_RIGHTBRACKET,            {0x1B, false, KeyRole::types      }},  // ] }
    {SDL_SCANCODE_RETURN,                  {0x1C, false, KeyRole::command    }},  // Enter
    {SDL_SCANCODE_A,                       {0x1E, false, KeyRole::types      }},  // A
    {SDL_SCANCODE_S,                       {0x1F, false, KeyRole::types      }},  // S
    {SDL_SCANCODE_D,                       {0x20, false, KeyRole::types      }},  // D
    {SDL_SCANCODE_F,                       {0x21, false, KeyRole::types      }},  // F
    {SDL_SCANCODE_G,                       {0x22, false, KeyRole::types      }},  // G
    {SDL_SCANCODE_H,                       {0x23, false, KeyRole::types      }},  // H
    {SDL_SCANCODE_J,                       {0x24, false, KeyRole::types      }},  // J
    {SDL_SCANCODE_K,                       {0x25, false, KeyRole::types      }},  // K
    {SDL_SCANCODE_L,                       {0x26, false, KeyRole::types      }},  // L
    {SDL_SCANCODE_SEMICOLON,               {0x27, false, KeyRole::types      }},  // ; :
    {SDL_SCANCODE_APOSTROPHE,              {0x28, false, KeyRole::types      }},  // ' "
    {SDL_SCANCODE_GRAVE,                   {0x29, false, KeyRole::types      }},  // ` ~
    {SDL_SCANCODE_BACKSLASH,               {0x2B, false, KeyRole::types      }},  // \ |
    {SDL_SCANCODE_NONUSHASH,               {0x2B, false, KeyRole::types      }},  // the ISO key in the place of \ |
    {SDL_SCANCODE_Z,                       {0x2C, false, KeyRole::types      }},  // Z
    {SDL_SCANCODE_X,                       {0x2D, false, KeyRole::types      }},  // X
    {SDL_SCANCODE_C,                       {0x2E, false, KeyRole::types      }},  // C
    {SDL_SCANCODE_V,                       {0x2F, false, KeyRole::types      }},  // V
    {SDL_SCANCODE_B,                       {0x30, false, KeyRole::types      }},  // B
    {SDL_SCANCODE_N,                       {0x31, false, KeyRole::types      }},  // N
    {SDL_SCANCODE_M,                       {0x32, false, KeyRole::types      }},  // M
    {SDL_SCANCODE_COMMA,                   {0x33, false, KeyRole::types      }},  // , <
    {SDL_SCANCODE_PERIOD,                  {0x34, false, KeyRole::types      }},  // . >
    {SDL_SCANCODE_SLASH,                   {0x35, false, KeyRole::types      }},  // / ?
    {SDL_SCANCODE_KP_MULTIPLY,             {0x37, false, KeyRole::command    }},  // keypad *
    {SDL_SCANCODE_SPACE,                   {0x39, false, KeyRole::types      }},  // Space
    {SDL_SCANCODE_F1,                      {0x3B, false, KeyRole::command    }},  // F1
    {SDL_SCANCODE_F2,                      {0x3C, false, KeyRole::command    }},  // F2
    {SDL_SCANCODE_F3,                      {0x3D, false, KeyRole::command    }},  // F3
    {SDL_SCANCODE_F4,                      {0x3E, false, KeyRole::command    }},  // F4
    {SDL_SCANCODE_F5,                      {0x3F, false, KeyRole::command    }},  // F5
    {SDL_SCANCODE_F6,                      {0x40, false, KeyRole::command    }},  // F6
    {SDL_SCANCODE_F7,                      {0x41, false, KeyRole::command    }},  // F7
    {SDL_SCANCODE_F8,                      {0x42, false, KeyRole::command    }},  // F8
    {SDL_SCANCODE_F9,                      {0x43, false, KeyRole::command    }},  // F9
    {SDL_SCANCODE_F10,                     {0x44, false, KeyRole::command    }},  // F10
    {SDL_SCANCODE_KP_7,                    {0x47, false, KeyRole::keypad_digit}},  // keypad 7 Home
    {SDL_SCANCODE_KP_8,                    {0x48, false, KeyRole::keypad_digit}},  // keypad 8 Up
    {SDL_SCANCODE_KP_9,                    {0x49, false, KeyRole::keypad_digit}},  // keypad 9 PgUp
    {SDL_SCANCODE_KP_MINUS,                {0x4A, false, KeyRole::command    }},  // grey -
    {SDL_SCANCODE_KP_4,                    {0x4B, false, KeyRole::keypad_digit}},  // keypad 4 Left
    {SDL_SCANCODE_KP_5,                    {0x4C, false, KeyRole::keypad_digit}},  // keypad 5
    {SDL_SCANCODE_KP_6,                    {0x4D, false, KeyRole::keypad_digit}},  // keypad 6 Right
    {SDL_SCANCODE_KP_PLUS,                 {0x4E, false, KeyRole::command    }},  // grey +
    {SDL_SCANCODE_KP_1,                    {0x4F, false, KeyRole::keypad_digit}},  // keypad 1 End
    {SDL_SCANCODE_KP_2,                    {0x50, false, KeyRole::keypad_digit}},  // keypad 2 Down
    {SDL_SCANCODE_KP_3,                    {0x51, false, KeyRole::keypad_digit}},  // keypad 3 PgDn
    {SDL_SCANCODE_KP_0,                    {0x52, false, KeyRole::keypad_digit}},  // keypad 0 Ins
    {SDL_SCANCODE_KP_PERIOD,               {0x53, false, KeyRole::command    }},  // keypad . Del
    {SDL_SCANCODE_NONUSBACKSLASH,          {0x56, false, KeyRole::types      }},  // the key beside the left Shift (102-key)
    {SDL_SCANCODE_F11,                     {0x57, false, KeyRole::command    }},  // F11
    {SDL_SCANCODE_F12,                     {0x58, false, KeyRole::command    }},  // F12
    {SDL_SCANCODE_KP_ENTER,                {0x1C, true , KeyRole::command    }},  // keypad Enter
    {SDL_SCANCODE_KP_DIVIDE,               {0x35, true , KeyRole::command    }},  // keypad /
    {SDL_SCANCODE_PRINTSCREEN,             {0x37, true , KeyRole::command    }},  // PrtSc
    {SDL_SCANCODE_HOME,                    {0x47, true , KeyRole::command    }},  // Home
    {SDL_SCANCODE_UP,                      {0x48, true , KeyRole::command    }},  // Up
    {SDL_SCANCODE_PAGEUP,                  {0x49, true , KeyRole::command    }},  // PgUp
    {SDL_SCANCODE_LEFT,                    {0x4B, true , KeyRole::command    }},  // Left
    {SDL_SCANCODE_RIGHT,                   {0x4D, true , KeyRole::command    }},  // Right
    {SDL_SCANCODE_END,                     {0x4F, true , KeyRole::command    }},  // End
    {SDL_SCANCODE_DOWN,                    {0x50, true , KeyRole::command    }},  // Down
    {SDL_SCANCODE_PAGEDOWN,                {0x51, true , KeyRole::command    }},  // PgDn
    {SDL_SCANCODE_INSERT,                  {0x52, true , KeyRole::command    }},  // Ins
    {SDL_SCANCODE_DELETE,                  {0x53, true , KeyRole::command    }},  // Del
};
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

std::optional<PcKey> pc_key_of(SDL_Scancode scancode) {
    for (const SdlKeyRow& row : sdl_keys) {
        if (row.sdl == scancode) return row.pc;
    }
    return std::nullopt;
}

}  // namespace scrivo::window
