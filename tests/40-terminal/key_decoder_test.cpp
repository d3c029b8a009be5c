// The key decoder: terminal bytes in, PC key presses with the shift state out.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "keyboard/key_codes.h"
#include "keyboard/keyboard.h"
#include "terminal/key_decoder.h"
#include "tools/hex.h"

namespace scrivo::term {

// How gtest shows a key press or a pointer event in a failure.
void PrintTo(const DecodedKey& k, std::ostream* out) {
    char text[64];
    // A pointer event carries NO_PRESS and an empty shift state, so its press fields would say
    // nothing; the action and the cell are shown instead.
    if (k.pointer) {
        std::snprintf(text, sizeof text, "pointer action %d row %d column %d",
                      static_cast<int>(k.pointer->action), k.pointer->row, k.pointer->column);
    } else {
        // The braces show character and scan in the order in which the tables below write them, so
        // a failure can be compared with its row directly.
        std::snprintf(text, sizeof text, "(0x%02X,0x%02X) shift=%d num_lock=%d", k.press.character,
                      k.press.scan, k.shift.shift, k.shift.num_lock);
    }
    *out << text;
}

namespace {

// Plain key presses as terminals without the kitty protocol deliver them:
// no Shift, Num Lock taken as on.
constexpr DecodedKey key(std::uint8_t c, std::uint8_t s) { return {{c, s}, {false, true}}; }
// Shift is held and Num Lock is still taken as on. The expected shift state matters as much as the
// press: Shift-Tab differs from a plain press of scan 0x0F only there.
constexpr DecodedKey shifted(std::uint8_t c, std::uint8_t s) { return {{c, s}, {true, true}}; }
// For keys whose bytes tell the Num Lock state, such as the grey minus as ESC O m, which is
// expected with Num Lock off.
constexpr DecodedKey with(std::uint8_t c, std::uint8_t s, bool shift, bool num_lock) {
    return {{c, s}, {shift, num_lock}};
}

// One sequence and the single key press it must give. Sequences that give several keys or none do
// not fit check_rows() and have their own tables.
struct Row {
    const char* name;
    // A std::string rather than a C string, because Ctrl-2 arrives as a zero byte, written as
    // std::string(1, '\0'); a literal would end there.
    std::string bytes;
    DecodedKey expected;
};

// Takes the queued keys out in the order they were decoded and leaves the queue empty, so a second
// call shows just what has been added since.
std::vector<DecodedKey> drain(KeyDecoder& d) {
    std::vector<DecodedKey> keys;
    while (d.has_key()) keys.push_back(d.take());
    return keys;
}

// Each row's bytes give exactly its key press, and no proper prefix gives a
// key press or leaves the decoder idle: a sequence split at any byte
// boundary decodes the same.
void check_rows(const std::vector<Row>& rows, DecoderOptions options) {
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " [" + hex_bytes(row.bytes) + "]");
        // A decoder per row keeps a sequence that fails from spoiling the rows after it.
        KeyDecoder d(options);
        // The condition is i + 1 < size, so the last byte is left for the check below. A row needs
        // at least one byte, because back() on an empty string is undefined.
        for (std::size_t i = 0; i + 1 < row.bytes.size(); ++i) {
            // For ESC [ A this asks for need_more after ESC and again after ESC [. ESC alone could
            // already be the Esc key, but the decoder has to hold it until more bytes or timeout()
            // settle it.
            EXPECT_EQ(d.push(static_cast<std::uint8_t>(row.bytes[i])), DecodeResult::need_more)
                << "after " << i + 1 << " bytes";
            EXPECT_FALSE(d.has_key()) << "after " << i + 1 << " bytes";
        }
        EXPECT_EQ(d.push(static_cast<std::uint8_t>(row.bytes.back())), DecodeResult::complete);
        EXPECT_FALSE(d.pending());
        const std::vector<DecodedKey> keys = drain(d);
        // ASSERT, because keys[0] is read next and an empty vector has none. It leaves
        // check_rows(), so the rows after a failing one are not run.
        ASSERT_EQ(keys.size(), 1u);
        EXPECT_EQ(keys[0], row.expected);
    }
}

// The 0x7F is the terminal's erase character, so DEL means Backspace in these tests. Mouse reports
// and other_keys keep their defaults; tests that need them set the option on the returned value.
DecoderOptions for_term(const char* term, bool kitty = false) {
    return DecoderOptions{family_from_term(term), 0x7F, kitty};
}

// Every key of the measured tmux table (pane in application mode, and in
// normal mode where that differs), with the KeyCode it must end as.
struct TmuxRow {
    // The same key can stand in two rows, as Up and "Up normal" do, when application and normal
    // mode send different bytes for it.
    const char* tmux_key;
    // Literals are split, as in "\x1b" "a", where the next character is a hex digit: a \x escape
    // takes in all the hex digits that follow, so "\x1ba" would be one character.
    std::string bytes;
    DecodedKey expected;
    // Checked after translate_key(), one step beyond the decoder. Different presses may share a
    // code: Enter is (0x0D,0x1C) and Ctrl-J is (0x0A,0x24), and both end as KEY_ENTER.
    KeyCode code;
};

