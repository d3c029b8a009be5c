// scrivo-screenshot [--mono] [--cursor-off] [--blink-off] OUTPUT.png [KEYS]
// Runs the program on the in-memory display, types KEYS, and writes the
// screen it then shows as a PNG through the window's renderer. KEYS is text
// typed as it stands, with key names in braces: {enter} {esc} {tab}
// {backspace} {up} {down} {left} {right} {home} {end} {pgup} {pgdn}
// {grey-} {grey+} {f1} to {f10}; "{{" types a brace. The program runs until
// it waits for a key after the last one (or ends).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/lifecycle.h"
#include "app/program.h"
#include "memory/fake_clock.h"
#include "memory/memory_display.h"
#include "memory/scripted_keys.h"
#include "tools/png.h"
#include "vga/renderer.h"

namespace {

using namespace scrivo;

constexpr const char* PROGRAM = "scrivo-screenshot";

std::optional<KeyPress> named_key(std::string_view name) {
    // clang-format off
    static const std::map<std::string_view, KeyPress> names = {
        {"enter", pc::enter},       {"esc", pc::esc},     {"tab", pc::tab},   {"backspace", pc::backspace},
        {"up", pc::up},             {"down", pc::down},   {"left", pc::left}, {"right", pc::right},
        {"home", pc::home},         {"end", pc::end},     {"pgup", pc::page_up},
        {"pgdn", pc::page_down},    {"grey-", pc::grey_minus},                {"grey+", pc::grey_plus},
    };
    // clang-format on
    if (const auto it = names.find(name); it != names.end()) return it->second;
    // F1-F10: extended scan codes 0x3B-0x44.
    if (name.size() >= 2 && name[0] == 'f') {
        const std::string digits(name.substr(1));
        if (digits.find_first_not_of("0123456789") == std::string::npos && digits.size() <= 2) {
            const int n = std::stoi(digits);
            if (n >= 1 && n <= 10) return KeyPress{0x00, static_cast<std::uint8_t>(0x3A + n)};
        }
    }
    return std::nullopt;
}

// The key presses of a script, or nothing and a message.
std::optional<std::vector<KeyPress>> parse_keys(std::string_view script, std::string& why) {
    std::vector<KeyPress> keys;
    for (std::size_t i = 0; i < script.size(); ++i) {
        if (script[i] != '{' || (i + 1 < script.size() && script[i + 1] == '{')) {
            keys.push_back(pc::key(script[i]));
            if (script[i] == '{') ++i;
            continue;
        }
        const std::size_t close = script.find('}', i);
        if (close == std::string_view::npos) {
            why = "a key name is not closed with }";
            return std::nullopt;
        }
        const std::string_view name = script.substr(i + 1, close - i - 1);
        const auto key = named_key(name);
        if (!key) {
            why = "unknown key name {" + std::string(name) + "}";
            return std::nullopt;
        }
        keys.push_back(*key);
        i = close;
    }
    return keys;
}

int usage() {
    std::cerr << "usage: " << PROGRAM << " [--mono] [--cursor-off] [--blink-off] OUTPUT.png [KEYS]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    vga::Look look = vga::Look::colour;
    vga::BlinkPhase phase;
    std::vector<std::string> operands;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--mono") {
            look = vga::Look::mono;
        } else if (arg == "--cursor-off") {
            phase.cursor_shown = false;
        } else if (arg == "--blink-off") {
            phase.blinking_shown = false;
        } else if (arg.starts_with("--")) {
            return usage();
        } else {
            operands.push_back(arg);
        }
    }
    if (operands.empty() || operands.size() > 2) return usage();
    std::string why;
    const auto keys = parse_keys(operands.size() == 2 ? operands[1] : "", why);
    if (!keys) {
        std::cerr << PROGRAM << ": " << why << "\n";
        return 2;
    }

    MemoryDisplay display;
    ScriptedKeys script;
    for (KeyPress k : *keys) script.press(k);
    FakeClock clock{12 * 3600 * 100};
    Program program(display, script, clock, builtin_printer_table());
    try {
        run_program(program);
    } catch (const ScriptExhausted&) {
    }

    vga::Picture picture;
    vga::render(display.cells, {display.cursor_row, display.cursor_column, true}, look, phase, picture);
    std::ofstream out(operands[0], std::ios::binary);
    out << png::encode(png::image_of(picture));
    if (!out.flush()) {
        std::cerr << PROGRAM << ": " << operands[0] << ": cannot be written\n";
        return 1;
    }
    return 0;
}
