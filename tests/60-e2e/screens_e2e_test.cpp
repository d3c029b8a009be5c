// The screens in a real terminal: the list, the name search, a printer's
// screen and the help pages, driven by real key sequences.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/tmux_session.h"

namespace scrivo {
namespace {

using testing::TmuxSession;

constexpr const char* MENU = "0 Exit; 1 Help; 2 Look: 2";
constexpr const char* DETAIL_MENU = "0 Exit; 1 Help; 2 Previous Printer; 3 Next Printer: 0";

// Whether the cell at row, column is in reverse video. capture-pane -e
// sends an SGR only where it changes, carried across rows, so the whole pane
// is read from the top.
bool reverse_at(const TmuxSession& s, int row, int column) {
    bool reverse = false;
    const auto lines = s.lines_with_attributes();
    for (int r = 0; r <= row && r < static_cast<int>(lines.size()); ++r) {
        const std::string& line = lines[r];
        int c = 0;
        for (std::size_t i = 0; i < line.size();) {
            if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
                const std::size_t end = line.find('m', i);
                if (end == std::string::npos) break;
                std::string params = line.substr(i + 2, end - i - 2) + ";";
                for (std::size_t p = 0, q; (q = params.find(';', p)) != std::string::npos; p = q + 1) {
                    const std::string n = params.substr(p, q - p);
                    if (n == "7") reverse = true;
                    if (n == "0" || n == "" || n == "27") reverse = false;
                }
                i = end + 1;
                continue;
            }
            if (r == row && c == column) return reverse;
            if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++c;  // one cell per code point
            ++i;
            while (i < line.size() && (static_cast<unsigned char>(line[i]) & 0xC0) == 0x80) ++i;
        }
        if (r == row) return reverse && c <= column;  // trailing blanks keep the last state
    }
    return false;
}

// True when the row shows the name at its start or in its right cell, in
// reverse video: the selection.
bool highlighted(const TmuxSession& s, int row, const std::string& name) {
    const std::string text = s.line(row);
    if (text.rfind(name, 0) == 0) return reverse_at(s, row, 0);
    if (text.size() > 41 && text.compare(41 + 2, name.size(), name) == 0) return reverse_at(s, row, 41);
    return false;
}

void start(const TmuxSession& s) {
    ASSERT_TRUE(s.wait_until([&] { return s.line(23) == MENU; })) << s.screen();
}

void expect_line(const TmuxSession& s, int row, const std::string& text) {
    EXPECT_TRUE(s.wait_until([&] { return s.line(row).find(text) != std::string::npos; }))
        << "row " << row << " should hold \"" << text << "\"\n"
        << s.screen();
}

TEST(ScreensInTmux, A24RowPaneShowsWhatA25RowPaneShowsAboveTheLastRow) {
    // The same keys in both panes; after each step rows 0-23, their
    // attributes and the cursor are the same.
    TmuxSession tall(SCRIVO_PROGRAM);
    TmuxSession s(SCRIVO_PROGRAM, {.height = 24});
    const auto top_rows = [](const TmuxSession& pane) {
        std::vector<std::string> rows = pane.lines_with_attributes();
        rows.resize(24);
        return rows;
    };
    const struct {
        std::vector<std::string> keys;
        std::string text;  // typed as it is, after the keys
        int row;
        std::string shows;
    } steps[] = {
        {{}, "", 23, MENU},
        {{"NPage", "NPage", "NPage", "NPage", "NPage", "NPage"}, "", 21, "Xerox 4045 Titan"},
        {{"Home", "Home"}, "epson f", 23, "Name Search: EPSON F"},
        {{"Enter"}, "", 1, "NAME: Epson FX-80"},
        {{"1"}, "", 0, "INTRODUCTION"},
        {{"y"}, "", 0, "Refer to following table for abbreviations:"},
        {{"n"}, "", 23, DETAIL_MENU},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.shows);
        for (const TmuxSession* pane : {&tall, &s}) {
            if (!step.keys.empty()) pane->send_keys(step.keys);
            if (!step.text.empty()) pane->send_text(step.text);
        }
        for (const TmuxSession* pane : {&tall, &s}) expect_line(*pane, step.row, step.shows);
        EXPECT_TRUE(s.wait_until([&] {
            return top_rows(s) == top_rows(tall) && s.cursor() == tall.cursor();
        })) << "24 rows:\n"
            << s.screen() << "\n25 rows:\n"
            << tall.screen();
    }
    s.send_keys({"0", "0"});
    EXPECT_EQ(s.wait_for_exit(), 0);
    EXPECT_EQ(s.line(0), TmuxSession::SHELL_LINE);
}

