#pragma once
#include <cstdint>

namespace scrivo {

// The program's one-byte code of a key press after translation.
using KeyCode = std::uint8_t;

inline constexpr KeyCode KEY_HOME = 0x08;
inline constexpr KeyCode KEY_TAB = 0x09;
inline constexpr KeyCode KEY_ENTER = 0x0A;
inline constexpr KeyCode KEY_UP = 0x17;
inline constexpr KeyCode KEY_RIGHT = 0x18;
inline constexpr KeyCode KEY_LEFT = 0x19;
inline constexpr KeyCode KEY_DOWN = 0x1A;
inline constexpr KeyCode KEY_RUBOUT = 0x7F;
inline constexpr KeyCode KEY_END = 0x81;
inline constexpr KeyCode KEY_HELP = 0x82;
inline constexpr KeyCode KEY_CANCEL = 0xAA;
inline constexpr KeyCode KEY_SCREEN_DOWN = 0xAB;
inline constexpr KeyCode KEY_SCREEN_UP = 0xAD;
inline constexpr KeyCode KEY_EXIT = 0xEB;
inline constexpr KeyCode KEY_PAGE_UP = 0xFA;
inline constexpr KeyCode KEY_PAGE_DOWN = 0xFB;
inline constexpr KeyCode KEY_NONE = 0xFF;  // an extended key press that is dropped

// The typed characters that are ordinary: blank to tilde.
constexpr bool is_printable(KeyCode code) { return code >= 0x20 && code <= 0x7E; }

// special: a typed character that is not printable; ordinary: everything else.
enum class KeyClass : std::uint8_t { special = 0, ordinary = 1 };

struct Key {
    KeyCode code;
    KeyClass key_class;
    friend bool operator==(Key, Key) = default;
};

}  // namespace scrivo
