/*
 * Shows a series of fixed text pages and asks under each whether to go on. The texts and prompts
 * are constants, and help_page_list puts the pages in order with nullptr at the end.
 * run_help_pages clears the screen, prints a page and its prompt, and leaves the waiting to
 * ask_yes_no, which takes a key or lets prompt_pointer turn a click into one. A no, or an answer
 * under the last page, ends the run with the page still on screen, so the caller has to redraw its
 * own.
 */
#include "app/help_pages.h"

#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>

#include "app/program.h"
#include "screen/layout_text.h"

namespace scrivo {

namespace {

// Code page 437 glyphs the pages show.
constexpr std::uint8_t GLYPH_SMALL_SQUARE = 0xFE;  // the box of a fully supported feature
constexpr std::uint8_t GLYPH_VERTICAL_BAR = 0xB3;  // the single vertical line

// Page texts. Each draws on a cleared screen (cursor at column 0 of row 0):
// lines end with CC_NEWLINE, titles and indented lines are placed with CC_AT,
// every line ends at or before column 78, and rows 21-23 stay free for the
// prompt. Blank rows are empty lines.

// clang-format off
constexpr auto help_page_1 = text(
    at(33, 0), CC_BOLD_ON, "INTRODUCTION", CC_BOLD_OFF, CC_NEWLINE,
    CC_NEWLINE,
    "To use this program:", CC_NEWLINE,
    CC_NEWLINE,
    "1.   Use arrow keys to highlight printer selection OR", CC_NEWLINE,
    "2.   Type in the printer name to highlight the selection", CC_NEWLINE,
    "3.   Select menu item for desired action", CC_NEWLINE,
    CC_NEWLINE,
    "A printer comes with its own set of traits. Printers vary widely, and it is", CC_NEWLINE,
    "hard to know how a particular printer treats fonts, spacing, alignment and", CC_NEWLINE,
    "individual characters. Yet the quality of your printed documents depends on", CC_NEWLINE,
    "how the printer prints the formats that you assign to the text, so it pays to", CC_NEWLINE,
    "know your printer's traits before you lay out a document.", CC_NEWLINE,
    CC_NEWLINE,
    "This program is intended to help you understand what you can expect from your", CC_NEWLINE,
    "printer when it receives instructions from SCRIVO software. The program holds", CC_NEWLINE,
    "specific information about each supported printer, shows at a glance which", CC_NEWLINE,
    "printing features your printer can attain, and shows how the eight predefined", CC_NEWLINE,
    "fonts are defined for each printer.");

// The abbreviations stand in two columns: abbreviation at 0 and 38, meaning at 6 and 44.
constexpr auto help_page_2 = text(
    "Refer to following table for abbreviations:", CC_NEWLINE,
    CC_NEWLINE,
    "CPI",  at(6, 2), "Characters Per Inch",     at(38, 2), "LQ",   at(44, 2), "Letter Quality",        CC_NEWLINE,
    "Dbl",  at(6, 3), "Double",                  at(38, 3), "ML",   at(44, 3), "MicroLine",             CC_NEWLINE,
    "HMI",  at(6, 4), "Horizontal Motion Index", at(38, 4), "NLQ",  at(44, 4), "Near Letter Quality",   CC_NEWLINE,
    "LPI",  at(6, 5), "Lines Per Inch",          at(38, 5), "PS",   at(44, 5), "Proportional Spacing",  CC_NEWLINE,
    "Port", at(6, 6), "Portrait Orientation",    at(38, 6), "Land", at(44, 6), "Landscape Orientation", CC_NEWLINE,
    "ND",   at(6, 7), "Not Defined",                                                                    CC_NEWLINE,
    CC_NEWLINE,
    "The printers are listed alphabetically in consecutive screens. The information", CC_NEWLINE,
    "for each printer fills one screen and consists of four sections:", CC_NEWLINE,
    "Title, Font Definitions, Feature Summary, and Notes.");

// Row 13 of page 3 names the pamphlet on defining a printer driver: its title
// stands underlined in columns 36-60, so the prose before it fills columns 0-35.
constexpr char pamphlet_lead[] = "changed in the printer program (see ";
constexpr char pamphlet_title[] = "Defining a Printer Driver";
// std::size counts the NUL, hence the - 1. The title has no CC_AT of its own and simply follows
// the lead, so a reworded lead would shift it. With 36 characters before it, the title runs from
// column 36 to 36 + 25 - 1 = 60.
static_assert(std::size(pamphlet_lead) - 1 == 36, "the pamphlet title starts at column 36");
static_assert(std::size(pamphlet_title) - 1 == 25, "the pamphlet title fills columns 36-60");

// No line here is placed with CC_AT, so the rows follow from counting CC_NEWLINEs. The first one
// leaves row 0 empty and puts the heading on row 1; the pamphlet line comes out on row 13, and a
// line added above would move it.
constexpr auto help_page_3 = text(
    CC_NEWLINE,
    CC_BOLD_ON, "Title", CC_BOLD_OFF, CC_NEWLINE,
    CC_NEWLINE,
    "The top left of the screen lists the printer name, type, specific definition,", CC_NEWLINE,
    "and the number of the printer disk to use when selecting printers.", CC_NEWLINE,
    CC_NEWLINE,
    CC_BOLD_ON, "Font Definitions", CC_BOLD_OFF, CC_NEWLINE,
    CC_NEWLINE,
    "The software has eight predefined fonts. They are defined to make maximum use", CC_NEWLINE,
    "of your printer's abilities, with as much variety of printing styles as", CC_NEWLINE,
    "possible. The suggested pitch values should be entered in your document; they", CC_NEWLINE,
    "are not necessarily the result of the printer output. Your printer may be able", CC_NEWLINE,
    "to print in a style that is not predefined. The definition of each font can be", CC_NEWLINE,
    pamphlet_lead, CC_UNDERLINE_ON, pamphlet_title, CC_UNDERLINE_OFF, " for", CC_NEWLINE,
    "instructions).");

// GLYPH_SMALL_SQUARE has the same value as FEATURE_MARK in app/detail_screen.cpp, so the sentence
// shows the very mark that the detail screen sets beside a feature. The two have to change
// together.
constexpr auto help_page_4 = text(
    CC_NEWLINE,
    CC_BOLD_ON, "Feature Summary", CC_BOLD_OFF, CC_NEWLINE,
    CC_NEWLINE,
    "The column on the right of the screen contains a list of printer-related", CC_NEWLINE,
    "features that are important for specific applications. If your printer,", CC_NEWLINE,
    "controlled by the software, performs a feature with 100% accuracy, a box", CC_NEWLINE,
    "(", GLYPH_SMALL_SQUARE, ") is placed to the left of that feature. No box means that the printer", CC_NEWLINE,
    "may support the feature partially: not every aspect of the feature is", CC_NEWLINE,
    "supported. The Feature Glossary on the next screen explains what full", CC_NEWLINE,
    "support of each feature entails.", CC_NEWLINE,
    CC_NEWLINE,
    CC_BOLD_ON, "Notes", CC_BOLD_OFF, CC_NEWLINE,
    CC_NEWLINE,
    "The lower left of the screen is reserved for additional comments about the", CC_NEWLINE,
    "printer. For example, when a feature is not marked as supported, a note may", CC_NEWLINE,
    "tell you which parts of that feature the printer can perform and which it", CC_NEWLINE,
    "cannot.");

// The glossary pages: a bold heading at column 0, its explanation indented to column 5.
constexpr auto help_page_5 = text(
    at(31, 0), CC_BOLD_ON, "Feature Glossary", CC_BOLD_OFF, CC_NEWLINE,
    CC_NEWLINE,
    "Here you can see what 100% support of each feature entails:", CC_NEWLINE,
    CC_NEWLINE,
    CC_BOLD_ON, "Bold", CC_BOLD_OFF,
    at(5, 5), "Highlights the characters in emphasized print.", CC_NEWLINE,
    CC_NEWLINE,
    CC_BOLD_ON, "Single and Double Underline", CC_BOLD_OFF,
    at(5, 8), "Underlines the text with a solid single or double line.", CC_NEWLINE,
    CC_NEWLINE,
    CC_BOLD_ON, "Line Draw", CC_BOLD_OFF,
    at(5, 11), "Indicates that your printer has a character set which contains single",
    at(5, 12), "and double lines and shaded characters for drawing boxes and rules.", CC_NEWLINE,
    CC_NEWLINE,
    CC_BOLD_ON, "Superscript and Subscript", CC_BOLD_OFF,
    at(5, 15), "Prints a character above or below the normal text. The increment depends",
    at(5, 16), "on the printer and is usually one-third of a line. This feature",
    at(5, 17), "does not apply to Calcorra.");

// Headings land where the newlines leave the cursor, but the explanations carry fixed rows. The
// one ending on row 5 is followed by two newlines, which puts the next heading on row 7 and its
// text on row 8. An added line therefore means renumbering each at below it. The text reaches row
// 20, the last one above the free rows 21-23, so this page is full.
constexpr auto help_page_6 = text(
    CC_NEWLINE,
    CC_BOLD_ON, "Type-thru", CC_BOLD_OFF,
    at(5, 2), "A box will be placed next to this feature only if the printer can type the",
    at(5, 3), "characters immediately as they are keyed. The cursor keys then move the",
    at(5, 4), "print head left and right and the platen up and down. This",
    at(5, 5), "feature does not apply to Calcorra.", CC_NEWLINE,
    CC_NEWLINE,
    CC_BOLD_ON, "Advance Up/Down/Line", CC_BOLD_OFF,
    at(5, 8), "Advance up/down prints text one-half line up or down from your normal",
    at(5, 9), "text. Advance Line moves the printer to a specific line on the page.",
    at(5, 10), "This feature does not apply to Calcorra.", CC_NEWLINE,
    CC_NEWLINE,
    CC_BOLD_ON, "Overstrike", CC_BOLD_OFF,
    at(5, 13), "Prints two characters in the same position. This feature does not apply",
    at(5, 14), "to Calcorra.", CC_NEWLINE,
    CC_NEWLINE,
    CC_BOLD_ON, "Redline and Strikeout", CC_BOLD_OFF,
    at(5, 17), "Redline prints a vertical bar (", GLYPH_VERTICAL_BAR, ") or a plus symbol (+) in the left margin",
    at(5, 18), "or changes the typeface to indicate an addition to the document.",
    at(5, 19), "Strikeout places a dash through each character to indicate a deletion.",
    at(5, 20), "This does not apply to Calcorra.");

// Like the other pages, this one ends without CC_NEWLINE: the prompts start with their own at and
// do not depend on where the text stops.
constexpr auto help_page_7 = text(
    CC_NEWLINE,
    CC_BOLD_ON, "6/8 LPI (Lines Per Inch)", CC_BOLD_OFF,
    at(5, 2), "Indicates that your printer supports both six and eight vertical lines per",
    at(5, 3), "inch.", CC_NEWLINE,
    CC_NEWLINE,
    CC_BOLD_ON, "HMI (Horizontal Motion Index)", CC_BOLD_OFF,
    at(5, 6), "Indicates that your printer will move horizontally in a forward or reverse",
    at(5, 7), "direction. HMI allows characters to be compressed and expanded.", CC_NEWLINE,
    CC_NEWLINE,
    CC_BOLD_ON, "Microspacing", CC_BOLD_OFF,
    at(5, 10), "Indicates that your printer will move horizontally in a forward direction.",
    at(5, 11), "Microspacing allows characters to be expanded.", CC_NEWLINE,
    CC_NEWLINE,
    CC_BOLD_ON, "Foreign Characters", CC_BOLD_OFF,
    at(5, 14), "Indicates that your printer will print the IBM ASCII characters 128-168.");
// clang-format on

// The pages in display order; nullptr is the end mark.
// clang-format off
constexpr const std::uint8_t* help_page_list[] = {
    help_page_1.data(),
    help_page_2.data(),
    help_page_3.data(),
    help_page_4.data(),
    help_page_5.data(),
    help_page_6.data(),
    help_page_7.data(),
    nullptr,
};
// clang-format on

// Under pages 1-6; CC_LEFT puts the cursor back on the default "N" (column 52).
constexpr int NEXT_PAGE_COLUMN = 26;
constexpr char next_page_question[] = "Go on to next page? (Y/N) N";
constexpr auto next_page_prompt =
    text(at(NEXT_PAGE_COLUMN, STATUS_ROW), CC_BOLD_ON, next_page_question, CC_LEFT, CC_BOLD_OFF);

// Under page 7, whichever screen called help; it leaves the cursor at column 57.
constexpr int LAST_PAGE_COLUMN = 21;
constexpr char last_page_question[] = "Press any key to return to main menu";
constexpr auto last_page_prompt =
    text(at(LAST_PAGE_COLUMN, STATUS_ROW), CC_BOLD_ON, last_page_question, CC_BOLD_OFF);

// Where the prompts' clickable letters stand on the status line.
constexpr int column_in(int start, std::string_view text, std::string_view what, std::size_t from = 0) {
    // find gives an index in the text, and start turns it into a screen column. A text that is not
    // found gives npos, which the cast turns into -1, so the result would be start - 1 and the
    // static_assert below would stop the build.
    return start + static_cast<int>(text.find(what, from));
}
constexpr int YES_COLUMN = column_in(NEXT_PAGE_COLUMN, next_page_question, "Y/");
// The bracket picks the N inside "(Y/N)" and not the default one behind it: index 23 gives 26 + 23
// = 49.
constexpr int NO_COLUMN = column_in(NEXT_PAGE_COLUMN, next_page_question, "N)");
// The search starts behind the closing bracket. sizeof counts the NUL, so from is 25 + 1 = 26,
// which skips the blank as well and is the index of the last N: 26 + 26 = 52.
constexpr int DEFAULT_NO_COLUMN =
    column_in(NEXT_PAGE_COLUMN, next_page_question, "N", sizeof "Go on to next page? (Y/N)");
static_assert(YES_COLUMN == 47 && NO_COLUMN == 49 && DEFAULT_NO_COLUMN == 52);
// sizeof is 37 with the NUL, so this is 21 + 37 - 1 = 57, one past the last letter at column 56.
constexpr int LAST_PAGE_END =
    LAST_PAGE_COLUMN + static_cast<int>(sizeof last_page_question) - 1;  // exclusive

// The answers that mean yes, compared by their first byte.
constexpr char answer_yes_upper[] = "Y";
constexpr char answer_yes_lower[] = "y";

}  // namespace

void run_help_pages(Program& program) {
    ScreenWriter& screen = program.screen;
    // The loop has no condition of its own and ends through the return below. The list must hold
    // at least one page, because the first entry is printed before anything is tested.
    for (const std::uint8_t* const* page = help_page_list;; ++page) {
        // Most pages start writing wherever the cursor stands, so the clear has to come before
        // each one to bring it to column 0 of row 0.
        screen.put_char(CC_CLEAR);
        screen.print_text(*page);
        // Looks one entry ahead: with nullptr next, this is the last page, so the end mark itself
        // is never printed.
        const bool last = page[1] == nullptr;
        screen.print_text(last ? last_page_prompt.data() : next_page_prompt.data());
        program.tell(Showing::help);
        // ask_yes_no must stay to the left of ||. With last tested first, the short circuit would
        // skip the call on the last page and return without waiting for a key. There the answer
        // itself makes no difference.
        if (!ask_yes_no(program, last ? Prompt::any_key : Prompt::yes_no) || last) return;
    }
}

namespace {

// The key a click on the prompt stands for: on "(Y/N) N" the Y is yes and
// either N is no; anywhere on the last page's prompt is a key. Every other
// pointer event in help means nothing.
std::optional<KeyCode> prompt_pointer(PointerEvent event, Prompt prompt) {
    if (event.action != PointerAction::click || event.row != STATUS_ROW) return std::nullopt;
    const int column = event.column;
    if (prompt == Prompt::any_key) {
        // KEY_ENTER stands in for any key that is not a yes, so ask_yes_no returns without an
        // echo. The test lets columns 21 to 56 through.
        if (column >= LAST_PAGE_COLUMN && column < LAST_PAGE_END) return KEY_ENTER;
        return std::nullopt;
    }
    // Only the letters themselves count: column 47 is yes, 49 and 52 are no, and a click on the
    // slash at 48 or on the question falls through to nullopt.
    if (column == YES_COLUMN) return static_cast<KeyCode>(answer_yes_upper[0]);
    if (column == NO_COLUMN || column == DEFAULT_NO_COLUMN) return static_cast<KeyCode>('N');
    return std::nullopt;
}

}  // namespace

bool ask_yes_no(Program& program, Prompt prompt) {
    // Has no starting value; both ways out of the loop assign it first. A key ends the wait at
    // once, a pointer event only if prompt_pointer gives it a meaning; otherwise the next input is
    // read.
    KeyCode code;
    for (;;) {
        const Input input = program.keyboard.get_input();
        if (!input.pointer) {
            code = input.key.code;
            break;
        }
        if (const auto meant = prompt_pointer(*input.pointer, prompt)) {
            code = *meant;
            break;
        }
    }
    // Everything but Y and y is a no, so Enter accepts the default N. The prompt plays no part
    // here: a Y under the last page is a yes as well and is echoed at column 57, right behind the
    // text.
    const bool yes = code == static_cast<KeyCode>(answer_yes_upper[0]) ||
                     code == static_cast<KeyCode>(answer_yes_lower[0]);
    // The echo stands in the normal attribute: both prompts switch bold off.
    if (yes) program.screen.put_char(code);
    program.screen.put_char(CC_RETURN);
    return yes;
}

}  // namespace scrivo