TEST(ScreensInTmux, PageDownToTheLastPageAndBack) {
    TmuxSession s(SCRIVO_PROGRAM);
    start(s);
    s.send_keys({"NPage", "NPage", "NPage", "NPage", "NPage", "NPage"});
    expect_line(s, 21, "Xerox 4045 Titan");
    EXPECT_TRUE(highlighted(s, 21, "Xerox 4045 Titan")) << s.screen();
    EXPECT_EQ(s.line(21), "Xerox 4045 Titan") << "the right half of the last row is blank";
    s.send_keys({"Home", "Home", "Up"});
    expect_line(s, 2, "Alps P2000");
    EXPECT_TRUE(s.wait_until([&] { return highlighted(s, 2, "Alps P2000"); })) << s.screen();
    s.send_keys({"Home", "Home", "Down"});
    EXPECT_TRUE(s.wait_until([&] { return highlighted(s, 21, "Xerox 4045 Titan"); })) << s.screen();
    s.send_keys({"0"});
    EXPECT_EQ(s.wait_for_exit(), 0);
}

TEST(ScreensInTmux, NameSearchThenThePrinterScreen) {
    TmuxSession s(SCRIVO_PROGRAM);
    start(s);
    s.send_text("epson f");
    expect_line(s, 23, "Name Search: EPSON F");
    EXPECT_TRUE(s.wait_until([&] {
        for (int r = 2; r <= 21; ++r) {
            if (highlighted(s, r, "Epson FX-80")) return true;
        }
        return false;
    })) << s.screen();
    s.send_keys({"BSpace"});
    EXPECT_TRUE(s.wait_until([&] { return s.line(23) == "Name Search: EPSON"; })) << s.screen();
    s.send_keys({"F7"});  // ends the search, not the program
    EXPECT_TRUE(s.wait_until([&] { return s.line(23) == MENU; })) << s.screen();
    EXPECT_FALSE(s.exit_status().has_value());
    s.send_text("epson f");
    expect_line(s, 23, "Name Search: EPSON F");
    s.send_keys({"Enter"});
    expect_line(s, 1, "NAME: Epson FX-80");
    EXPECT_EQ(s.line(23), DETAIL_MENU);
    s.send_keys({"0", "0"});
    EXPECT_EQ(s.wait_for_exit(), 0);
}

TEST(ScreensInTmux, ANameOnTheCommandLineOpensThatPrinterOverTheListAndSeveralAreCounted) {
    TmuxSession s(std::string(SCRIVO_PROGRAM) + " 'epson fx 80'");
    expect_line(s, 1, "NAME: Epson FX-80");
    EXPECT_EQ(s.line(23), DETAIL_MENU);
    s.send_keys({"0"});
    EXPECT_TRUE(s.wait_until([&] {
        for (int r = 2; r <= 21; ++r) {
            if (highlighted(s, r, "Epson FX-80")) return true;
        }
        return false;
    })) << s.screen();
    EXPECT_EQ(s.line(23), MENU);
    s.send_keys({"0"});
    EXPECT_EQ(s.wait_for_exit(), 0);

    TmuxSession several(std::string(SCRIVO_PROGRAM) + " 'epson lq'");
    expect_line(several, 23, "4 printers fit \"epson lq\"");
    several.send_keys({"Down"});
    EXPECT_TRUE(several.wait_until([&] { return several.line(23) == MENU; })) << several.screen();
    several.send_keys({"0"});
    EXPECT_EQ(several.wait_for_exit(), 0);
}

TEST(ScreensInTmux, PrinterScreenStepsAndReturnsToTheList) {
    TmuxSession s(SCRIVO_PROGRAM);
    start(s);
    s.send_keys({"Enter"});
    expect_line(s, 1, "NAME: Alps P2000");
    expect_line(s, 16, "In order to get PS in Near Letter Quality, right");
    EXPECT_EQ(s.cursor(), std::make_pair(23, 52));
    s.send_keys({"Down"});
    expect_line(s, 1, "NAME: AMT Office Printer");
    s.send_keys({"Enter"});
    EXPECT_TRUE(s.wait_until([&] { return highlighted(s, 2, "AMT Office Printer"); })) << s.screen();
    EXPECT_EQ(s.line(23), MENU);
    s.send_keys({"0"});
    EXPECT_EQ(s.wait_for_exit(), 0);
}