// clang-format off
const TmuxRow tmux_rows[] = {
    {"Up",        "\x1bOA",       key(0x00, 0x48), KEY_UP},
    {"Up normal", "\x1b[A",       key(0x00, 0x48), KEY_UP},
    {"Down",      "\x1bOB",       key(0x00, 0x50), KEY_DOWN},
    {"Left",      "\x1bOD",       key(0x00, 0x4B), KEY_LEFT},
    {"Right",     "\x1bOC",       key(0x00, 0x4D), KEY_RIGHT},
    {"Home",      "\x1b[1~",      key(0x00, 0x47), KEY_HOME},
    {"End",       "\x1b[4~",      key(0x00, 0x4F), KEY_END},
    {"PPage",     "\x1b[5~",      key(0x00, 0x49), KEY_PAGE_UP},
    {"NPage",     "\x1b[6~",      key(0x00, 0x51), KEY_PAGE_DOWN},
    {"IC",        "\x1b[2~",      key(0x00, 0x52), 0xAC},
    {"DC",        "\x1b[3~",      key(0x00, 0x53), 0x92},
    {"Enter",     "\r",           key(0x0D, 0x1C), KEY_ENTER},
    {"BSpace",    "\x7f",         key(0x08, 0x0E), KEY_RUBOUT},
    {"Tab",       "\t",           key(0x09, 0x0F), KEY_TAB},
    {"BTab",      "\x1b[Z",       shifted(0x00, 0x0F), 0xE3},
    {"Space",     " ",            key(0x20, 0x39), 0x20},
    {"F1",        "\x1bOP",       key(0x00, 0x3B), KEY_CANCEL},
    {"F2",        "\x1bOQ",       key(0x00, 0x3C), 0xF1},
    {"F3",        "\x1bOR",       key(0x00, 0x3D), KEY_HELP},
    {"F4",        "\x1bOS",       key(0x00, 0x3E), 0xF3},
    {"F5",        "\x1b[15~",     key(0x00, 0x3F), 0xAE},
    {"F6",        "\x1b[17~",     key(0x00, 0x40), 0xF5},
    {"F7",        "\x1b[18~",     key(0x00, 0x41), KEY_EXIT},
    {"F8",        "\x1b[19~",     key(0x00, 0x42), 0xF4},
    {"F9",        "\x1b[20~",     key(0x00, 0x43), 0xF2},
    {"F10",       "\x1b[21~",     key(0x00, 0x44), 0xEA},
    {"S-F1",      "\x1b[1;2P",    shifted(0x00, 0x54), 0xBD},
    {"S-F2",      "\x1b[1;2Q",    shifted(0x00, 0x55), 0xE1},
    {"S-F3",      "\x1b[1;2R",    shifted(0x00, 0x56), 0xB0},
    {"S-F4",      "\x1b[1;2S",    shifted(0x00, 0x57), 0xA3},
    {"S-F5",      "\x1b[15;2~",   shifted(0x00, 0x58), 0xEF},
    {"S-F6",      "\x1b[17;2~",   shifted(0x00, 0x59), 0xE4},
    {"S-F7",      "\x1b[18;2~",   shifted(0x00, 0x5A), 0x91},
    {"S-F8",      "\x1b[19;2~",   shifted(0x00, 0x5B), 0xB3},
    {"S-F9",      "\x1b[20;2~",   shifted(0x00, 0x5C), 0xE2},
    {"S-F10",     "\x1b[21;2~",   shifted(0x00, 0x5D), 0xE9},
    {"C-F1",      "\x1b[1;5P",    key(0x00, 0x5E), 0xBE},
    {"C-F2",      "\x1b[1;5Q",    key(0x00, 0x5F), 0xB6},
    {"C-F3",      "\x1b[1;5R",    key(0x00, 0x60), 0xA1},
    {"C-F4",      "\x1b[1;5S",    key(0x00, 0x61), 0xBB},
    {"C-F5",      "\x1b[15;5~",   key(0x00, 0x62), 0xF0},
    {"C-F6",      "\x1b[17;5~",   key(0x00, 0x63), 0xE5},
    {"C-F7",      "\x1b[18;5~",   key(0x00, 0x64), 0xA5},
    {"C-F8",      "\x1b[19;5~",   key(0x00, 0x65), 0xA6},
    {"C-F9",      "\x1b[20;5~",   key(0x00, 0x66), 0xA2},
    {"C-F10",     "\x1b[21;5~",   key(0x00, 0x67), 0xE7},
    {"M-F1",      "\x1b[1;3P",    key(0x00, 0x68), 0x96},
    {"M-F2",      "\x1b[1;3Q",    key(0x00, 0x69), 0xEE},
    {"M-F3",      "\x1b[1;3R",    key(0x00, 0x6A), 0xA9},
    {"M-F4",      "\x1b[1;3S",    key(0x00, 0x6B), 0xF6},
    {"M-F5",      "\x1b[15;3~",   key(0x00, 0x6C), 0xB4},
    {"M-F6",      "\x1b[17;3~",   key(0x00, 0x6D), 0xB5},
    {"M-F7",      "\x1b[18;3~",   key(0x00, 0x6E), 0xAF},
    {"M-F8",      "\x1b[19;3~",   key(0x00, 0x6F), 0xB1},
    {"M-F9",      "\x1b[20;3~",   key(0x00, 0x70), 0xB2},
    {"M-F10",     "\x1b[21;3~",   key(0x00, 0x71), 0xE8},
    {"C-Up",      "\x1b[1;5A",    key(0x00, 0x8D), 0x09},
    {"C-Down",    "\x1b[1;5B",    key(0x00, 0x91), 0xAD},
    {"C-Left",    "\x1b[1;5D",    key(0x00, 0x73), 0x99},
    {"C-Right",   "\x1b[1;5C",    key(0x00, 0x74), 0x98},
    {"C-Home",    "\x1b[1;5H",    key(0x00, 0x77), 0xF9},
    {"C-End",     "\x1b[1;5F",    key(0x00, 0x75), 0x0B},
    {"C-PPage",   "\x1b[5;5~",    key(0x00, 0x84), 0x95},
    {"C-NPage",   "\x1b[6;5~",    key(0x00, 0x76), 0x0C},
    {"M-a",       "\x1b" "a",     key(0x00, 0x1E), 0xC1},
    {"M-z",       "\x1bz",        key(0x00, 0x2C), 0xDA},
    {"M-y",       "\x1by",        key(0x00, 0x15), 0xD9},
    {"M-1",       "\x1b" "1",     key(0x00, 0x78), KEY_CANCEL},
    {"M-=",       "\x1b=",        key(0x00, 0x83), KEY_EXIT},
    {"M--",       "\x1b-",        key(0x00, 0x82), 0xF8},
    {"C-h",       "\x08",         key(0x08, 0x23), KEY_HOME},
    {"C-j",       "\n",           key(0x0A, 0x24), KEY_ENTER},
    {"C-w",       "\x17",         key(0x17, 0x11), KEY_UP},
    {"C-x",       "\x18",         key(0x18, 0x2D), KEY_RIGHT},
    {"C-y",       "\x19",         key(0x19, 0x15), KEY_LEFT},
    {"C-z",       "\x1a",         key(0x1A, 0x2C), KEY_DOWN},
    // The grey keys' application forms come only with Num Lock off.
    {"KP-",       "\x1bOm",       with(0x2D, 0x4A, false, false), KEY_SCREEN_UP},
    {"KP- normal", "-",           key(0x2D, 0x0C), '-'},
    {"KP+",       "\x1bOk",       with(0x2B, 0x4E, false, false), KEY_SCREEN_DOWN},
    {"KP+ normal", "+",           shifted(0x2B, 0x0D), '+'},
    {"KP5",       "\x1bOu",       key(0x35, 0x4C), '5'},
    {"KP5 normal", "5",           key(0x35, 0x06), '5'},
    {"KPEnter",   "\x1bOM",       key(0x0D, 0x1C), KEY_ENTER},
    {"KPEnter normal", "\n",      key(0x0A, 0x24), KEY_ENTER},
    {"e",         "e",            key(0x65, 0x12), 'e'},
    {"0",         "0",            key(0x30, 0x0B), '0'},
    {"~",         "~",            shifted(0x7E, 0x29), '~'},
    {"a-umlaut",  "\xc3\xa4",     key(0x84, NATIONAL_KEY_SCAN), 0x84},
    {"e-acute",   "\xc3\xa9",     key(0x82, NATIONAL_KEY_SCAN), 0x82},
};
// clang-format on

TEST(KeyDecoderTmux, EveryKeyOfTheMeasuredTable) {
    // The KeyCode is left out here: check_rows() looks at the decoder alone, split points
    // included, and the next test adds the translation.
    std::vector<Row> rows;
    for (const TmuxRow& t : tmux_rows) rows.push_back({t.tmux_key, t.bytes, t.expected});
    check_rows(rows, for_term("tmux-256color"));
}

TEST(KeyDecoderTmux, EveryKeyEndsAsItsKeyCode) {
    for (const TmuxRow& t : tmux_rows) {
        KeyDecoder d(for_term("tmux-256color"));
        // The whole sequence goes in with one call, since the splits are covered by the test
        // before.
        d.push(t.bytes);
        ASSERT_TRUE(d.has_key()) << t.tmux_key;
        const DecodedKey k = d.take();
        // The shift state has to go along with the press. The grey minus (0x2D,0x4A) is
        // KEY_SCREEN_UP with Num Lock off, but a plain '-' with Num Lock on.
        EXPECT_EQ(translate_key(k.press, k.shift).code, t.code) << t.tmux_key;
    }
}

