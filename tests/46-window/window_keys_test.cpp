// The window's keyboard: SDL's physical keys name the PC's. The table covers
// the whole PC keyboard, one row a key (checked where it is defined); what
// the keys then give is the key translator's (tests/20-keyboard).
#include <SDL_keyboard.h>
#include <gtest/gtest.h>

#include "window/sdl_keys.h"

namespace scrivo {
namespace {

using namespace window;

TEST(SdlKeys, PhysicalKeysKnowTheirPcScanCodeAndTwin) {
    struct Case {
        SDL_Scancode sdl;
        PcKey pc;
    };
    const Case cases[] = {
        {SDL_SCANCODE_KP_MINUS, {0x4A, false}},  // grey minus, not the main row's
        {SDL_SCANCODE_MINUS, {0x0C, false}},
        {SDL_SCANCODE_KP_PLUS, {0x4E, false}},
        {SDL_SCANCODE_EQUALS, {0x0D, false}},
        {SDL_SCANCODE_KP_8, {0x48, false}},
        {SDL_SCANCODE_UP, {0x48, true}},  // the cursor block's twin
        {SDL_SCANCODE_KP_ENTER, {0x1C, true}},
        {SDL_SCANCODE_KP_DIVIDE, {0x35, true}},
        {SDL_SCANCODE_NONUSBACKSLASH, {0x56, false}},
        {SDL_SCANCODE_NONUSHASH, {0x2B, false}},  // where an ISO keyboard has the backslash key
        {SDL_SCANCODE_F10, {0x44, false}},
        {SDL_SCANCODE_F11, {0x57, false}},
        {SDL_SCANCODE_PRINTSCREEN, {0x37, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.sdl));
        EXPECT_EQ(pc_key_of(c.sdl), c.pc);
    }
    for (SDL_Scancode modifier : {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RCTRL, SDL_SCANCODE_LALT,
                                  SDL_SCANCODE_NUMLOCKCLEAR, SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_LGUI}) {
        EXPECT_FALSE(pc_key_of(modifier)) << SDL_GetScancodeName(modifier);
    }
}

TEST(SdlKeys, AltWithTheMainEnterIsTheWindowsOwnKey) {
    struct Case {
        const char* what;
        SDL_Scancode scancode;
        Uint16 mod;
        bool toggles;
    };
    // clang-format off
    const Case cases[] = {
        {"left Alt with Enter",                 SDL_SCANCODE_RETURN,   KMOD_LALT,             true},
        {"right Alt with Enter",                SDL_SCANCODE_RETURN,   KMOD_RALT,             true},
        {"with Shift too",                      SDL_SCANCODE_RETURN,   KMOD_LALT | KMOD_LSHIFT, true},
        {"with Num Lock on",                    SDL_SCANCODE_RETURN,   KMOD_LALT | KMOD_NUM,  true},
        {"Enter alone is the program's",        SDL_SCANCODE_RETURN,   KMOD_NONE,             false},
        {"Ctrl-Enter is the program's",         SDL_SCANCODE_RETURN,   KMOD_LCTRL,            false},
        {"Ctrl-Alt-Enter is not the window's",  SDL_SCANCODE_RETURN,   KMOD_LCTRL | KMOD_LALT, false},
        {"Alt with the keypad's Enter",         SDL_SCANCODE_KP_ENTER, KMOD_LALT,             false},
        {"Alt with another key",                SDL_SCANCODE_F,        KMOD_LALT,             false},
    };
    // clang-format on
    for (const Case& c : cases) {
        const SDL_Keysym key{c.scancode, SDL_GetKeyFromScancode(c.scancode), c.mod, 0};
        EXPECT_EQ(toggles_full_screen(key), c.toggles) << c.what;
    }
}

}  // namespace
}  // namespace scrivo
