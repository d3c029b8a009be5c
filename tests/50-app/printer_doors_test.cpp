// The doors straight to one printer: the matcher that names a printer from
// outside the screens, the program opened on what a name fits, and the
// watcher that follows what the program shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/printer_names.h"
#include "tests/support/golden.h"
#include "tests/support/harness.h"

namespace scrivo {
namespace {

using testing::Harness;

// Turns the matcher's entry numbers into names, in the order the matcher gives them and with any
// trailing blank kept, so the expected lists must spell names just as the table stores them.
std::vector<std::string> names_fitting(const std::string& text) {
    const PrinterTable& table = builtin_printer_table();
    std::vector<std::string> out;
    for (int i : printers_fitting(table, text)) {
        out.emplace_back(reinterpret_cast<const char*>(table.entry_name(static_cast<unsigned>(i))));
    }
    return out;
}

TEST(PrinterNames, LettersAndDigitsOnlyAnExactNameWinsThenOneBeginningThenOneContaining) {
    struct Case {
        const char* text;
        std::vector<std::string> fits;
    };
    // A weaker kind of fit counts only when no stronger one is found. "sp20" fits across the
    // blank, since "Alps P2000" is compared as "alpsp2000". No name equals or begins with "2000",
    // so all three that contain it are returned.
    const Case cases[] = {
        {"fx80", {"Epson FX-80"}},
        {"FX-80", {"Epson FX-80"}},
        {"fx 80", {"Epson FX-80"}},
        {"epson fx-80", {"Epson FX-80"}},
        {"Star NL-10",
         {"Star NL-10 "}},  // exact, though longer names begin with it (this one ends in a blank)
        {"Xerox 4045", {"Xerox 4045 "}},
        {"alps", {"Alps P2000"}},  // the one name that begins with it
        {"sp20", {"Alps P2000"}},  // the one name that contains it
        {"2000", {"Alps P2000", "Cosmo World Adeus CP-2000", "Olympia ESW 2000"}},
        {"epson lq", {"Epson LQ-800", "Epson LQ-1500", "Epson LQ-2500", "Epson LQ-2500 Color"}},
        {"zzz", {}},
        {"", {}},
        {"-/.", {}},  // no letter or digit fits nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(names_fitting(c.text), c.fits) << c.text;
    }
}

TEST(PrinterNames, EveryNameFindsItselfWithAndWithoutItsPunctuation) {
    const PrinterTable& table = builtin_printer_table();
    for (int i = 0; i < table.entry_count(); ++i) {
        const std::string name = reinterpret_cast<const char*>(table.entry_name(static_cast<unsigned>(i)));
        // The braces make a list holding the one number i, not i elements. Two entries whose names
        // differ only in case or punctuation would therefore fail here.
        EXPECT_EQ(printers_fitting(table, name), std::vector<int>{i}) << name;
        // The name as someone might type it in a hurry: "Epson FX-80" becomes "epsonfx80".
        std::string loose;
        for (char c : name) {
            if (std::isalnum(static_cast<unsigned char>(c))) loose += static_cast<char>(std::tolower(c));
        }
        EXPECT_EQ(printers_fitting(table, loose), std::vector<int>{i}) << loose;
    }
}

// at(0) throws when nothing fits, so a misspelt name fails the test instead of reading past an
// empty list.
int entry_named(const std::string& name) { return printers_fitting(builtin_printer_table(), name).at(0); }

TEST(Opening, OnePrinterOpensItsScreenAndLeavingItReturnsToTheListWithItSelected) {
    Harness h;
    const int fx80 = entry_named("fx80");
    EXPECT_FALSE(h.run({{fx80}, "fx80"}));
    EXPECT_NE(h.display.text_row(1).find("NAME: Epson FX-80"), std::string::npos) << h.display.text_row(1);

    // A second harness is needed because the first has run out of input on the printer screen.
    // Here Enter takes the program back to the list, where the printer must still be selected.
    Harness back;
    back.keys.press(pc::enter);
    EXPECT_FALSE(back.run({{fx80}, "fx80"}));
    EXPECT_EQ(back.program.list.selected, fx80);
    EXPECT_EQ(back.display.text_row(23), "0 Exit; 1 Help; 2 Look: 2");
}

TEST(Opening, SeveralPrintersSelectTheFirstAndTheStatusLineSaysHowManyFitUntilTheFirstKey) {
    Harness h;
    const std::vector<int> fits = printers_fitting(builtin_printer_table(), "epson lq");
    EXPECT_FALSE(h.run({fits, "epson lq"}));
    EXPECT_TRUE(testing::matches_golden(h.display, "list_several_printers_fit"));

    Harness key;
    key.keys.press(pc::down);
    EXPECT_FALSE(key.run({fits, "epson lq"}));
    // Down has put the usual menu line back in place of the message.
    EXPECT_EQ(key.display.text_row(23), "0 Exit; 1 Help; 2 Look: 2");
}

TEST(Opening, ANameThatFitsNothingOpensTheListAndSaysSoUntilTheFirstKey) {
    Harness h;
    EXPECT_FALSE(h.run({{}, "zzz"}));
    EXPECT_EQ(h.display.text_row(23), "no printer fits \"zzz\"");
    EXPECT_EQ(h.program.list.selected, 0);
}

TEST(Opening, TheNameOnTheStatusLineNeverActsAsAControlCodeAndIsCutToFit) {
    Harness h;
    const std::vector<int> fits = printers_fitting(builtin_printer_table(), "epson lq");
    // Escape and 0x01 must each show as a question mark, while the two bytes C3 A9 are one UTF-8
    // letter and fill one column. The hundred x's make the name longer than the row.
    EXPECT_FALSE(h.run({fits, "lq\x1b\x01\xc3\xa9" + std::string(100, 'x')}));
    const std::string row = h.display.text_row(23);
    EXPECT_EQ(row.rfind("4 printers fit \"lq??\u00e9xxx", 0), 0u) << row;
    // The opening words and quote fill columns 0 to 15, which leaves 16 to 77 for the name and 78
    // for the closing quote. The cursor then rests in column 79, the last, without wrapping.
    EXPECT_EQ(h.display.bytes_row(23).find_last_not_of(' '), 78u) << "the quote ends in column 78";
    EXPECT_EQ(h.display.cursor_column, 79);
}

// Notes what the program says it shows.
struct Watcher final : ScreenWatcher {
    void showing(Showing screen, int printer) override {
        // A screen reported twice in a row is noted once, so the test pins the order of changes
        // and not how often the program reports. The empty check comes first because back() needs
        // an element.
        if (seen.empty() || seen.back() != std::pair{screen, printer}) seen.emplace_back(screen, printer);
    }
    std::vector<std::pair<Showing, int>> seen;
};

TEST(Watcher, IsToldTheListAPrinterAndHelpAsTheyShow) {
    Harness h;
    Watcher w;
    // The program holds a plain pointer to the watcher, which must be set before the run and
    // outlive it.
    h.program.watcher = &w;
    // Enter opens printer 0, Down moves to printer 1, F3 shows help, n returns to printer 1 and 0
    // goes back to the list. Screens that show no single printer report -1.
    h.keys.press({pc::enter, pc::down, pc::f3, pc::key('n'), pc::key('0')});
    EXPECT_FALSE(h.run());
    const std::vector<std::pair<Showing, int>> expected = {
        {Showing::list, -1}, {Showing::printer, 0}, {Showing::printer, 1},
        {Showing::help, -1}, {Showing::printer, 1}, {Showing::list, -1},
    };
    EXPECT_EQ(w.seen, expected);
}

}  // namespace
}  // namespace scrivo