// The number after the semicolon is 1 plus the modifier bits, Shift 1, Alt 2 and Ctrl 4. In ESC [
// 1 ; 6 P it is 6, so the bits are 5, Ctrl and Shift: the result is Ctrl-F1's scan 0x5E with Shift
// set. The older form ESC O 2 P carries the same number without the "1;".
TEST(KeyDecoderXterm, CursorModesModifiersAndOtherForms) {
    // clang-format off
    check_rows(
        {
            {"Home, cursor mode", "\x1bOH",         key(0x00, 0x47)},
            {"Home, normal mode", "\x1b[H",         key(0x00, 0x47)},
            {"End, cursor mode",  "\x1bOF",         key(0x00, 0x4F)},
            {"Shift-Up",          "\x1b[1;2A",      shifted(0x00, 0x48)},
            {"Alt-Up",            "\x1b[1;3A",      key(0x00, 0x98)},
            {"Ctrl-Shift-F1",     "\x1b[1;6P",      shifted(0x00, 0x5E)},
            {"F11",               "\x1b[23~",       key(0x00, 0x85)},
            {"F12",               "\x1b[24~",       key(0x00, 0x86)},
            {"keypad 5, Num Lock off", "\x1b[E",    key(0x00, 0x4C)},
            {"Shift-grey minus",  "\x1bO2m",        with(0x2D, 0x4A, true, false)},
            {"older Shift-F1",    "\x1bO2P",        shifted(0x00, 0x54)},
            {"keypad *",          "\x1bOj",         key(0x2A, 0x37)},
            {"keypad /",          "\x1bOo",         key(0x2F, 0xE0)},
            {"keypad .",          "\x1bOn",         key(0x2E, 0x53)},
            {"keypad 0",          "\x1bOp",         key(0x30, 0x52)},
            {"keypad 9",          "\x1bOy",         key(0x39, 0x49)},
            {"keypad =",          "\x1bOX",         key(0x3D, 0x0D)},
            {"Ctrl-Enter, other keys", "\x1b[27;5;13~", key(0x0A, 0x1C)},
            {"Shift-Enter, other keys", "\x1b[27;2;13~", shifted(0x0D, 0x1C)},
            {"Ctrl-Tab, other keys", "\x1b[27;5;9~", key(0x00, 0x94)},
            {"Ctrl-2",            std::string(1, '\0'), key(0x00, 0x03)},
            {"Ctrl-backslash",    "\x1c",           key(0x1C, 0x2B)},
            {"Ctrl-]",            "\x1d",           key(0x1D, 0x1B)},
            {"Ctrl-6",            "\x1e",           key(0x1E, 0x07)},
            {"Ctrl-minus",        "\x1f",           key(0x1F, 0x0C)},
            {"Ctrl-C",            "\x03",           key(0x03, 0x2E)},
            {"Alt-Enter",         "\x1b\r",         key(0x00, 0x1C)},
            {"Alt-Backspace",     "\x1b\x7f",       key(0x00, 0x0E)},
            {"Alt-Tab",           "\x1b\t",         key(0x00, 0xA5)},
            {"Alt-Shift-A",       "\x1b" "A",       key(0x00, 0x1E)},
            {"Alt-Shift-1",       "\x1b!",          key(0x00, 0x78)},
            {"Alt-Esc",           "\x1b\x1b[27u",   key(0x00, 0x01)},
            {"capital letter",    "Q",              shifted(0x51, 0x10)},
            {"smiley: a picture of 0x01, kept as text", "\xe2\x98\xba", key(0x01, 0x00)},
            {"house: the picture of 0x7F",  "\xe2\x8c\x82", key(0x7F, 0x00)},
            {"beta, drawn as sharp s", "\xce\xb2",  key(0xE1, NATIONAL_KEY_SCAN)},
            {"no-break space",    "\xc2\xa0",       key(0xFF, NATIONAL_KEY_SCAN)},
        },
        for_term("xterm-256color"));
    // clang-format on
}

// A pointer event as the decoder gives it, at a cell counted from 0.
DecodedKey pointer(PointerAction action, int row, int column) {
    // Rows and columns are stored in one byte each, so callers have to pass 0 to 255; the cast
    // would wrap a larger value without a word.
    return {NO_PRESS, ShiftState{},
            PointerEvent{action, static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column)}};
}

// SGR reports give button, column and row, the cells counted from 1, and end in M for a press or m
// for a release. ESC [ < 0 ; 41 ; 3 M is therefore a press at row 2, column 40. In the button
// number 4, 8 and 16 are Shift, Alt and Ctrl, 32 marks a move and 64 the wheel: 81 is 64 + 16 + 1,
// the wheel turned down with Ctrl held.
TEST(KeyDecoderMouse, SgrReportsAtEverySplitPoint) {
    // Each row's bytes give its pointer event, or nothing for a report the
    // program ignores; no proper prefix gives anything or leaves the decoder
    // idle, so a report split across reads anywhere decodes whole.
    constexpr PointerAction PRESS = PointerAction::press;
    constexpr PointerAction RELEASE = PointerAction::release;
    // Twenty digits do not fit even an unsigned 64-bit integer, so the decoder has to limit the
    // number while it reads the digits. As a column or row it must end as 255.
    const std::string huge = "99999999999999999999";
    const struct {
        const char* name;
        std::string bytes;
        // Empty for a report that must give no event. That is not the same as a parse error, which
        // shows in result.
        std::optional<DecodedKey> expected;
        // A well-formed report that is ignored, such as the middle button, still counts as
        // complete. Unknown is expected where a field is missing or the column is 0, which no cell
        // has.
        DecodeResult result = DecodeResult::complete;
    } rows[] = {
        {"left press", "\x1b[<0;41;3M", pointer(PRESS, 2, 40)},
        {"left release", "\x1b[<0;41;3m", pointer(RELEASE, 2, 40)},
        {"the top left cell is row 0, column 0", "\x1b[<0;1;1M", pointer(PRESS, 0, 0)},
        {"the bottom right cell of the screen", "\x1b[<0;80;25m", pointer(RELEASE, 24, 79)},
        {"wheel up", "\x1b[<64;10;5M", pointer(PointerAction::wheel_up, 4, 9)},
        {"wheel down", "\x1b[<65;10;5M", pointer(PointerAction::wheel_down, 4, 9)},
        {"Shift-click is still a click", "\x1b[<4;10;5M", pointer(PRESS, 4, 9)},
        {"Alt-click", "\x1b[<8;10;5m", pointer(RELEASE, 4, 9)},
        {"Ctrl-click", "\x1b[<16;10;5M", pointer(PRESS, 4, 9)},
        {"Ctrl-Alt-Shift-click", "\x1b[<28;10;5M", pointer(PRESS, 4, 9)},
        {"Ctrl-wheel", "\x1b[<81;10;5M", pointer(PointerAction::wheel_down, 4, 9)},
        {"column 224, past the X10 form's last", "\x1b[<0;224;5M", pointer(PRESS, 4, 223)},
        {"column 256, the last a cell holds", "\x1b[<0;256;5M", pointer(PRESS, 4, 255)},
        {"column 1000 stays off the screen", "\x1b[<0;1000;5M", pointer(PRESS, 4, 255)},
        {"row 300 stays off the screen", "\x1b[<0;5;300m", pointer(RELEASE, 255, 4)},
        {"a huge column does not overflow", "\x1b[<0;" + huge + ";5M", pointer(PRESS, 4, 255)},
        {"a huge row", "\x1b[<64;5;" + huge + "M", pointer(PointerAction::wheel_up, 255, 4)},
        {"middle button", "\x1b[<1;10;5M", std::nullopt},
        {"right button press", "\x1b[<2;10;5M", std::nullopt},
        {"right button release", "\x1b[<2;10;5m", std::nullopt},
        {"a move with the left button held", "\x1b[<32;10;5M", std::nullopt},
        {"a move with no button", "\x1b[<35;10;5M", std::nullopt},
        {"a Shift-move", "\x1b[<36;10;5M", std::nullopt},
        {"a wheel's release", "\x1b[<64;10;5m", std::nullopt},
        {"the wheel sideways", "\x1b[<66;10;5M", std::nullopt},
        {"an extra button", "\x1b[<128;10;5M", std::nullopt},
        {"a huge button", "\x1b[<" + huge + ";10;5M", std::nullopt},
        {"column 0", "\x1b[<0;0;5M", std::nullopt, DecodeResult::unknown},
        {"no row", "\x1b[<0;10M", std::nullopt, DecodeResult::unknown},
        {"no button", "\x1b[<;10;5M", std::nullopt, DecodeResult::unknown},
        {"X10 report, still dropped", "\x1b[M !!", std::nullopt},
        {"urxvt report, still dropped", "\x1b[32;10;5M", std::nullopt},
    };
    DecoderOptions options = for_term("xterm-256color");
    // Without this the decoder drops the reports, as the next test shows.
    options.mouse = true;
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " [" + hex_bytes(row.bytes) + "]");
        KeyDecoder d(options);
        for (std::size_t i = 0; i + 1 < row.bytes.size(); ++i) {
            EXPECT_EQ(d.push(static_cast<std::uint8_t>(row.bytes[i])), DecodeResult::need_more)
                << "after " << i + 1 << " bytes";
            EXPECT_FALSE(d.has_key()) << "after " << i + 1 << " bytes";
        }
        // The result of the last byte is compared with the row's own value, because malformed
        // reports end as unknown here; check_rows() expects complete.
        EXPECT_EQ(d.push(static_cast<std::uint8_t>(row.bytes.back())), row.result);
        // A malformed report must be finished too: if the decoder kept waiting, the next key typed
        // would be taken for a part of it.
        EXPECT_FALSE(d.pending());
        const std::vector<DecodedKey> got = drain(d);
        // Comparing whole vectors covers both kinds of row: one event, or an empty queue where
        // nothing is expected.
        EXPECT_EQ(got, row.expected ? std::vector<DecodedKey>{*row.expected} : std::vector<DecodedKey>{});
    }
}

