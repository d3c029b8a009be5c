/*
 * Translates SDL's physical key codes into the PC keys that the rest of the program works with,
 * and recognises the key combination for full screen. The table goes by SDL scancodes, which name
 * a key's place on the keyboard and not the character the layout puts there: the row for Q means
 * the key right of Tab, even on a layout that types A with it. It holds no modifier state and has
 * no rows for Shift, Ctrl, Alt or the lock keys. A compile-time check runs over the whole table,
 * so a change to the rows that breaks its rule stops the build.
 */
#include "window/sdl_keys.h"

#include <iterator>

namespace scrivo::window {

namespace {

// SDL names the ISO key in the place of \ | NONUSHASH.
// clang-format off
constexpr HostKeyRow<SDL_Scancode> sdl_keys[] = {
    {SDL_SCANCODE_ESCAPE,            pc_key::esc},
    {SDL_SCANCODE_1,                 pc_key::digit_1},
    {SDL_SCANCODE_2,                 pc_key::digit_2},
    {SDL_SCANCODE_3,                 pc_key::digit_3},
    {SDL_SCANCODE_4,                 pc_key::digit_4},
    {SDL_SCANCODE_5,                 pc_key::digit_5},
    {SDL_SCANCODE_6,                 pc_key::digit_6},
    {SDL_SCANCODE_7,                 pc_key::digit_7},
    {SDL_SCANCODE_8,                 pc_key::digit_8},
    {SDL_SCANCODE_9,                 pc_key::digit_9},
    {SDL_SCANCODE_0,                 pc_key::digit_0},
    {SDL_SCANCODE_MINUS,             pc_key::minus},
    {SDL_SCANCODE_EQUALS,            pc_key::equals},
    {SDL_SCANCODE_BACKSPACE,         pc_key::backspace},
    {SDL_SCANCODE_TAB,               pc_key::tab},
    {SDL_SCANCODE_Q,                 pc_key::q},
    {SDL_SCANCODE_W,                 pc_key::w},
    {SDL_SCANCODE_E,                 pc_key::e},
    {SDL_SCANCODE_R,                 pc_key::r},
    {SDL_SCANCODE_T,                 pc_key::t},
    {SDL_SCANCODE_Y,                 pc_key::y},
    {SDL_SCANCODE_U,                 pc_key::u},
    {SDL_SCANCODE_I,                 pc_key::i},
    {SDL_SCANCODE_O,                 pc_key::o},
    {SDL_SCANCODE_P,                 pc_key::p},
    {SDL_SCANCODE_LEFTBRACKET,       pc_key::left_bracket},
    {SDL_SCANCODE_RIGHTBRACKET,      pc_key::right_bracket},
    {SDL_SCANCODE_RETURN,            pc_key::enter},
    {SDL_SCANCODE_A,                 pc_key::a},
    {SDL_SCANCODE_S,                 pc_key::s},
    {SDL_SCANCODE_D,                 pc_key::d},
    {SDL_SCANCODE_F,                 pc_key::f},
    {SDL_SCANCODE_G,                 pc_key::g},
    {SDL_SCANCODE_H,                 pc_key::h},
    {SDL_SCANCODE_J,                 pc_key::j},
    {SDL_SCANCODE_K,                 pc_key::k},
    {SDL_SCANCODE_L,                 pc_key::l},
    {SDL_SCANCODE_SEMICOLON,         pc_key::semicolon},
    {SDL_SCANCODE_APOSTROPHE,        pc_key::apostrophe},
    {SDL_SCANCODE_GRAVE,             pc_key::grave},
    {SDL_SCANCODE_BACKSLASH,         pc_key::backslash},
    {SDL_SCANCODE_NONUSHASH,         pc_key::backslash},
    {SDL_SCANCODE_Z,                 pc_key::z},
    {SDL_SCANCODE_X,                 pc_key::x},
    {SDL_SCANCODE_C,                 pc_key::c},
    {SDL_SCANCODE_V,                 pc_key::v},
    {SDL_SCANCODE_B,                 pc_key::b},
    {SDL_SCANCODE_N,                 pc_key::n},
    {SDL_SCANCODE_M,                 pc_key::m},
    {SDL_SCANCODE_COMMA,             pc_key::comma},
    {SDL_SCANCODE_PERIOD,            pc_key::period},
    {SDL_SCANCODE_SLASH,             pc_key::slash},
    {SDL_SCANCODE_KP_MULTIPLY,       pc_key::keypad_multiply},
    {SDL_SCANCODE_SPACE,             pc_key::space},
    {SDL_SCANCODE_F1,                pc_key::f1},
    {SDL_SCANCODE_F2,                pc_key::f2},
    {SDL_SCANCODE_F3,                pc_key::f3},
    {SDL_SCANCODE_F4,                pc_key::f4},
    {SDL_SCANCODE_F5,                pc_key::f5},
    {SDL_SCANCODE_F6,                pc_key::f6},
    {SDL_SCANCODE_F7,                pc_key::f7},
    {SDL_SCANCODE_F8,                pc_key::f8},
    {SDL_SCANCODE_F9,                pc_key::f9},
    {SDL_SCANCODE_F10,               pc_key::f10},
    {SDL_SCANCODE_KP_7,              pc_key::keypad_7},
    {SDL_SCANCODE_KP_8,              pc_key::keypad_8},
    {SDL_SCANCODE_KP_9,              pc_key::keypad_9},
    {SDL_SCANCODE_KP_MINUS,          pc_key::grey_minus},
    {SDL_SCANCODE_KP_4,              pc_key::keypad_4},
    {SDL_SCANCODE_KP_5,              pc_key::keypad_5},
    {SDL_SCANCODE_KP_6,              pc_key::keypad_6},
    {SDL_SCANCODE_KP_PLUS,           pc_key::grey_plus},
    {SDL_SCANCODE_KP_1,              pc_key::keypad_1},
    {SDL_SCANCODE_KP_2,              pc_key::keypad_2},
    {SDL_SCANCODE_KP_3,              pc_key::keypad_3},
    {SDL_SCANCODE_KP_0,              pc_key::keypad_0},
    {SDL_SCANCODE_KP_PERIOD,         pc_key::keypad_period},
    {SDL_SCANCODE_NONUSBACKSLASH,    pc_key::national},
    {SDL_SCANCODE_F11,               pc_key::f11},
    {SDL_SCANCODE_F12,               pc_key::f12},
    {SDL_SCANCODE_KP_ENTER,          pc_key::keypad_enter},
    {SDL_SCANCODE_KP_DIVIDE,         pc_key::keypad_divide},
    {SDL_SCANCODE_PRINTSCREEN,       pc_key::print_screen},
    {SDL_SCANCODE_HOME,              pc_key::home},
    {SDL_SCANCODE_UP,                pc_key::up},
    {SDL_SCANCODE_PAGEUP,            pc_key::page_up},
    {SDL_SCANCODE_LEFT,              pc_key::left},
    {SDL_SCANCODE_RIGHT,             pc_key::right},
    {SDL_SCANCODE_END,               pc_key::end},
    {SDL_SCANCODE_DOWN,              pc_key::down},
    {SDL_SCANCODE_PAGEDOWN,          pc_key::page_down},
    {SDL_SCANCODE_INSERT,            pc_key::insert},
    {SDL_SCANCODE_DELETE,            pc_key::del},
};
// clang-format on
static_assert(is_complete_host_key_table(sdl_keys));

}  // namespace

// Looks the scancode up in the table above. Two scancodes may lead to one PC key, as BACKSLASH and
// NONUSHASH do, so the PC key cannot be turned back into a single scancode. The keypad's keys and
// the separate cursor keys have rows of their own: KP_7 gives keypad_7 while HOME gives home,
// which keeps the two apart for the steps that follow. The optional result lets a caller tell a
// key without a PC twin from a real one.
std::optional<PcKey> pc_key_of(SDL_Scancode scancode) { return find_host_key(sdl_keys, scancode); }

// True for Alt with the main Enter key. It only answers the question and changes nothing, so the
// caller must do the switching. The keypad's Enter has a scancode of its own, KP_ENTER, and does
// not count.
bool toggles_full_screen(const SDL_Keysym& key) {
    // KMOD_ALT covers the left and the right Alt key, so either will do. The modifiers are tested
    // by mask because key.mod also carries the lock states: comparing for equality would fail
    // whenever Num Lock or Caps Lock is on. Shift makes no difference. Ctrl rules the combination
    // out, which also leaves out AltGr with Enter where the system reports AltGr as Ctrl and Alt
    // together, as Windows does.
    return key.scancode == SDL_SCANCODE_RETURN && (key.mod & KMOD_ALT) && !(key.mod & KMOD_CTRL);
}

}  // namespace scrivo::window
