// The display on a terminal: shadow buffer, frames, glyphs, attributes,
// sizes; tested by feeding its frames to a model terminal.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "memory/memory_display.h"
#include "screen/cp437.h"
#include "terminal/sequences.h"
#include "terminal/terminal_display.h"
#include "tests/40-terminal/vt_model.h"

namespace scrivo::term {
namespace {

using testing::VtModel;
using testing::VtStyle;

// Keeps every write apart, so a test sees the frames one by one.
struct FrameSink final : ByteSink {
    void write(std::string_view bytes) override { frames.emplace_back(bytes); }
    std::string last() const { return frames.empty() ? std::string() : frames.back(); }
    std::vector<std::string> frames;
};

std::string utf8_of(std::uint8_t cp437) {
    std::string out;
    append_cp437_utf8(out, cp437);
    return out;
}

VtStyle style_of(std::uint8_t attribute) {
    VtStyle s;
    s.bold = attribute & 0x08;
    s.underline = (attribute & 0x77) == 0x01;
    s.blink = attribute & 0x80;
    s.reverse = (attribute & 0x70) == 0x70;
    return s;
}

struct Terminal {
    // size is what the display is told; the model terminal has it too, or
    // 25x80 when the size is unknown (0x0).
    explicit Terminal(Charset charset = Charset::utf8, TerminalSize size = {25, 80})
        : display(sink, charset, size),
          model(size.rows > 0 ? size.rows : 25, size.columns > 0 ? size.columns : 80) {}
    // Flushes the display and lets the model terminal show the frame.
    void flush() {
        const std::size_t before = sink.frames.size();
        display.flush();
        for (std::size_t i = before; i < sink.frames.size(); ++i) model.feed(sink.frames[i]);
    }
    void put(int row, int column, std::uint8_t character, std::uint8_t attribute = 0x07) {
        display.set_cursor(row, column);
        display.write_cells(character, attribute, 1);
    }
    FrameSink sink;
    TerminalDisplay display;
    VtModel model;
};

TEST(TerminalDisplay, EveryCodePage437ByteShowsAsItsPictureAndNoneAsAControl) {
    Terminal t;
    for (int b = 0; b < 256; ++b) t.put(b / 80, b % 80, static_cast<std::uint8_t>(b));
    t.flush();
    EXPECT_EQ(t.model.faults, std::vector<std::string>{});
    for (int b = 0; b < 256; ++b) {
        const std::string expected = b == 0 ? " " : utf8_of(static_cast<std::uint8_t>(b));
        EXPECT_EQ(t.model.at(b / 80, b % 80).glyph, expected) << "byte 0x" << std::hex << b;
    }
}

TEST(TerminalDisplay, WithoutUtf8LinesComeFromDecGraphicsAndTheRestFromAscii) {
    Terminal t(Charset::narrow);
    for (int b = 0; b < 256; ++b) t.put(b / 80, b % 80, static_cast<std::uint8_t>(b));
    t.flush();
    EXPECT_EQ(t.model.faults, std::vector<std::string>{});
    for (unsigned char c : t.sink.last()) ASSERT_LT(c, 0x80) << "only 7-bit bytes";
    // clang-format off
    const struct {
        std::uint8_t cp437;
        const char* shown;
    } samples[] = {
        {0xC9, "dec:l"}, {0xCD, "dec:q"}, {0xBA, "dec:x"}, {0xBC, "dec:j"},  // double lines as single
        {0xDA, "dec:l"}, {0xC4, "dec:q"}, {0xB3, "dec:x"}, {0xC5, "dec:n"},
        {0xB1, "dec:a"}, {0xF8, "dec:f"}, {0xF1, "dec:g"},
        {0x82, "e"}, {0x9A, "U"}, {0xDB, "#"}, {0x1B, "<"}, {0x10, ">"}, {'A', "A"}, {0x00, " "},
    };
    // clang-format on
    for (const auto& s : samples) {
        EXPECT_EQ(t.model.at(s.cp437 / 80, s.cp437 % 80).glyph, s.shown)
            << "byte 0x" << std::hex << int(s.cp437);
    }
    // The frame leaves the terminal in its ASCII set.
    t.put(10, 0, 'x');
    t.flush();
    EXPECT_EQ(t.model.at(10, 0).glyph, "x");
}

TEST(TerminalDisplay, AttributesBecomeTextStyles) {
    const struct {
        std::uint8_t attribute;
        VtStyle style;
    } cases[] = {
        {0x07, {}},
        {0x0F, {.bold = true}},
        {0x01, {.underline = true}},
        {0x09, {.bold = true, .underline = true}},
        {0x70, {.reverse = true}},
        {0x78, {.bold = true, .reverse = true}},
        {0x87, {.blink = true}},
        {0xF8, {.bold = true, .blink = true, .reverse = true}},
    };
    Terminal t;
    for (std::size_t i = 0; i < std::size(cases); ++i) t.put(5, static_cast<int>(i), 'A', cases[i].attribute);
    t.flush();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(t.model.at(5, static_cast<int>(i)).style, cases[i].style)
            << "attribute 0x" << std::hex << int(cases[i].attribute);
    }
}

TEST(TerminalDisplay, OneChangedCellSendsOnlyThatCell) {
    Terminal t;
    for (int c = 0; c < 80; ++c) t.put(3, c, 'a' + c % 26, c % 2 ? 0x70 : 0x07);
    t.flush();
    const int before = t.model.glyphs_written;
    t.put(3, 40, 'Z', 0x0F);
    t.display.set_cursor(23, 24);
    t.flush();
    EXPECT_EQ(t.model.glyphs_written - before, 1);
    EXPECT_EQ(t.model.row_text(3).substr(38, 5), "mnZpq");
    EXPECT_EQ(t.model.at(3, 40).style, VtStyle{.bold = true});
    EXPECT_EQ(t.model.at(3, 41).style, VtStyle{.reverse = true});
    EXPECT_EQ(t.model.clears, 1) << "no repaint";
}

TEST(TerminalDisplay, NothingChangedMeansNothingSent) {
    Terminal t;
    t.put(0, 0, 'x');
    t.flush();
    const std::size_t frames = t.sink.frames.size();
    t.put(0, 0, 'x');
    t.flush();
    EXPECT_EQ(t.sink.frames.size(), frames);
}

TEST(TerminalDisplay, TheTerminalCursorEndsOnTheShadowCursor) {
    Terminal t;
    t.put(2, 79, 'x');  // ends with the terminal's cursor past the last column
    t.display.set_cursor(23, 24);
    t.flush();
    EXPECT_EQ(t.model.cursor_row, 23);
    EXPECT_EQ(t.model.cursor_column, 24);
    t.display.set_cursor(7, 3);  // a move alone is sent too
    t.flush();
    EXPECT_EQ(t.model.cursor_row, 7);
    EXPECT_EQ(t.model.cursor_column, 3);
    EXPECT_EQ(t.model.glyphs_written, 1);
}

TEST(TerminalDisplay, EachFrameIsOneWriteSynchronizedUnlessShort) {
    Terminal t;
    t.put(0, 0, 'x');
    t.put(24, 79, 'y');
    t.display.beep();
    t.flush();
    ASSERT_EQ(t.sink.frames.size(), 1u);
    EXPECT_FALSE(t.sink.frames[0].starts_with(seq::sync_begin)) << "a short frame cannot tear";
    EXPECT_EQ(t.model.bells, 1);
    EXPECT_EQ(t.model.at(24, 79).glyph, "y");

    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 80; c += 2) t.put(r, c, 'z', 0x70);
    }
    t.flush();
    ASSERT_EQ(t.sink.frames.size(), 2u);
    const std::string& frame = t.sink.frames[1];
    EXPECT_TRUE(frame.starts_with(seq::sync_begin));
    EXPECT_TRUE(frame.ends_with(seq::sync_end));
    EXPECT_EQ(t.model.at(9, 78).glyph, "z");
}