TEST(KeyDecoderMouse, ReportsComeInOrderWithTheKeysAndOnlyWhenAskedFor) {
    // clang-format off
    const std::string typed = "a" "\x1b[<0;3;2M" "\x1b[A" "\x1b[<0;3;2m" "\x1b[<65;1;1M" "b";
    // clang-format on
    KeyDecoder on(DecoderOptions{.mouse = true});
    // Keys and pointer events share one queue, so a click between two keys comes out between them.
    // The report 0;3;2 is column 3, row 2, thus the cell at row 1, column 2.
    on.push(typed);
    EXPECT_EQ(drain(on), (std::vector<DecodedKey>{key('a', 0x1E), pointer(PointerAction::press, 1, 2),
                                                  key(0x00, 0x48), pointer(PointerAction::release, 1, 2),
                                                  pointer(PointerAction::wheel_down, 0, 0), key('b', 0x30)}));
    // Reports nobody asked for are dropped, as any report is.
    KeyDecoder off;
    // The same bytes with the default options leave three keys. The reports have to vanish whole:
    // if their digits leaked, they would show up as typed text.
    off.push(typed);
    EXPECT_EQ(drain(off), (std::vector<DecodedKey>{key('a', 0x1E), key(0x00, 0x48), key('b', 0x30)}));
}

// GNU screen needs no family of its own: a TERM that starts with "screen" is handled as xterm.
// These rows hold the keys to that choice, among them Home as 1~ and F1 as ESC O P.
TEST(KeyDecoderScreen, KeysOfGnuScreen) {
    // clang-format off
    check_rows(
        {
            {"Home",  "\x1b[1~",  key(0x00, 0x47)},
            {"End",   "\x1b[4~",  key(0x00, 0x4F)},
            {"Up",    "\x1bOA",   key(0x00, 0x48)},
            {"F1",    "\x1bOP",   key(0x00, 0x3B)},
            {"F3",    "\x1bOR",   key(0x00, 0x3D)},
            {"F7",    "\x1b[18~", key(0x00, 0x41)},
            {"KP-",   "\x1bOm",   with(0x2D, 0x4A, false, false)},
            {"BTab",  "\x1b[Z",   shifted(0x00, 0x0F)},
        },
        for_term("screen.xterm-256color"));
    // clang-format on
}

// rxvt puts the modifier in the last byte instead of a number: ~ is plain, $ Shift, ^ Ctrl and @
// both. So ESC [ 7 ^ is Ctrl-Home and ESC [ 7 @ is Ctrl-Shift-Home. Alt comes as an extra ESC in
// front of the whole sequence. On the arrows a small letter marks the modifier, with ESC [ a for
// Shift-Up and ESC O d for Ctrl-Left.
TEST(KeyDecoderRxvt, OwnFunctionKeysAndSuffixes) {
    // clang-format off
    check_rows(
        {
            {"Home",            "\x1b[7~",      key(0x00, 0x47)},
            {"End",             "\x1b[8~",      key(0x00, 0x4F)},
            {"F1",              "\x1b[11~",     key(0x00, 0x3B)},
            {"F3",              "\x1b[13~",     key(0x00, 0x3D)},
            {"F4",              "\x1b[14~",     key(0x00, 0x3E)},
            {"Shift-F1 (F11's bytes)", "\x1b[23~", shifted(0x00, 0x54)},
            {"Shift-F2 (F12's bytes)", "\x1b[24~", shifted(0x00, 0x55)},
            {"Shift-F3",        "\x1b[25~",     shifted(0x00, 0x56)},
            {"Shift-F10",       "\x1b[34~",     shifted(0x00, 0x5D)},
            {"Ctrl-F1",         "\x1b[11^",     key(0x00, 0x5E)},
            {"Ctrl-F10",        "\x1b[21^",     key(0x00, 0x67)},
            {"Ctrl-Shift-F1",   "\x1b[23^",     shifted(0x00, 0x5E)},
            {"Shift-Ins",       "\x1b[2$",      shifted(0x00, 0x52)},
            {"Ctrl-Home",       "\x1b[7^",      key(0x00, 0x77)},
            {"Ctrl-Shift-Home", "\x1b[7@",      shifted(0x00, 0x77)},
            {"Ctrl-End",        "\x1b[8^",      key(0x00, 0x75)},
            {"Ctrl-PgUp",       "\x1b[5^",      key(0x00, 0x84)},
            {"Ctrl-PgDn",       "\x1b[6^",      key(0x00, 0x76)},
            {"Shift-Up",        "\x1b[a",       shifted(0x00, 0x48)},
            {"Ctrl-Left",       "\x1bOd",       key(0x00, 0x73)},
            {"Ctrl-Right",      "\x1bOc",       key(0x00, 0x74)},
            {"Alt-F1",          "\x1b\x1b[11~", key(0x00, 0x68)},
            {"Alt-Up",          "\x1b\x1b[A",   key(0x00, 0x98)},
            {"Alt-=",           "\x1b=",        key(0x00, 0x83)},
            {"KP-",             "\x1bOm",       with(0x2D, 0x4A, false, false)},
        },
        for_term("rxvt-unicode-256color"));
    // clang-format on
}

