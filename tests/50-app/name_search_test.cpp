// The name search: typed text on the list screen selects the entry the
// binary search lands on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/name_search.h"
#include "tests/support/harness.h"
#include "tests/support/test_table.h"

namespace scrivo {
namespace {

using testing::Harness;

std::string name_of(const Harness& h, int entry) {
    return reinterpret_cast<const char*>(h.program.table.entry_name(static_cast<unsigned>(entry)));
}

std::string upcased(std::string s) {
    for (char& c : s) c = static_cast<char>(upcase_char(static_cast<std::uint8_t>(c)));
    return s;
}

// Key presses for a script: typed text and named keys in any mix.
struct Script {
    Script(const char* typed) { add(typed); }
    Script(std::string typed) { add(typed); }
    Script(KeyPress key) : keys{key} {}
    void add(std::string_view typed) {
        for (char c : typed) keys.push_back(pc::key(c));
    }
    std::vector<KeyPress> keys;
};

// Starts the list screen and plays the script through the main loop; it ends
// while the search (or the list) waits for the next key.
void play(Harness& h, std::initializer_list<Script> script) {
    for (const Script& part : script) {
        for (KeyPress key : part.keys) h.keys.press(key);
    }
    h.run_main_loop_until_keys_run_out();
}

TEST(NameSearch, TypedTextSelectsWhereTheSearchLands) {
    struct Case {
        const char* typed;
        int selected;
        const char* name;
    };
    const Case cases[] = {
        {"e", 45, "Epson EX-800"},
        {"epson f", 47, "Epson FX-80"},
        {"epson fx-8", 47, "Epson FX-80"},  // never probed: the first name that begins with it
        {"toshiba p1", 194, "Toshiba P1340"},
        {"nec p", 129, "NEC Pinwriter P2"},
        {"hp", 65, "HP LaserJet A"},     // the walk back over twelve matches
        {"z", 202, "Xerox 4045 Titan"},  // after every name
        {"al", 0, "Alps P2000"},         // lands outside the list, before it
        {"!", 0, "Alps P2000"},
        {"3", 0, "Alps P2000"},          // no name begins with a digit
        {"EPSON F", 47, "Epson FX-80"},  // case does not matter
    };
    for (const Case& c : cases) {
        Harness h;
        play(h, {c.typed});
        EXPECT_EQ(h.program.list.selected, c.selected) << c.typed;
        EXPECT_EQ(name_of(h, h.program.list.selected), c.name) << c.typed;
        EXPECT_EQ(h.program.search.length, std::string(c.typed).size()) << "still searching";
    }
}

TEST(NameSearch, EveryNameTypedInFullAndEnterOpensItsOwnPrinter) {
    Harness probe;
    const int n = probe.program.table.entry_count();
    for (int i = 0; i < n; ++i) {
        const std::string name = name_of(probe, i);
        Harness h;
        play(h, {name.c_str(), pc::enter});
        const std::string opened = name_of(h, h.program.list.selected);
        EXPECT_EQ(opened, name);
        EXPECT_EQ(upcased(opened).rfind(upcased(name), 0), 0u) << name << " opened " << opened;
        EXPECT_NE(h.display.text_row(1).find("NAME: " + opened.substr(0, opened.find_last_not_of(' ') + 1)),
                  std::string::npos)
            << name;
    }
}

TEST(NameSearch, FindNameLandsOutsideTheListWhenTheTextSortsBeforeIt) {
    Harness h;
    SearchBuffer& search = h.program.search;
    search.text[0] = 'A';
    search.text[1] = 'L';
    search.length = 2;
    EXPECT_EQ(find_name(h.program), -2);
    search.text[0] = 'Z';
    search.length = 1;
    EXPECT_EQ(find_name(h.program), 202);
}

TEST(NameSearch, TheStatusLineShowsThePromptAndTextInBold) {
    Harness e;
    play(e, {"e"});
    EXPECT_EQ(e.program.list.first_visible, 22) << "the list scrolled forward to show entry 45";
    EXPECT_EQ(e.program.list.end_visible, 62);
    Harness h;
    play(h, {"ep"});
    EXPECT_EQ(h.program.list.selected, 45);
    EXPECT_EQ(h.display.text_row(23), "Name Search: EP");
    EXPECT_EQ(h.display.attribute_row(23), std::string(15, 'B') + std::string(65, '.'));
    EXPECT_EQ(h.display.cursor_row, 23);
    EXPECT_EQ(h.display.cursor_column, 15);
    EXPECT_EQ(h.program.screen.current_attr, 0x07) << "bold is off after the text";
}

TEST(NameSearch, BackspaceSearchesTheShorterTextAfresh) {
    Harness h;
    play(h, {"epson f", pc::backspace});
    EXPECT_EQ(h.program.list.selected, 45);
    EXPECT_EQ(h.display.text_row(23), "Name Search: EPSON");
    EXPECT_EQ(h.program.search.length, 6);
}

TEST(NameSearch, BackspaceOnTheLastCharacterEndsTheSearch) {
    Harness h;
    play(h, {"x", pc::backspace});
    EXPECT_EQ(h.program.search.length, 0);
    EXPECT_EQ(name_of(h, h.program.list.selected), "Xerox 2700 II") << "the selection stays";
    EXPECT_EQ(h.display.text_row(23), "0 Exit; 1 Help; 2 Look: 2");
}

TEST(NameSearch, DigitsAndBlanksAreTextOnceASearchRuns) {
    Harness h;
    play(h, {"e 012"});
    EXPECT_EQ(h.display.text_row(23), "Name Search: E 012");
}

TEST(NameSearch, KeysWithoutAMeaningAreIgnored) {
    Harness h;
    play(h, {"ep", pc::f3, pc::end, pc::tab, pc::esc, KeyPress{0x00, 0x4C}});
    EXPECT_EQ(h.program.search.length, 2);
    EXPECT_EQ(h.display.text_row(23), "Name Search: EP");
}

TEST(NameSearch, TheFortySecondCharacterIsDropped) {
    Harness h;
    play(h, {std::string(41, 'q') + "rs"});
    EXPECT_EQ(h.program.search.length, 41);
    EXPECT_EQ(h.display.text_row(23), "Name Search: " + std::string(41, 'Q'));
    Harness back;
    play(back, {std::string(41, 'q') + "rs", pc::backspace});
    EXPECT_EQ(back.display.text_row(23), "Name Search: " + std::string(40, 'Q'));
}

TEST(NameSearch, SpecialKeysAreTextWhateverTheirCode) {
    Harness h;
    play(h, {"t", pc::alt_keypad(0x84)});  // ä, upper-cased to Ä
    EXPECT_EQ(h.program.search.text[1], 0x8E);
    EXPECT_EQ(h.display.bytes_row(23).substr(13, 2), "T\x8E");

    Harness control;
    play(control, {"x", pc::alt_keypad(0x07)});  // a control byte, echoed as CC_BEEP
    EXPECT_EQ(control.program.search.length, 2);
    EXPECT_GE(control.display.beeps, 1);

    Harness bound;
    play(bound, {"x", pc::alt_keypad(0x0A)});  // the code of Enter acts as Enter
    EXPECT_EQ(bound.program.search.length, 0);
    EXPECT_NE(bound.display.text_row(1).find("NAME:"), std::string::npos);

    Harness high;
    play(high, {"x", pc::backspace, pc::alt_keypad(0x9B)});  // a special key starts a search
    EXPECT_EQ(high.program.search.length, 1);
    EXPECT_EQ(high.program.list.selected, 0) << "bytes 0x80 and above sort first";
}

TEST(NameSearch, ATypedPositioningCodeCannotBreakTheScreens) {
    Harness h;
    // 0x10 starts a CC_AT whose column and row are the next two typed bytes:
    // "~" and "~" put the cursor far outside the screen.
    play(h, {"x", pc::alt_keypad(0x10), "~~abc", pc::enter, pc::enter});
    EXPECT_EQ(h.program.search.length, 0);
    EXPECT_EQ(h.display.text_row(0), std::string(32, ' ') + "SCRIVO Printers");
    EXPECT_EQ(h.display.text_row(23), "0 Exit; 1 Help; 2 Look: 2");
    const auto& list = h.program.list;
    EXPECT_TRUE(list.first_visible <= list.selected && list.selected < list.end_visible);
}

TEST(NameSearch, ExitAndCancelEndTheSearchButNotTheProgram) {
    for (KeyPress key : {pc::f7, pc::f1, pc::alt_equals}) {
        Harness h;
        h.keys.type("epson f");
        h.keys.press(key);
        EXPECT_FALSE(h.run()) << "the program still runs";
        EXPECT_EQ(h.program.list.selected, 47);
        EXPECT_EQ(h.program.search.length, 0);
        EXPECT_EQ(h.display.text_row(23), "0 Exit; 1 Help; 2 Look: 2");
        h.keys.press(pc::key('0'));
        EXPECT_TRUE(h.run());
    }
}

TEST(NameSearch, MovementKeysEndTheSearchAndMoveFromItsSelection) {
    Harness h;
    play(h, {"epson f", pc::down});
    EXPECT_EQ(h.program.list.selected, 49);
    EXPECT_EQ(h.program.search.length, 0);

    Harness home;
    play(home, {"epson f", pc::home, pc::down});  // Home ends the search and is a Home prefix
    EXPECT_EQ(home.program.list.selected, home.program.list.end_visible - 2);
}

TEST(NameSearch, EnterOpensTheSelectedPrinter) {
    Harness h;
    play(h, {"epson f", pc::enter});
    EXPECT_NE(h.display.text_row(1).find("NAME: Epson FX-80"), std::string::npos) << h.display.text_row(1);
    EXPECT_EQ(h.program.search.length, 0);
}

// Counts the cells written on the list rows.
class CountingDisplay final : public Display {
public:
    explicit CountingDisplay(MemoryDisplay& inner) : inner_(inner) {}
    void set_cursor(int row, int column) override {
        row_ = row;
        inner_.set_cursor(row, column);
    }
    void write_cells(std::uint8_t c, std::uint8_t a, int n) override {
        if (row_ >= 2 && row_ <= 21) list_writes += n;
        inner_.write_cells(c, a, n);
    }
    void blank_rect(int t, int l, int b, int r, std::uint8_t a) override { inner_.blank_rect(t, l, b, r, a); }
    void scroll_up(int t, int l, int b, int r, int n, std::uint8_t a) override {
        inner_.scroll_up(t, l, b, r, n, a);
    }
    void beep() override { inner_.beep(); }
    void flush() override { inner_.flush(); }
    int list_writes = 0;

private:
    MemoryDisplay& inner_;
    int row_ = 0;
};

// Cells written on the list rows while the typed text is searched.
int list_writes_for(std::string_view typed) {
    MemoryDisplay memory;
    CountingDisplay display{memory};
    ScriptedKeys keys;
    FakeClock clock;
    Program program{display, keys, clock, builtin_printer_table()};
    keys.type(typed);
    try {
        run_main_loop(program);
    } catch (const ScriptExhausted&) {
    }
    return display.list_writes;
}

TEST(NameSearch, LandingOnTheSelectedEntryLeavesTheListAlone) {
    EXPECT_EQ(list_writes_for("ep"), list_writes_for("e"));
    EXPECT_GT(list_writes_for("epson f"), list_writes_for("epson")) << "a new landing redraws";
}

}  // namespace
}  // namespace scrivo