TEST(TerminalDisplay, ABeepChangesNoCell) {
    Terminal t;
    t.put(1, 1, 'q');
    t.flush();
    const int glyphs = t.model.glyphs_written;
    t.display.beep();
    t.flush();
    EXPECT_EQ(t.model.bells, 1);
    EXPECT_EQ(t.model.glyphs_written, glyphs);
}

TEST(TerminalDisplay, ALargerTerminalShowsTheScreenAtTheTopLeft) {
    Terminal t(Charset::utf8, {40, 120});
    t.put(0, 0, 'a');
    t.put(24, 79, 'z');
    t.display.set_cursor(23, 24);
    t.flush();
    EXPECT_EQ(t.model.at(0, 0).glyph, "a");
    EXPECT_EQ(t.model.at(24, 79).glyph, "z");
    EXPECT_EQ(t.model.row_text(24), std::string(79, ' ') + "z");
    EXPECT_EQ(t.model.cursor_row, 23);
}

TEST(TerminalDisplay, ASizeChangeRepaintsEverything) {
    Terminal t;
    for (int r = 0; r < 25; ++r) t.put(r, r, 'A' + r, 0x70);
    t.flush();
    t.display.resize({30, 100});
    t.flush();
    // The frame alone draws the whole screen on a terminal of unknown content.
    VtModel fresh(30, 100);
    fresh.feed(std::string(100, 'x'));
    fresh.feed(t.sink.last());
    for (int r = 0; r < 25; ++r) {
        EXPECT_EQ(fresh.row_text(r), std::string(r, ' ') + static_cast<char>('A' + r)) << "row " << r;
        EXPECT_EQ(fresh.at(r, r).style, VtStyle{.reverse = true});
    }
}