// The family decides the keypad. ESC O x is the Up key here, character 0 with scan 0x48 and Num
// Lock off, while an xterm terminal means the digit 8 by it, character 0x38 with the same scan.
// With $ as the last byte, 23 and 24 are Shift-F11 and Shift-F12; with ~ they are Shift-F1 and
// Shift-F2.
TEST(KeyDecoderRxvt, ShiftedF11AndF12AndTheKeypadWithoutNumLock) {
    // Shift-F1/F2 send F11/F12's bytes, so Shift-F11/F12 come with the
    // Shift suffix. The keypad's application forms come only with Num Lock
    // off (with it on, the digits themselves): the keys under the digits.
    constexpr auto off = [](std::uint8_t scan) { return with(0x00, scan, false, false); };
    // clang-format off
    check_rows(
        {
            {"Shift-F11",        "\x1b[23$", shifted(0x00, 0x87)},
            {"Shift-F12",        "\x1b[24$", shifted(0x00, 0x88)},
            {"Ctrl-Shift-F11",   "\x1b[23@", shifted(0x00, 0x89)},
            {"F11",              "\x1b[23~", shifted(0x00, 0x54)},  // Shift-F1 wins, as before
            {"keypad Ins",       "\x1bOp",   off(0x52)},
            {"keypad End",       "\x1bOq",   off(0x4F)},
            {"keypad Down",      "\x1bOr",   off(0x50)},
            {"keypad PgDn",      "\x1bOs",   off(0x51)},
            {"keypad Left",      "\x1bOt",   off(0x4B)},
            {"keypad centre 5",  "\x1bOu",   off(0x4C)},
            {"keypad Right",     "\x1bOv",   off(0x4D)},
            {"keypad Home",      "\x1bOw",   off(0x47)},
            {"keypad Up",        "\x1bOx",   off(0x48)},
            {"keypad PgUp",      "\x1bOy",   off(0x49)},
            {"keypad Del",       "\x1bOn",   off(0x53)},
            {"grey minus",       "\x1bOk",   with(0x2B, 0x4E, false, false)},
        },
        for_term("rxvt-unicode-256color"));
    // clang-format on
}

TEST(KeyDecoderXterm, KeypadDigitsInApplicationModeMeanNumLockOn) {
    // xterm sends them only with Num Lock on (and its numLock resource off);
    // with Num Lock off it sends the cursor and editing keys' own sequences.
    // tmux passes on what the outer terminal sent.
    for (const char* term : {"xterm-256color", "tmux-256color"}) {
        // Names the terminal in a failure, because the same three rows run for both.
        SCOPED_TRACE(term);
        check_rows(
            {
                {"keypad 2", "\x1bOr", key(0x32, 0x50)},
                {"keypad 8", "\x1bOx", key(0x38, 0x48)},
                {"keypad .", "\x1bOn", key(0x2E, 0x53)},
            },
            for_term(term));
    }
}

// These sequences have the form ESC [ 27 ; modifier ; character ~. In 27;5;119 the 5 is Ctrl and
// 119 is 'w', whose low five bits give 0x17. Ctrl-Enter becomes (0x0A,0x1C) and so stays apart
// from Ctrl-J, which has scan 0x24. Ctrl-Backspace gives one press whether the terminal names the
// key as 127 or as 8.
TEST(KeyDecoderXterm, ModifyOtherKeysTellsCtrlEnterAndCtrlBackspaceApart) {
    // clang-format off
    check_rows(
        {
            {"Ctrl-Enter",                    "\x1b[27;5;13~",  key(0x0A, 0x1C)},
            {"Ctrl-Backspace, key sends DEL", "\x1b[27;5;127~", key(0x7F, 0x0E)},
            {"Ctrl-Backspace, key sends BS",  "\x1b[27;5;8~",   key(0x7F, 0x0E)},
            {"Ctrl-W",                        "\x1b[27;5;119~", key(0x17, 0x11)},
            {"Ctrl-Z",                        "\x1b[27;5;122~", key(0x1A, 0x2C)},
            {"Alt-=",                         "\x1b[27;3;61~",  key(0x00, 0x83)},
            {"Shift-Tab",                     "\x1b[27;2;9~",   shifted(0x00, 0x0F)},
        },
        for_term("xterm-256color"));
    // clang-format on
}

TEST(KeyDecoderXterm, WithModifyOtherKeysOnABareBsIsCtrlBackspace) {
    // Ctrl-H then comes as CSI 27 ; 5 ; 104 ~; xterm sends Ctrl-Backspace as BS.
    DecoderOptions options = for_term("xterm-256color");
    // This changes the meaning of one byte: 0x08 would be Ctrl-H with the erase character 0x7F,
    // but here it is Ctrl-Backspace, as Ctrl-H now has a sequence of its own.
    options.other_keys = true;
    // clang-format off
    check_rows(
        {
            {"Ctrl-Backspace", "\x08",           key(0x7F, 0x0E)},
            {"Backspace",      "\x7f",           key(0x08, 0x0E)},
            {"Ctrl-H",         "\x1b[27;5;104~", key(0x08, 0x23)},
        },
        options);
    // clang-format on
    KeyDecoder d(for_term("xterm-256color"));
    // The terminal's answer to a query about this mode. It is not typed input, so it goes to its
    // own field and leaves the key queue empty.
    d.push("\x1b[>4;2m");
    EXPECT_EQ(d.modify_other_keys_reply, 2);
    EXPECT_FALSE(d.has_key());
}

// The interrupt is a flag on the decoder and not an entry in the queue. Modifier 5 is 1 + 4, Ctrl;
// 69 adds 64 for Caps Lock and 6 adds 1 for Shift, and all three interrupt. With 7 Alt is held as
// well, which makes it an ordinary key press.
TEST(KeyDecoder, CtrlCReportedAsAKeyIsTheInterruptAndNoKeyPress) {
    // clang-format off
    const struct {
        const char* name;
        const char* term;
        bool kitty;
        std::string bytes;
        // This and key_press are never both true in the table, and both are false for a release,
        // the ":3" after the modifier, which has to do nothing at all.
        bool interrupt;
        bool key_press;
    } cases[] = {
        {"kitty protocol",                "xterm-kitty",    true,  "\x1b[99;5u",    true,  false},
        {"kitty protocol, Caps Lock on",  "xterm-kitty",    true,  "\x1b[99;69u",   true,  false},
        {"kitty protocol, Ctrl-Shift-C",  "xterm-kitty",    true,  "\x1b[99;6u",    true,  false},
        {"modifyOtherKeys",               "xterm-256color", false, "\x1b[27;5;99~", true,  false},
        {"modifyOtherKeys under tmux",    "tmux-256color",  false, "\x1b[27;5;99~", true,  false},
        {"Ctrl-Alt-C is no interrupt",    "xterm-kitty",    true,  "\x1b[99;7u",    false, true},
        {"Alt-c is no interrupt",         "xterm-kitty",    true,  "\x1b[99;3u",    false, true},
        {"the key's release",             "xterm-kitty",    true,  "\x1b[99;5:3u",  false, false},
        // The raw byte reaches the decoder only where the terminal's
        // interrupt character is not Ctrl-C: a key then, as any Ctrl key.
        {"the raw byte",                  "xterm-256color", false, "\x03",          false, true},
    };
    // clang-format on
    for (const auto& c : cases) {
        KeyDecoder d(for_term(c.term, c.kitty));
        d.push(c.bytes);
        EXPECT_EQ(d.interrupted, c.interrupt) << c.name;
        EXPECT_EQ(d.has_key(), c.key_press) << c.name;
        // The interrupt also ends its sequence, so the key typed after it is decoded from a clean
        // start.
        EXPECT_FALSE(d.pending()) << c.name;
    }
}