TEST(ScreensInTmux, HelpFromTheListAndFromThePrinterScreen) {
    TmuxSession s(SCRIVO_PROGRAM);
    start(s);
    s.send_keys({"1"});
    expect_line(s, 0, "INTRODUCTION");
    expect_line(s, 23, "Go on to next page? (Y/N) N");
    EXPECT_EQ(s.cursor(), std::make_pair(23, 52));
    s.send_keys({"y"});
    expect_line(s, 0, "Refer to following table for abbreviations:");
    s.send_keys({"n"});
    EXPECT_TRUE(s.wait_until([&] { return highlighted(s, 2, "Alps P2000"); })) << s.screen();

    s.send_keys({"Right", "Enter", "F3"});
    expect_line(s, 0, "INTRODUCTION");
    s.send_keys({"Escape"});
    expect_line(s, 1, "NAME: AMT Office Printer");
    EXPECT_EQ(s.line(23), DETAIL_MENU);
    s.send_keys({"0", "0"});
    EXPECT_EQ(s.wait_for_exit(), 0);
}

// Sends bytes to the program as the terminal would, one tmux key per byte
// (send-keys -H): a mouse report, as a terminal sends it for a click.
void send_bytes(const TmuxSession& s, const std::string& bytes) {
    std::vector<std::string> args = {"send-keys", "-t", "e2e", "-H"};
    for (unsigned char b : bytes) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", b);
        args.emplace_back(hex);
    }
    s.tmux(args);
}

// The terminal's report of the left button pressed and released at a cell
// counted from 0 (the report counts from 1), or of a wheel notch.
std::string click_at(int row, int column) {
    const std::string cell = std::to_string(column + 1) + ";" + std::to_string(row + 1);
    return "\x1b[<0;" + cell + "M" + "\x1b[<0;" + cell + "m";
}
std::string wheel_down_at(int row, int column) {
    return "\x1b[<65;" + std::to_string(column + 1) + ";" + std::to_string(row + 1) + "M";
}

TEST(ScreensInTmux, TheMouseSelectsOpensMovesAndAnswersTheMenus) {
    TmuxSession s(SCRIVO_PROGRAM);
    start(s);
    // A click on a name selects it; a click on the selected name opens it.
    send_bytes(s, click_at(4, 44));
    EXPECT_TRUE(s.wait_until([&] { return highlighted(s, 4, "Apple LaserWriter Helvetica"); })) << s.screen();
    EXPECT_FALSE(highlighted(s, 2, "Alps P2000"));
    send_bytes(s, click_at(4, 44));
    expect_line(s, 1, "NAME: Apple LaserWriter Helvetica");
    EXPECT_EQ(s.line(23), DETAIL_MENU);
    s.send_keys({"0"});
    EXPECT_TRUE(s.wait_until([&] { return highlighted(s, 4, "Apple LaserWriter Helvetica"); })) << s.screen();
    // The wheel moves as Down does, wherever the pointer is.
    send_bytes(s, wheel_down_at(12, 40));
    EXPECT_TRUE(s.wait_until([&] { return highlighted(s, 5, "AST TurboLaser"); })) << s.screen();
    // Two clicks in one read, a double click, open the name clicked.
    send_bytes(s, click_at(3, 0) + click_at(3, 0));
    expect_line(s, 1, "NAME: Apple DMP");
    s.send_keys({"0"});
    // The menu line: 1 Help, then help's Y; the last of "0 Exit" ends the program.
    EXPECT_TRUE(s.wait_until([&] { return s.line(23) == MENU; })) << s.screen();
    send_bytes(s, click_at(23, 10));
    expect_line(s, 0, "INTRODUCTION");
    send_bytes(s, click_at(23, 47));
    expect_line(s, 0, "Refer to following table for abbreviations:");
    s.send_keys({"n"});
    EXPECT_TRUE(s.wait_until([&] { return s.line(23) == MENU; })) << s.screen();
    send_bytes(s, click_at(23, 5));
    EXPECT_EQ(s.wait_for_exit(), 0);
    EXPECT_EQ(s.line(0), TmuxSession::SHELL_LINE);
}

}  // namespace
}  // namespace scrivo