TEST(TerminalDisplay, TooSmallShowsANoticeThenRepaintsOnceLargeEnough) {
    Terminal t(Charset::utf8, {20, 60});
    t.put(0, 0, 'a');
    t.flush();
    EXPECT_EQ(t.model.row_text(0), "SCRIVO Printers needs at least 80x24 (now 60x20). Enlarge");
    EXPECT_EQ(t.model.row_text(1), "the window, or press Ctrl-C to quit.");
    EXPECT_EQ(t.model.row_text(2), "");
    EXPECT_EQ(t.model.faults, std::vector<std::string>{});

    // Drawing goes on in the shadow; nothing reaches the small terminal.
    const std::size_t frames = t.sink.frames.size();
    t.put(24, 79, 'z');
    t.flush();
    EXPECT_EQ(t.sink.frames.size(), frames);

    t.display.resize({25, 80});
    t.flush();
    VtModel fresh(25, 80);
    fresh.feed(t.sink.last());
    EXPECT_EQ(fresh.at(0, 0).glyph, "a");
    EXPECT_EQ(fresh.at(24, 79).glyph, "z");
    EXPECT_EQ(fresh.faults, std::vector<std::string>{});
}

TEST(TerminalDisplay, TheNoticeFitsTheWidthAndKeepsTheWayOutDownToFortyColumns) {
    // clang-format off
    const struct {
        TerminalSize size;
        std::vector<std::string> lines;
    } cases[] = {
        {{23, 80}, {"SCRIVO Printers needs at least 80x24 (now 80x23). Enlarge the window, or press",
                    "Ctrl-C to quit."}},
        {{24, 40}, {"SCRIVO Printers needs at least 80x24",
                    "(now 40x24). Enlarge the window, or",
                    "press Ctrl-C to quit."}},
        {{2, 40},  {"Needs 80x24 (now 40x2). Ctrl-C quits."}},  // short, to keep the way out
        {{1, 60},  {"Needs 80x24 (now 60x1). Ctrl-C quits."}},
        {{3, 8},   {"Needs", "80x24", "(now"}},  // cut to the rows there are
        {{10, 8},  {"Needs", "80x24", "(now", "8x10).", "Ctrl-C", "quits."}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size.columns) + "x" + std::to_string(c.size.rows));
        const std::vector<std::string> lines = size_notice(c.size);
        EXPECT_EQ(lines, c.lines);
        for (const std::string& line : lines) EXPECT_LE(static_cast<int>(line.size()), c.size.columns);
    }
}