TEST(KeyDecoderLinuxConsole, TheConsolesNumLockDecidesTheKeypad) {
    // ESC O P is the Num Lock key (F1 is ESC [ [ A there); with the
    // console's Num Lock known, it toggles it, and the keypad and the grey
    // keys follow.
    constexpr auto off = [](std::uint8_t c, std::uint8_t scan) { return with(c, scan, false, false); };
    // clang-format off
    const struct {
        const char* name;
        // Empty when the state of the console's keyboard is not known. The decoder then assumes
        // Num Lock on, and the Num Lock key does not change that assumption.
        std::optional<bool> num_lock;
        std::string bytes;
        // The Num Lock press carries the state after the toggle. Starting from on, ESC O x is the
        // digit 8, ESC O P reports NUM_LOCK_PRESS with Num Lock off, and the same ESC O x is then
        // Up.
        std::vector<DecodedKey> expected;
    } cases[] = {
        {"Num Lock on: digits", true, "\x1bOx" "\x1bOn", {key(0x38, 0x48), key(0x2E, 0x53)}},
        {"Num Lock off: the keys under them", false, "\x1bOx" "\x1bOp" "\x1bOn",
         {off(0x00, 0x48), off(0x00, 0x52), off(0x00, 0x53)}},
        {"grey keys follow it", false, "\x1bOS" "\x1bOl", {off(0x2D, 0x4A), off(0x2B, 0x4E)}},
        {"the Num Lock key toggles it for the keys after it", true, "\x1bOx" "\x1bOP" "\x1bOx" "\x1bOS",
         {key(0x38, 0x48), {NUM_LOCK_PRESS, {false, false}}, off(0x00, 0x48), off(0x2D, 0x4A)}},
        {"unknown: Num Lock taken as on, the key still reported", std::nullopt, "\x1bOP" "\x1bOx",
         {{NUM_LOCK_PRESS, {false, true}}, key(0x38, 0x48)}},
    };
    // clang-format on
    for (const auto& c : cases) {
        KeyDecoder d(for_term("linux"));
        // Not calling the setter is a case of its own, so the unknown state is tested as a new
        // decoder has it.
        if (c.num_lock) d.set_console_num_lock(*c.num_lock);
        d.push(c.bytes);
        EXPECT_EQ(drain(d), c.expected) << c.name;
    }
}

// F1 to F5 come as ESC [ [ with a letter, so the second bracket must not end the sequence. From F6
// on the numbers are those of xterm, but 23 to 34 are the shifted function keys, as in rxvt. ESC O
// Q, R and S, which are F2 to F4 in xterm, belong to the keypad here.
TEST(KeyDecoderLinuxConsole, FunctionKeysAndTheVt100Keypad) {
    // clang-format off
    check_rows(
        {
            {"F1",              "\x1b[[A",  key(0x00, 0x3B)},
            {"F3",              "\x1b[[C",  key(0x00, 0x3D)},
            {"F5",              "\x1b[[E",  key(0x00, 0x3F)},
            {"F6",              "\x1b[17~", key(0x00, 0x40)},
            {"F7",              "\x1b[18~", key(0x00, 0x41)},
            {"Shift-F1",        "\x1b[23~", shifted(0x00, 0x54)},
            {"Shift-F10",       "\x1b[34~", shifted(0x00, 0x5D)},
            {"Home",            "\x1b[1~",  key(0x00, 0x47)},
            {"End",             "\x1b[4~",  key(0x00, 0x4F)},
            // Sent whatever Num Lock is: Num Lock stays as assumed (on),
            // unless the console's keyboard tells otherwise.
            {"grey minus",      "\x1bOS",   key(0x2D, 0x4A)},
            {"grey plus",       "\x1bOl",   key(0x2B, 0x4E)},
            {"keypad *",        "\x1bOR",   key(0x2A, 0x37)},
            {"keypad /",        "\x1bOQ",   key(0x2F, 0xE0)},
            {"keypad Enter",    "\x1bOM",   key(0x0D, 0x1C)},
            {"keypad 7",        "\x1bOw",   key(0x37, 0x47)},
            {"keypad 5, Num Lock off", "\x1b[G", key(0x00, 0x4C)},
            {"Backspace",       "\x7f",     key(0x08, 0x0E)},
        },
        for_term("linux"));
    // clang-format on
}

// Num Lock is off by default, unlike in key(): the kitty protocol reports the lock keys with each
// event, so a missing bit means off and is not just unknown.
constexpr DecodedKey event(std::uint8_t c, std::uint8_t s, bool shift = false, bool num_lock = false) {
    return {{c, s}, {shift, num_lock}};
}

// An event is ESC [ key ; modifiers ; text u, and the modifier number is again 1 plus the bits,
// with 64 for Caps Lock and 128 for Num Lock. So 129 is Num Lock alone, and 134 is 1 + 128 + 4 +
// 1, Ctrl and Shift with Num Lock. The lock bits must come off before the key is looked up, or Up
// with 129 would match no entry.
TEST(KeyDecoderKitty, KeyEventsCarryShiftAndNumLock) {
    // clang-format off
    check_rows(
        {
            {"a",                 "\x1b[97;;97u",        event(0x61, 0x1E)},
            {"A",                 "\x1b[97;2;65u",       event(0x41, 0x1E, true)},
            {"a-umlaut",          "\x1b[228;;228u",      event(0x84, NATIONAL_KEY_SCAN)},
            {"Esc, without a wait", "\x1b[27u",          event(0x1B, 0x01)},
            {"Enter",             "\x1b[13u",            event(0x0D, 0x1C)},
            {"Ctrl-Enter",        "\x1b[13;5u",          event(0x0A, 0x1C)},
            {"Backspace",         "\x1b[127u",           event(0x08, 0x0E)},
            {"Ctrl-Backspace",    "\x1b[127;5u",         event(0x7F, 0x0E)},
            {"Ctrl-H",            "\x1b[104;5u",         event(0x08, 0x23)},
            {"Tab",               "\x1b[9u",             event(0x09, 0x0F)},
            {"Shift-Tab",         "\x1b[9;2u",           event(0x00, 0x0F, true)},
            {"Ctrl-W",            "\x1b[119;5u",         event(0x17, 0x11)},
            {"Ctrl-Z",            "\x1b[122;5u",         event(0x1A, 0x2C)},
            {"Alt-x",             "\x1b[120;3u",         event(0x00, 0x2D)},
            {"Alt-1",             "\x1b[49;3u",          event(0x00, 0x78)},
            {"Alt-minus",         "\x1b[45;3u",          event(0x00, 0x82)},
            {"Alt-=",             "\x1b[61;3u",          event(0x00, 0x83)},
            {"Ctrl-2",            "\x1b[50;5u",          event(0x00, 0x03)},
            {"Ctrl-Up",           "\x1b[1;5A",           event(0x00, 0x8D)},
            {"Ctrl-Home",         "\x1b[1;5H",           event(0x00, 0x77)},
            {"Ctrl-PgDn",         "\x1b[6;5~",           event(0x00, 0x76)},
            {"F1",                "\x1b[P",              event(0x00, 0x3B)},
            {"F3",                "\x1b[13~",            event(0x00, 0x3D)},
            {"Shift-F10",         "\x1b[21;2~",          event(0x00, 0x5D, true)},
            {"Ctrl-PrtSc",        "\x1b[57361;5u",       event(0x00, 0x72)},
            // The grey keys and the lock bits, masked off before matching.
            {"grey minus, Num Lock on", "\x1b[57412;129;45u", event(0x2D, 0x4A, false, true)},
            {"grey minus, Num Lock off", "\x1b[57412u",       event(0x2D, 0x4A, false, false)},
            {"Shift-grey minus",  "\x1b[57412;2;45u",    event(0x2D, 0x4A, true, false)},
            {"grey plus, Num Lock on", "\x1b[57413;129;43u", event(0x2B, 0x4E, false, true)},
            {"Up, Num Lock on",   "\x1b[1;129A",         event(0x00, 0x48, false, true)},
            {"Ctrl-Shift-a, Num Lock on", "\x1b[97;134u", event(0x01, 0x1E, true, true)},
            {"Caps Lock a",       "\x1b[97;65;65u",      event(0x41, 0x1E, true)},
            {"keypad 5",          "\x1b[57404;129;53u",  event(0x35, 0x4C, false, true)},
            {"keypad Left",       "\x1b[57417u",         event(0x00, 0x4B)},
        },
        for_term("xterm-kitty", true));
    // clang-format on
}

