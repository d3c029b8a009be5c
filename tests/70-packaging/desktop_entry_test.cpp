// The unpacked window package's desktop entry, run as a desktop runs it: the
// Exec line, its field codes dropped and its program found among the
// package's programs, starts the window on a virtual X server; the window
// carries the entry's StartupWMClass, by which the desktop gives it the
// entry's name and icon; closing it ends the program as Exit does.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/x_session.h"

namespace {

using scrivo::xvfb::WindowProgram;
using scrivo::xvfb::XSession;

const std::string ROOT = SCRIVO_WINDOW_PACKAGE_ROOT;

// The keys of the [Desktop Entry] group.
std::map<std::string, std::string> desktop_entry(const std::string& file) {
    std::ifstream in(file);
    std::map<std::string, std::string> keys;
    std::string line, group;
    while (std::getline(in, line)) {
        if (line.starts_with("[")) {
            group = line;
        } else if (group == "[Desktop Entry]" && line.find('=') != std::string::npos) {
            keys[line.substr(0, line.find('='))] = line.substr(line.find('=') + 1);
        }
    }
    return keys;
}

// The words of an Exec line without the field codes a launcher fills in (no
// file or address is given here); "%%" is a percent sign. Quoted words are
// not taken apart here: the test fails on them.
std::vector<std::string> exec_words(const std::string& exec) {
    std::vector<std::string> words;
    std::istringstream in(exec);
    for (std::string word; in >> word;) {
        if (word.size() == 2 && word[0] == '%' && word[1] != '%') continue;
        for (std::size_t at = word.find("%%"); at != std::string::npos; at = word.find("%%", at + 1))
            word.erase(at, 1);
        words.push_back(word);
    }
    return words;
}

TEST(DesktopEntry, ItsExecLineStartsTheWindowThatTheEntryNames) {
    auto entry = desktop_entry(ROOT + "/usr/share/applications/" SCRIVO_APP_ID ".desktop");
    ASSERT_FALSE(entry["Exec"].empty()) << "no Exec line in the package's desktop entry";
    ASSERT_EQ(entry["Exec"].find_first_of("\"'\\"), std::string::npos) << "quoting is not handled here";
    std::vector<std::string> words = exec_words(entry["Exec"]);
    ASSERT_FALSE(words.empty());
    // A bare name is looked up on the PATH, which holds the package's programs.
    const std::string program =
        words[0].find('/') == std::string::npos ? ROOT + "/usr/bin/" + words[0] : words[0];
    EXPECT_EQ(entry["TryExec"], words[0]) << "TryExec checks for the program that Exec starts";

    XSession x;
    WindowProgram window(x, program, {words.begin() + 1, words.end()});
    ASSERT_TRUE(window.wait_for_window()) << program << " showed no window titled SCRIVO Printers";
    EXPECT_EQ(window.window_class(), entry["StartupWMClass"]);
    ASSERT_TRUE(window.close_window());
    EXPECT_EQ(window.wait_for_exit(), 0);
}

}  // namespace