TEST(TerminalDisplay, TwentyFourRowsHoldTheScreensAndTheLastCellNeverScrolls) {
    Terminal t(Charset::utf8, {24, 80});
    EXPECT_FALSE(t.display.too_small());
    for (int r = 0; r < 25; ++r) t.put(r, 79, static_cast<std::uint8_t>('A' + r));
    t.put(23, 0, 's');
    t.display.set_cursor(23, 24);
    t.flush();
    EXPECT_EQ(t.model.scrolls, 0);
    EXPECT_EQ(t.model.faults, std::vector<std::string>{});
    for (int r = 0; r < 24; ++r)
        EXPECT_EQ(t.model.at(r, 79).glyph, std::string(1, static_cast<char>('A' + r))) << r;
    EXPECT_EQ(t.model.at(23, 0).glyph, "s");
    EXPECT_EQ(std::make_pair(t.model.cursor_row, t.model.cursor_column), std::make_pair(23, 24));

    // A 25th row appears: it is painted, row 24 with it.
    t.display.resize({25, 80});
    t.flush();
    VtModel fresh(25, 80);
    fresh.feed(t.sink.last());
    EXPECT_EQ(fresh.at(24, 79).glyph, "Y");
}

TEST(TerminalDisplay, RowsThatMovedUpAreScrolledNotRepainted) {
    // A list page moving up by five rows, and the status line scrolling by one.
    Terminal t;
    auto row_text = [](int n) { return "entry " + std::to_string(n) + std::string(40, '.'); };
    auto write_row = [&](int row, const std::string& text, std::uint8_t attribute) {
        t.display.set_cursor(row, 0);
        for (std::size_t c = 0; c < text.size(); ++c) {
            t.display.set_cursor(row, static_cast<int>(c));
            t.display.write_cells(static_cast<std::uint8_t>(text[c]), attribute, 1);
        }
    };
    for (int r = 0; r < 23; ++r) write_row(r, row_text(r), r == 3 ? 0x70 : 0x07);
    write_row(23, "status", 0x0F);
    t.display.set_cursor(23, 6);
    t.flush();

    t.display.scroll_up(1, 0, 22, 79, 5, 0x07);
    for (int r = 18; r < 23; ++r) write_row(r, row_text(100 + r), 0x07);
    t.display.scroll_up(0, 0, 23, 79, 1, 0x07);
    t.display.set_cursor(23, 0);
    t.flush();
    for (int r = 0; r < 22; ++r) {
        const int shown = r == 0 ? 6 : r + 6 < 23 ? r + 6 : 100 + r + 1;
        EXPECT_EQ(t.model.row_text(r), row_text(shown)) << "row " << r;
    }
    EXPECT_EQ(t.model.row_text(22), "status");
    EXPECT_EQ(t.model.at(22, 0).style, VtStyle{.bold = true});
    EXPECT_EQ(t.model.row_text(23), "");
    EXPECT_EQ(t.model.cursor_row, 23);
    EXPECT_EQ(t.model.cursor_column, 0);
    EXPECT_EQ(t.model.faults, std::vector<std::string>{});
    EXPECT_GT(t.model.scrolls, 0);
}

TEST(TerminalDisplay, ATerminalOfUnknownSizeCountsAsLargeEnough) {
    Terminal t(Charset::utf8, {0, 0});
    t.put(0, 0, 'a');
    t.flush();
    EXPECT_FALSE(t.display.too_small());
    EXPECT_EQ(t.model.at(0, 0).glyph, "a");
}

TEST(TerminalDisplay, ShowsWhatTheMemoryDisplayHoldsAfterAnyOperations) {
    // The same random operations on both displays: after every flush the
    // terminal shows exactly the memory display's cells, on 25 rows and on
    // 24 (where row 24 stays in the shadow and the last row never scrolls).
    for (const TerminalSize size : {TerminalSize{25, 80}, TerminalSize{24, 80}}) {
        SCOPED_TRACE(std::to_string(size.rows) + " rows");
        Terminal t(Charset::utf8, size);
        MemoryDisplay memory;
        std::mt19937 random(2024);
        auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        const std::uint8_t attributes[] = {0x07, 0x0F, 0x01, 0x70, 0x78, 0x87};
        for (int step = 0; step < 400; ++step) {
            const std::uint8_t attribute = attributes[pick(6)];
            switch (pick(4)) {
            case 0: {
                const int row = pick(25), column = pick(80), count = 1 + pick(80);
                const auto character = static_cast<std::uint8_t>(pick(256));
                for (Display* d : {static_cast<Display*>(&t.display), static_cast<Display*>(&memory)}) {
                    d->set_cursor(row, column);
                    d->write_cells(character, attribute, count);
                }
                break;
            }
            case 1: {
                const int top = pick(25), left = pick(80);
                const int bottom = top + pick(25 - top), right = left + pick(80 - left);
                t.display.blank_rect(top, left, bottom, right, attribute);
                memory.blank_rect(top, left, bottom, right, attribute);
                break;
            }
            case 2: {
                const int lines = 1 + pick(3);
                t.display.scroll_up(0, 0, 23, 79, lines, 0x07);
                memory.scroll_up(0, 0, 23, 79, lines, 0x07);
                break;
            }
            case 3:
                t.flush();
                for (int r = 0; r < size.rows; ++r) {
                    for (int c = 0; c < 80; ++c) {
                        const Cell& want = memory.at(r, c);
                        ASSERT_EQ(t.model.at(r, c).glyph, utf8_of(want.character))
                            << "step " << step << " at " << r << "," << c;
                        VtStyle shown = t.model.at(r, c).style;
                        VtStyle wanted = style_of(want.attribute);
                        // A blank looks the same plain or bold.
                        if (want.character == ' ' && !wanted.underline && !wanted.reverse && !wanted.blink) {
                            shown.bold = wanted.bold = false;
                        }
                        ASSERT_EQ(shown, wanted) << "step " << step << " at " << r << "," << c;
                    }
                }
                break;
            }
        }
        EXPECT_EQ(t.model.faults, std::vector<std::string>{});
    }
}