TEST(KeyDecoderKitty, TerminalsWithoutLockBitsLeaveNumLockOn) {
    // A keypad digit is typed only with Num Lock on; one without the bit
    // shows that the terminal does not report the lock keys.
    KeyDecoder d(for_term("alacritty", true));
    // clang-format off
    d.push("\x1b[57404;1;53u" "\x1b[57412;1;45u");
    // clang-format on
    const std::vector<DecodedKey> keys = drain(d);
    // The first event types '5' on the keypad although its modifier number is 1. That
    // contradiction is what tells the decoder to stop reading a missing bit as Num Lock off.
    ASSERT_EQ(keys.size(), 2u);
    // The second key is the one to check: its own bytes are those of a grey minus with no lock
    // bit, and only the digit before it makes the difference.
    EXPECT_TRUE(keys[1].shift.num_lock);
    // With Num Lock off the same press would scroll the screen instead of typing a minus.
    EXPECT_EQ(translate_key(keys[1].press, keys[1].shift).code, '-');
}

TEST(KeyDecoderKitty, LegacyKeysCarryNoLockBits) {
    // Without the protocol, no sequence tells Num Lock; modifier bits that
    // do not include it leave it as assumed.
    KeyDecoder d(for_term("xterm-kitty", false));
    // The same bytes give Num Lock off in the kitty table above. The option passed to for_term()
    // is what changes the result, not the sequence.
    d.push("\x1b[57412u");
    ASSERT_TRUE(d.has_key());
    EXPECT_TRUE(d.take().shift.num_lock);
}

TEST(KeyDecoder, BackspaceFollowsTheErase) {
    struct Case {
        // The character the terminal is set to erase with. A byte equal to it is Backspace, and
        // the other one of 0x7F and 0x08 becomes the Ctrl key. The value 0 means that none is set,
        // and then the bytes are read as if it were 0x7F.
        std::uint8_t erase;
        std::uint8_t byte;
        // Ctrl-H and Backspace share the character 0x08, so the scan, 0x23 or 0x0E, is all that
        // tells them apart.
        KeyPress expected;
        const char* meaning;
    };
    const Case cases[] = {
        {0x7F, 0x7F, {0x08, 0x0E}, "Backspace"},
        {0x7F, 0x08, {0x08, 0x23}, "Ctrl-H"},
        {0x08, 0x08, {0x08, 0x0E}, "Backspace"},
        {0x08, 0x7F, {0x7F, 0x0E}, "Ctrl-Backspace"},
        {0x00, 0x7F, {0x08, 0x0E}, "Backspace (erase character disabled)"},
        {0x00, 0x08, {0x08, 0x23}, "Ctrl-H (erase character disabled)"},
    };
    for (const Case& c : cases) {
        // Built by hand instead of with for_term(), which fixes the erase character at 0x7F.
        KeyDecoder d(DecoderOptions{TerminalFamily::xterm, c.erase, false});
        d.push(c.byte);
        ASSERT_TRUE(d.has_key());
        EXPECT_EQ(d.take().press, c.expected)
            << c.meaning << ": erase 0x" << std::hex << int(c.erase) << ", byte 0x" << int(c.byte);
    }
}

// The sequences here are not keys: replies, reports, pastes, releases and broken encodings. They
// differ in how their end is found. An X10 mouse report has exactly three bytes after the M,
// whatever their values, so 0xE0 must not begin a UTF-8 character there. The OSC and DCS strings
// run to BEL or to ESC and a backslash.
TEST(KeyDecoder, RepliesReportsAndGarbageNeverLeakAndNeverSwallowTheNextKey) {
    const struct {
        const char* name;
        std::string bytes;
    } garbage[] = {
        {"primary device attributes", "\x1b[?62;22c"},
        {"keyboard flags reply", "\x1b[?25u"},
        {"mode report", "\x1b[?2026;2$y"},
        {"secondary device attributes", "\x1b[>41;390;0c"},
        {"focus in", "\x1b[I"},
        {"focus out", "\x1b[O"},
        {"paste start", "\x1b[200~"},
        {"paste end", "\x1b[201~"},
        {"SGR mouse", "\x1b[<0;10;5M"},
        {"X10 mouse", "\x1b[M !!"},
        {"X10 mouse with high bytes", "\x1b[M\xe0\xff\x90"},
        {"urxvt mouse", "\x1b[32;10;5M"},
        {"window report", "\x1b[8;25;80t"},
        {"OSC colour reply, ST", "\x1b]11;rgb:0000/0000/0000\x1b\\"},
        {"OSC colour reply, BEL", "\x1b]10;rgb:ffff/ffff/ffff\x07"},
        {"DCS version reply", "\x1bP>|xterm(390)\x1b\\"},
        {"unknown CSI", "\x1b[99z"},
        {"unknown number key", "\x1b[99~"},
        {"CSI with intermediates", "\x1b[1 q"},
        {"key release", "\x1b[97;1:3u"},
        {"modifier key alone", "\x1b[57441;2u"},
        {"F13 of the kitty protocol", "\x1b[57376u"},
        {"a character with no code page 437 byte", "\xe2\x82\xac"},
        {"stray continuation byte", "\x80"},
        {"invalid byte", "\xff"},
        {"overlong encoding", "\xc0\xaf"},
        {"surrogate", "\xed\xa0\x80"},
        {"an over-long sequence", "\x1b[" + std::string(200, '1') + "~"},
    };
    for (const auto& g : garbage) {
        KeyDecoder d(for_term("xterm-256color"));
        // The x checks both ends of the rule at once: a decoder that stops too early lets part of
        // the garbage through as keys, and one that stops too late eats the x.
        d.push(g.bytes + "x");
        // Pointer reports belong to the garbage because this decoder was not asked for the mouse.
        EXPECT_EQ(drain(d), std::vector<DecodedKey>{key('x', 0x2D)}) << g.name;
        EXPECT_FALSE(d.pending()) << g.name;
    }
}

// A new ESC, or a byte that cannot continue what was begun, drops the unfinished part without a
// key. That differs from timeout(), which turns an unfinished ESC [ 1 ; into Alt-[ and the keys
// behind it. In the last row 0x18 comes out as Ctrl-X and the CSI around it is gone.
TEST(KeyDecoder, ABrokenSequenceGivesWayToTheKeyThatInterruptsIt) {
    // clang-format off
    const struct {
        const char* name;
        std::string bytes;
        DecodedKey expected;
    } cases[] = {
        {"half a CSI, then Up", "\x1b[12" "\x1bOA", key(0x00, 0x48)},
        {"half a UTF-8 character, then a letter", "\xc3" "a", key('a', 0x1E)},
        {"half a UTF-8 character, then Up", "\xe2\x98" "\x1b[A", key(0x00, 0x48)},
        {"half a reply string, then F7", "\x1b]11;rgb:00" "\x1b[18~", key(0x00, 0x41)},
        {"a control byte inside a CSI is a key of its own", "\x1b[1;5\x18", key(0x18, 0x2D)},
    };
    // clang-format on
    for (const auto& c : cases) {
        KeyDecoder d(for_term("xterm-256color"));
        d.push(c.bytes);
        // One key exactly: the remains of the broken sequence, such as the 12 after ESC [, must
        // not come out as typed digits.
        EXPECT_EQ(drain(d), std::vector<DecodedKey>{c.expected}) << c.name;
    }
}

