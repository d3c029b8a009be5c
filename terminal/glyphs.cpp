#include "terminal/glyphs.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "screen/cp437.h"

namespace scrivo::term {

namespace {

// ASCII stand-ins for every byte, sixteen to a line; bytes 0x20-0x7E stand
// for themselves. Where the DEC special graphics set has a glyph (the table
// after this one), that is used instead.
struct StandIns {
    std::array<char, 256> byte{};
};

constexpr std::string_view stand_in_rows[] = {
    " oo*****#o#MFdd*",  // 0x00 blank, faces, card suits, bullets, male, female, notes, sun
    "><|!PS_|^v><L-^v",  // 0x10 arrowheads, arrows, pilcrow, section, right angle
    "CueaaaaceeeiiiAA",  // 0x80 accented letters
    "EaAooouuyOUcLYPf",  // 0x90 accented letters, cent, pound, yen, peseta, florin
    "aiounNao?--%%!<>",  // 0xA0 accented letters, ordinals, fractions, guillemets
    "::#|++++++|+++++",  // 0xB0 shades, box drawing
    "++++-++++++++-++",  // 0xC0 box drawing
    "+++++++++++#_||-",  // 0xD0 box drawing, blocks
    "aBGpSsutFOOd8fen",  // 0xE0 Greek letters, infinity, intersection
    "=+><()/~o..vn2# ",  // 0xF0 identical, comparisons, integrals, degree, dots, root, square
};

static_assert(std::ranges::all_of(stand_in_rows, [](std::string_view r) { return r.size() == 16; }));

constexpr StandIns make_stand_ins() {
    StandIns s;
    for (int b = 0; b < 0x100; ++b) {
        if (b >= 0x20 && b < 0x80) {
            s.byte[b] = static_cast<char>(b);
        } else {
            const int row = b < 0x20 ? b / 16 : b / 16 - 6;
            s.byte[b] = stand_in_rows[row][b % 16];
        }
    }
    s.byte[0x7F] = '^';  // house
    return s;
}

constexpr StandIns stand_ins = make_stand_ins();
static_assert(stand_ins.byte[0x1F] == 'v' && stand_ins.byte[0xFF] == ' ' && stand_ins.byte[0xDB] == '#');
static_assert(stand_ins.byte[0xC4] == '-' && stand_ins.byte[0xCD] == '-' && stand_ins.byte[0xCC] == '+');

// Glyphs that the DEC special graphics set draws; double lines have no DEC
// form and fall back to the single ones.
struct DecGlyph {
    std::uint8_t cp437;
    char dec;
};
constexpr DecGlyph dec_glyphs[] = {
    {0x04, '`'},  // diamond
    {0x07, '~'},  // bullet
    {0x9C, '}'},  // pound sign
    {0xB0, 'a'},  // light shade
    {0xB1, 'a'},  // medium shade
    {0xB2, 'a'},  // dark shade
    {0xB3, 'x'},  // vertical
    {0xB4, 'u'},  // vertical and left
    {0xB5, 'u'},  // vertical single and left double
    {0xB6, 'u'},  // vertical double and left single
    {0xB7, 'k'},  // down double and left single
    {0xB8, 'k'},  // down single and left double
    {0xB9, 'u'},  // double vertical and left
    {0xBA, 'x'},  // double vertical
    {0xBB, 'k'},  // double down and left
    {0xBC, 'j'},  // double up and left
    {0xBD, 'j'},  // up double and left single
    {0xBE, 'j'},  // up single and left double
    {0xBF, 'k'},  // down and left
    {0xC0, 'm'},  // up and right
    {0xC1, 'v'},  // up and horizontal
    {0xC2, 'w'},  // down and horizontal
    {0xC3, 't'},  // vertical and right
    {0xC4, 'q'},  // horizontal
    {0xC5, 'n'},  // vertical and horizontal
    {0xC6, 't'},  // vertical single and right double
    {0xC7, 't'},  // vertical double and right single
    {0xC8, 'm'},  // double up and right
    {0xC9, 'l'},  // double down and right
    {0xCA, 'v'},  // double up and horizontal
    {0xCB, 'w'},  // double down and horizontal
    {0xCC, 't'},  // double vertical and right
    {0xCD, 'q'},  // double horizontal
    {0xCE, 'n'},  // double vertical and horizontal
    {0xCF, 'v'},  // up single and horizontal double
    {0xD0, 'v'},  // up double and horizontal single
    {0xD1, 'w'},  // down single and horizontal double
    {0xD2, 'w'},  // down double and horizontal single
    {0xD3, 'm'},  // up double and right single
    {0xD4, 'm'},  // up single and right double
    {0xD5, 'l'},  // down single and right double
    {0xD6, 'l'},  // down double and right single
    {0xD7, 'n'},  // vertical double and horizontal single
    {0xD8, 'n'},  // vertical single and horizontal double
    {0xD9, 'j'},  // up and left
    {0xDA, 'l'},  // down and right
    {0xE3, '{'},  // pi
    {0xF1, 'g'},  // plus-minus
    {0xF2, 'z'},  // greater than or equal
    {0xF3, 'y'},  // less than or equal
    {0xF8, 'f'},  // degree
    {0xF9, '~'},  // bullet operator
    {0xFA, '~'},  // middle dot
};

}  // namespace

NarrowGlyph narrow_glyph(std::uint8_t cp437) {
    for (const DecGlyph& g : dec_glyphs) {
        if (g.cp437 == cp437) return {g.dec, true};
    }
    return {stand_ins.byte[cp437], false};
}

char ascii_glyph(std::uint8_t cp437) { return stand_ins.byte[cp437]; }

}  // namespace scrivo::term
