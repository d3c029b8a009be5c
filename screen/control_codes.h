#pragma once
#include <cstdint>

namespace scrivo {

// Control codes that texts embed. Every other byte below 0x1E does nothing.
inline constexpr std::uint8_t CC_BEEP = 0x07;
inline constexpr std::uint8_t CC_HOME = 0x08;
inline constexpr std::uint8_t CC_TAB_BLANK = 0x09;
inline constexpr std::uint8_t CC_NEWLINE = 0x0A;
inline constexpr std::uint8_t CC_ERASE_EOL = 0x0B;
inline constexpr std::uint8_t CC_CLEAR = 0x0C;
inline constexpr std::uint8_t CC_RETURN = 0x0D;
inline constexpr std::uint8_t CC_BLINK_ON = 0x0E;
inline constexpr std::uint8_t CC_BLINK_OFF = 0x0F;
inline constexpr std::uint8_t CC_AT = 0x10;  // column and row bytes follow
inline constexpr std::uint8_t CC_REVERSE_ON = 0x12;
inline constexpr std::uint8_t CC_REVERSE_OFF = 0x13;
inline constexpr std::uint8_t CC_UNDERLINE_ON = 0x14;
inline constexpr std::uint8_t CC_UNDERLINE_OFF = 0x15;
inline constexpr std::uint8_t CC_UP = 0x17;
inline constexpr std::uint8_t CC_RIGHT = 0x18;
inline constexpr std::uint8_t CC_LEFT = 0x19;
inline constexpr std::uint8_t CC_DOWN = 0x1A;
inline constexpr std::uint8_t CC_BOLD_OFF = 0x1C;
inline constexpr std::uint8_t CC_BOLD_ON = 0x1D;
inline constexpr std::uint8_t CC_LITERAL = 0xFF;  // the next byte is a glyph

// A CC_AT position byte is masked to 7 bits, so a text writes 0 as 0x80
// (a zero byte would end the text); row 0x7F (written 0xFF) is the status line.
inline constexpr std::uint8_t AT_POSITION_MASK = 0x7F;
inline constexpr std::uint8_t AT_ZERO = 0x80;
inline constexpr std::uint8_t AT_STATUS_ROW = 0xFF;

// The byte that a text or a caller sends for a CC_AT column or row.
constexpr std::uint8_t at_position(int n) { return n == 0 ? AT_ZERO : static_cast<std::uint8_t>(n); }

// Window geometry.
inline constexpr int WINDOW_TOP = 0;
inline constexpr int WINDOW_BOTTOM = 22;
inline constexpr int WINDOW_RIGHT = 79;
inline constexpr int STATUS_ROW = WINDOW_BOTTOM + 1;

}  // namespace scrivo