TEST(KeyDecoder, RepliesToTheStartUpQueriesAreRecorded) {
    KeyDecoder d(for_term("xterm-kitty"));
    // clang-format off
    d.push("a" "\x1b[?0u" "b" "\x1b[?62;22c");
    // clang-format on
    EXPECT_EQ(d.keyboard_flags_reply, 0);
    // The two replies arrive between and after typed keys, so they are put into fields and the
    // keys keep their order.
    EXPECT_TRUE(d.device_attributes_reply);
    EXPECT_EQ(drain(d), (std::vector<DecodedKey>{key('a', 0x1E), key('b', 0x30)}));

    // This terminal answers the device attributes query and nothing else. An empty optional means
    // that no flags reply came, which has to stay different from the reply 0 above.
    KeyDecoder plain(for_term("tmux-256color"));
    plain.push("\x1b[?1;2c");
    EXPECT_FALSE(plain.keyboard_flags_reply.has_value());
    EXPECT_TRUE(plain.device_attributes_reply);
}

// An ESC can be a key or the start of a sequence, and only time tells which. Keys that are certain
// come out at once, and the rest waits for timeout(). With "q" and ESC the q is there before the
// timeout and Esc after it.
TEST(KeyDecoder, TheTimeoutSettlesWhatIsPending) {
    // clang-format off
    const struct {
        const char* name;
        std::string bytes;
        // Must not be held back: ESC x is already Alt-x when the x arrives, so a timeout would
        // only make the key slow.
        std::vector<DecodedKey> before_timeout;
        // What timeout() makes of the pending bytes: the ESC joins the byte behind it as an Alt
        // key, and the others become plain keys. Half a UTF-8 character gives nothing, since no
        // key can be told from it.
        std::vector<DecodedKey> after_timeout;
    } cases[] = {
        {"lone ESC is Esc", "\x1b", {}, {key(0x1B, 0x01)}},
        {"ESC and a letter is Alt at once", "\x1bx", {key(0x00, 0x2D)}, {}},
        {"a whole sequence needs no timeout", "\x1b[A", {key(0x00, 0x48)}, {}},
        {"ESC [ alone is Alt-[", "\x1b[", {}, {key(0x00, 0x1A)}},
        {"ESC O alone is Alt-O", "\x1bO", {}, {key(0x00, 0x18)}},
        {"ESC P alone is Alt-P, not a reply", "\x1bP", {}, {key(0x00, 0x19)}},
        {"ESC ESC is Alt-Esc", "\x1b\x1b", {}, {key(0x00, 0x01)}},
        {"an unfinished CSI: Alt-[ and its bytes as keys", "\x1b[1;", {},
         {key(0x00, 0x1A), key('1', 0x02), key(';', 0x27)}},
        {"an unfinished reply string: Alt-] and then the keys typed", "\x1b]ab", {},
         {key(0x00, 0x1B), key('a', 0x1E), key('b', 0x30)}},
        {"ESC after a key", "q\x1b", {key('q', 0x10)}, {key(0x1B, 0x01)}},
        {"half a UTF-8 character is dropped", "\xc3", {}, {}},
        {"nothing pending, nothing happens", "", {}, {}},
    };
    // clang-format on
    for (const auto& c : cases) {
        KeyDecoder d(for_term("xterm-256color"));
        d.push(c.bytes);
        // The queue is drained before the timeout, so that the second drain shows just what the
        // timeout itself has added.
        EXPECT_EQ(drain(d), c.before_timeout) << c.name;
        d.timeout();
        EXPECT_EQ(drain(d), c.after_timeout) << c.name;
        // Whatever was pending, nothing may be left after a timeout, even when it gave no key.
        EXPECT_FALSE(d.pending()) << c.name;
    }
}

TEST(KeyDecoder, AnEscFollowedByTheNextKeyLosesNeither) {
    // Esc settled by the timeout, then the next key arrives: both come out,
    // in order.
    KeyDecoder d(for_term("xterm-256color"));
    d.push("\x1b");
    // The order of calls is the point: without the timeout two ESC bytes would follow each other,
    // and together these can mean Alt-Esc.
    d.timeout();
    d.push("\x1b[B");
    EXPECT_EQ(drain(d), (std::vector<DecodedKey>{key(0x1B, 0x01), key(0x00, 0x50)}));
}

TEST(KeyDecoder, AnyBytesAtAllAreSettledByTheTimeout) {
    // Random bytes, biased towards the ones that start and shape sequences,
    // with timeouts between chunks: the decoder never delivers a non-key and
    // is never left waiting after a timeout.
    std::mt19937 random(7);
    // The bytes that open, separate and end sequences, with pieces of UTF-8 characters. Evenly
    // random bytes would seldom form a long sequence. The fixed seed and the plain % make a
    // failure repeat in the same way, as the output of mt19937 is set by the C++ standard.
    const std::string interesting = "\x1b[O;:~u?<>$^@PQRS0123456789\x7f\x08\xc3\xa4\xe2\x98\xba]\\\x07";
    for (TerminalFamily family :
         {TerminalFamily::xterm, TerminalFamily::rxvt, TerminalFamily::linux_console}) {
        for (bool kitty : {false, true}) {
            // One decoder takes all 2000 chunks, so whatever a chunk leaves behind meets the next
            // one. The mouse stays off, which the check on NO_PRESS needs: a pointer event carries
            // that value and would fail it.
            KeyDecoder d(DecoderOptions{family, 0x7F, kitty});
            for (int chunk = 0; chunk < 2000; ++chunk) {
                const int length = 1 + static_cast<int>(random() % 12);
                for (int i = 0; i < length; ++i) {
                    // About one byte in three may have any value; the others come from the list
                    // above.
                    const auto byte =
                        random() % 3 == 0
                            ? static_cast<std::uint8_t>(random() % 256)
                            : static_cast<std::uint8_t>(interesting[random() % interesting.size()]);
                    d.push(byte);
                }
                // About half the chunks end without a timeout, so that sequences also run on from
                // one chunk into the next.
                if (random() % 2 == 0) {
                    d.timeout();
                    // ASSERT ends the test at the first failure, as the chunks after it would only
                    // repeat the same stuck state.
                    ASSERT_FALSE(d.pending());
                }
                while (d.has_key()) ASSERT_NE(d.take().press, NO_PRESS);
            }
        }
    }
}

// The start of the name decides, so "linux-16color" counts as the Linux console. Names that match
// neither linux nor rxvt end as xterm, and that includes tmux, screen and kitty.
TEST(KeyDecoder, FamilyFromTerm) {
    EXPECT_EQ(family_from_term("linux"), TerminalFamily::linux_console);
    EXPECT_EQ(family_from_term("linux-16color"), TerminalFamily::linux_console);
    EXPECT_EQ(family_from_term("rxvt-unicode-256color"), TerminalFamily::rxvt);
    EXPECT_EQ(family_from_term("tmux-256color"), TerminalFamily::xterm);
    EXPECT_EQ(family_from_term("screen"), TerminalFamily::xterm);
    EXPECT_EQ(family_from_term("xterm-kitty"), TerminalFamily::xterm);
}

TEST(KeyDecoder, SS3FunctionKeysDependOnTheFamily) {
    // The same bytes: F2-F4 in xterm-like terminals, keypad keys on the Linux console.
    const std::string bytes = "\x1bOQ\x1bOR\x1bOS";
    KeyDecoder xterm(for_term("xterm"));
    // All three sequences go in together, which also shows that each ends at its letter and the
    // next ESC starts anew.
    xterm.push(bytes);
    EXPECT_EQ(drain(xterm), (std::vector<DecodedKey>{key(0x00, 0x3C), key(0x00, 0x3D), key(0x00, 0x3E)}));
    KeyDecoder console(for_term("linux"));
    console.push(bytes);
    // The console's keypad gives the characters '/', '*' and '-', with Num Lock taken as on
    // because nobody has told this decoder otherwise.
    EXPECT_EQ(drain(console), (std::vector<DecodedKey>{key(0x2F, 0xE0), key(0x2A, 0x37), key(0x2D, 0x4A)}));
}

}  // namespace
}  // namespace scrivo::term