TEST(TerminalSequences, TheRestoreSequenceUndoesTheSetupInReverse) {
    // clang-format off
    EXPECT_EQ(seq::setup_sequence(),
              "\x1b[?1049h"            // alternate screen
              "\x1b[?25h"              // cursor shown
              "\x1b[?7l"               // no auto-wrap
              "\x1b[?1h\x1b="          // cursor keys and keypad in application mode
              "\x1b[?1036s\x1b[?1036h"); // Alt sends ESC, the user's setting saved
    EXPECT_EQ(seq::setup_sequence(true), seq::setup_sequence() + "\x1b[>4;2m") << "modifyOtherKeys last";
    EXPECT_EQ(seq::restore_sequence(false),
              "\x1b[?2026l"            // any frame left open
              "\x1b[?1036r"            // the user's Alt setting back
              "\x1b[?1l\x1b>"          // cursor keys and keypad back to normal
              "\x1b[0m\x1b(B"          // text attributes and character set
              "\x1b[?7h"               // auto-wrap
              "\x1b[?25h"              // cursor shown
              "\x1b[?1049l");          // alternate screen left
    EXPECT_EQ(seq::restore_sequence(true, true),
              "\x1b[?2026l" "\x1b[<u" "\x1b[>4m" "\x1b[?1036r" "\x1b[?1l\x1b>" "\x1b[0m\x1b(B" "\x1b[?7h"
              "\x1b[?25h" "\x1b[?1049l");
    // The Linux console has no alternate screen (it ignores 1049): cleared in
    // the default colours, the cursor home, as Exit leaves it.
    EXPECT_EQ(seq::restore_sequence(false, false, false),
              "\x1b[?2026l" "\x1b[?1036r" "\x1b[?1l\x1b>" "\x1b[0m\x1b(B" "\x1b[?7h" "\x1b[?25h"
              "\x1b[H\x1b[2J" "\x1b[?1049l");
    // After a stop: the modes again, the keyboard flags popped, then pushed.
    EXPECT_EQ(seq::resume_sequence(true, true), seq::setup_sequence(true) + "\x1b[<u" "\x1b[>25u");
    // The mouse reports, on after the keyboard flags at start: off first of
    // all, on last after a stop; their SGR form before the reports, and
    // after them again on the way out.
    EXPECT_EQ(seq::mouse_reports_on, "\x1b[?1006h" "\x1b[?1000h");
    EXPECT_EQ(seq::restore_sequence(true, true, true, true),
              "\x1b[?2026l" "\x1b[?1000l\x1b[?1006l" "\x1b[<u" "\x1b[>4m" "\x1b[?1036r" "\x1b[?1l\x1b>"
              "\x1b[0m\x1b(B" "\x1b[?7h" "\x1b[?25h" "\x1b[?1049l");
    EXPECT_EQ(seq::resume_sequence(true, true, true),
              seq::setup_sequence(true) + "\x1b[<u" "\x1b[>25u" "\x1b[?1006h\x1b[?1000h");
    // clang-format on
}

}  // namespace
}  // namespace scrivo::term
