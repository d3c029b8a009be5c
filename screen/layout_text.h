#pragma once
// Stored screen texts, written as adjacent pieces:
//
//   text(CC_BOLD_ON, "0", CC_BOLD_OFF, " Exit; ", at(26, 23), blanks<32>)
//
// A piece is a string literal, a single byte (a control code or a glyph),
// at(column, row) for CC_AT with its two position bytes, blanks<n>,
// repeat<n>(byte), or a text built before (its NUL left out).
// text() runs at compile time and yields a NUL-terminated byte array.
#include <array>
#include <cstddef>
#include <cstdint>

#include "screen/control_codes.h"

namespace scrivo {

struct AtPiece {
    std::uint8_t column;
    std::uint8_t row;
};

// CC_AT with its position bytes.
constexpr AtPiece at(int column, int row) { return AtPiece{at_position(column), at_position(row)}; }

template <std::size_t N>
struct BlanksPiece {};
template <std::size_t N>
inline constexpr BlanksPiece<N> blanks{};

template <std::size_t N>
struct RepeatPiece {
    std::uint8_t byte;
};
template <std::size_t N>
constexpr RepeatPiece<N> repeat(std::uint8_t byte) {
    return RepeatPiece<N>{byte};
}

namespace layout_detail {

template <class P>
struct PieceSize;
template <std::size_t N>
struct PieceSize<char[N]> {
    static constexpr std::size_t value = N - 1;
};
template <>
struct PieceSize<std::uint8_t> {
    static constexpr std::size_t value = 1;
};
template <>
struct PieceSize<AtPiece> {
    static constexpr std::size_t value = 3;
};
template <std::size_t N>
struct PieceSize<BlanksPiece<N>> {
    static constexpr std::size_t value = N;
};
template <std::size_t N>
struct PieceSize<RepeatPiece<N>> {
    static constexpr std::size_t value = N;
};
template <std::size_t N>
struct PieceSize<std::array<std::uint8_t, N>> {
    static constexpr std::size_t value = N - 1;
};

template <std::size_t Size, std::size_t N>
constexpr void append(std::array<std::uint8_t, Size>& out, std::size_t& i, const char (&s)[N]) {
    for (std::size_t k = 0; k + 1 < N; ++k) out[i++] = static_cast<std::uint8_t>(s[k]);
}
template <std::size_t Size>
constexpr void append(std::array<std::uint8_t, Size>& out, std::size_t& i, std::uint8_t byte) {
    out[i++] = byte;
}
template <std::size_t Size>
constexpr void append(std::array<std::uint8_t, Size>& out, std::size_t& i, AtPiece a) {
    out[i++] = CC_AT;
    out[i++] = a.column;
    out[i++] = a.row;
}
template <std::size_t Size, std::size_t N>
constexpr void append(std::array<std::uint8_t, Size>& out, std::size_t& i, BlanksPiece<N>) {
    for (std::size_t k = 0; k < N; ++k) out[i++] = ' ';
}

template <std::size_t Size, std::size_t N>
constexpr void append(std::array<std::uint8_t, Size>& out, std::size_t& i, RepeatPiece<N> r) {
    for (std::size_t k = 0; k < N; ++k) out[i++] = r.byte;
}
template <std::size_t Size, std::size_t N>
constexpr void append(std::array<std::uint8_t, Size>& out, std::size_t& i,
                      const std::array<std::uint8_t, N>& t) {
    for (std::size_t k = 0; k + 1 < N; ++k) out[i++] = t[k];
}

}  // namespace layout_detail

template <class... P>
consteval auto text(const P&... pieces) {
    constexpr std::size_t length = (layout_detail::PieceSize<P>::value + ... + 0);
    std::array<std::uint8_t, length + 1> out{};
    std::size_t i = 0;
    (layout_detail::append(out, i, pieces), ...);
    out[length] = 0;
    return out;
}

}  // namespace scrivo
