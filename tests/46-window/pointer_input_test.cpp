// The window's pointer: a point of the window (in SDL's points, or as a
// finger's fractions) to the cell under it, through the renderer's pixels and
// the picture's fit; SDL's mouse, wheel and touch events to the program's
// pointer events. No window is opened: the events are made here.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "window/pointer_input.h"

namespace scrivo {
namespace {

using window::Extent;
using window::WindowGeometry;
using Cell = std::optional<vga::CellPosition>;

// 1440x800: the picture twice, no border. 1500x900: the same with a border of
// 30 pixels at the sides and 50 above and below. 1000x600: no whole multiple
// is close, the picture is 1000x555 at y 22.
constexpr WindowGeometry EXACT{{1440, 800}, {1440, 800}};
// The first extent is the window in points, the second in pixels: here one point is two pixels,
// and a cell of 18x32 pixels is 9x16 points.
constexpr WindowGeometry HIGH_DENSITY{{720, 400}, {1440, 800}};
constexpr WindowGeometry BORDERED{{1500, 900}, {1500, 900}};
// The borders of 30 and 50 pixels are 15 and 25 points here.
constexpr WindowGeometry BORDERED_HIGH_DENSITY{{750, 450}, {1500, 900}};
// A cell is 1000 / 80 = 12.5 pixels wide and 555 / 25 = 22.2 high, so cells do not begin on whole
// pixels everywhere. The picture ends with y 576, the last row before the border.
constexpr WindowGeometry FILTERED{{1000, 600}, {1000, 600}};

// A place in a window of the given geometry, and the cell expected under it.
struct Place {
    const char* what;
    WindowGeometry geometry;
    // Points of the window in the first test that uses this, fractions of its width and height in
    // the second.
    double x, y;
    // Empty where no cell lies under the place: on a border or outside the window.
    Cell cell;
};

TEST(WindowPointer, APointOfTheWindowIsTheCellUnderIt) {
    // clang-format off
    const Place cases[] = {
        {"the first cell",                              EXACT,                 0,    0,    vga::CellPosition{0, 0}},
        {"the first cell's last pixel",                 EXACT,                 17,   31,   vga::CellPosition{0, 0}},
        {"the second cell's first pixel",               EXACT,                 18,   32,   vga::CellPosition{1, 1}},
        {"the last cell's last pixel",                  EXACT,                 1439, 799,  vga::CellPosition{24, 79}},
        {"past the window",                             EXACT,                 1440, 400,  std::nullopt},
        {"a point is two pixels: the second cell",      HIGH_DENSITY,          9,    16,   vga::CellPosition{1, 1}},
        {"the first cell's last point",                 HIGH_DENSITY,          8,    15,   vga::CellPosition{0, 0}},
        {"the last cell's last point",                  HIGH_DENSITY,          719,  399,  vga::CellPosition{24, 79}},
        {"the left border",                             BORDERED,              29,   400,  std::nullopt},
        {"the top border",                              BORDERED,              100,  49,   std::nullopt},
        {"the first cell past the borders",             BORDERED,              30,   50,   vga::CellPosition{0, 0}},
        {"the last cell before the borders",            BORDERED,              1469, 849,  vga::CellPosition{24, 79}},
        {"the right border",                            BORDERED,              1470, 849,  std::nullopt},
        {"the bottom border",                           BORDERED,              1469, 850,  std::nullopt},
        {"the border in points",                        BORDERED_HIGH_DENSITY, 14,   24,   std::nullopt},
        {"the first cell in points",                    BORDERED_HIGH_DENSITY, 15,   25,   vga::CellPosition{0, 0}},
        {"the last cell in points",                     BORDERED_HIGH_DENSITY, 734,  424,  vga::CellPosition{24, 79}},
        {"filtered: the last cell",                     FILTERED,              999,  576,  vga::CellPosition{24, 79}},
        {"filtered: the bottom border",                 FILTERED,              999,  577,  std::nullopt},
        {"filtered: cell 40 begins at pixel 500",       FILTERED,              500,  300,  vga::CellPosition{12, 40}},
        {"and cell 39 ends before it",                  FILTERED,              499,  300,  vga::CellPosition{12, 39}},
    };
    // clang-format on
    for (const Place& c : cases) {
        // At (1469, 849) in the bordered window, (1469 - 30) / 18 is 79.9 and (849 - 50) / 32 is
        // 24.97; rounded down they give cell (24, 79). One pixel further either way is border. In
        // the filtered window 499 / 12.5 is 39.9, still cell 39, while 500 is exactly 40.
        EXPECT_EQ(window::cell_at_point(c.geometry, c.x, c.y), c.cell) << c.what;
    }
}

TEST(WindowPointer, AFingersFractionsOfTheWindowAreTheCellUnderIt) {
    // clang-format off
    const Place cases[] = {
        {"the top left corner",            HIGH_DENSITY,          0,      0,      vga::CellPosition{0, 0}},
        {"the middle",                     HIGH_DENSITY,          0.5,    0.5,    vga::CellPosition{12, 40}},
        {"the bottom right corner",        HIGH_DENSITY,          0.9999, 0.9999, vga::CellPosition{24, 79}},
        {"the left border",                BORDERED_HIGH_DENSITY, 0.01,   0.5,    std::nullopt},
        {"past the border, the first cell", BORDERED_HIGH_DENSITY, 0.021, 0.056,  vga::CellPosition{0, 0}},
    };
    // clang-format on
    for (const Place& c : cases) {
        // The fractions are of the whole window, borders included. In the bordered one 0.021 of
        // 1500 pixels is 31.5, just past the 30 of the border, and 0.056 of 900 is 50.4, just past
        // the 50 above; 0.01 is pixel 15, still border.
        EXPECT_EQ(window::cell_at_fraction(c.geometry, c.x, c.y), c.cell) << c.what;
    }
}

// SDL's events, as SDL would fill them in.
SDL_Event mouse_button(Uint32 type, int x, int y, int clicks = 1, Uint8 button = SDL_BUTTON_LEFT,
                       Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    // SDL sets this to SDL_TOUCH_MOUSEID on mouse events it makes up from touches; the default of
    // 0 stands for a real mouse.
    e.button.which = which;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    // The desktop's count of clicks in a row, as SDL passes it on: 2 on the second press of a
    // double click.
    e.button.clicks = static_cast<Uint8>(clicks);
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event mouse_down(int x, int y, int clicks = 1) { return mouse_button(SDL_MOUSEBUTTONDOWN, x, y, clicks); }
// The click count is 1 here even when it ends a double click, so the input has to remember the
// count from the press.
SDL_Event mouse_up(int x, int y) { return mouse_button(SDL_MOUSEBUTTONUP, x, y); }

SDL_Event scroll(int notches, int x, int y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = notches;
    // SDL reports the notches both as a whole number and as a fraction; the two are kept equal so
    // that the result does not depend on which one is read.
    e.wheel.preciseY = static_cast<float>(notches);
    // With SDL_MOUSEWHEEL_FLIPPED the sign of the amounts is reversed, so -1 then means a notch
    // away from the user.
    e.wheel.direction = direction;
    e.wheel.mouseX = x;
    e.wheel.mouseY = y;
    return e;
}

// A finger's position is given in fractions of the window from 0 to 1, unlike the mouse's points.
// The default touch device differs from SDL_MOUSE_TOUCHID, which marks touches that SDL makes up
// from the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The pointer events the program receives for these SDL events.
std::vector<PointerEvent> received(const std::vector<SDL_Event>& events, WindowGeometry geometry = BORDERED) {
    // One input handles all the events of a case, because a click depends on the press that came
    // before its release. A new one for each call keeps a press left open in one case out of the
    // next.
    window::PointerInput input;
    KeyTranslator keys;
    for (const SDL_Event& e : events) input.handle(e, geometry, keys);
    std::vector<PointerEvent> out;
    while (const auto event = keys.take_pointer()) out.push_back(*event);
    // An event that also produced a keystroke would leave it behind here, where the list of
    // pointer events alone would not show it.
    EXPECT_TRUE(keys.empty()) << "nothing but pointer events";
    return out;
}

constexpr PointerEvent at(PointerAction action, int row, int column) {
    // The casts are needed because braces refuse to narrow an int to std::uint8_t. Rows up to 24
    // and columns up to 79 fit.
    return {action, static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column)};
}
using enum PointerAction;

// Cell (3, 41) of the bordered window: x 30 + 41 * 18, y 50 + 3 * 32, and a
// few pixels in.
constexpr int X = 30 + 41 * 18 + 5, Y = 50 + 3 * 32 + 5;
// Left of pixel 30, where the bordered window's picture begins.
constexpr int BORDER_X = 10;

TEST(WindowPointer, SdlEventsBecomeThePointerEventsAtTheirCells) {
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        // The complete sequence in order. A click comes after its release and only if the press
        // was on the same cell; a release on the picture is reported even when its press was on
        // the border.
        std::vector<PointerEvent> received;
    };
    // The same place as (X, Y), as a finger reports it. X lies 5 pixels inside its cell, so
    // rounding to float cannot move it to another one. Adding 0.012 moves it 18 pixels, exactly
    // one cell to the right, and 0.005 is pixel 7.5, on the border.
    const float fx = float(X) / 1500, fy = float(Y) / 900;
    const Case cases[] = {
        {"a click",
         {mouse_down(X, Y), mouse_up(X + 3, Y + 3)},
         {at(press, 3, 41), at(release, 3, 41), at(click, 3, 41)}},
        {"the desktop's second click is a double click",
         {mouse_down(X, Y), mouse_up(X, Y), mouse_down(X, Y, 2), mouse_up(X, Y)},
         {at(press, 3, 41), at(release, 3, 41), at(click, 3, 41), at(press, 3, 41), at(release, 3, 41),
          at(double_click, 3, 41)}},
        {"released on another cell: no click",
         {mouse_down(X, Y), mouse_up(X + 18, Y)},
         {at(press, 3, 41), at(release, 3, 42)}},
        {"the right and middle buttons are not the program's",
         {mouse_button(SDL_MOUSEBUTTONDOWN, X, Y, 1, SDL_BUTTON_RIGHT),
          mouse_button(SDL_MOUSEBUTTONUP, X, Y, 1, SDL_BUTTON_RIGHT),
          mouse_button(SDL_MOUSEBUTTONDOWN, X, Y, 1, SDL_BUTTON_MIDDLE)},
         {}},
        {"a click on the border is nothing", {mouse_down(BORDER_X, Y), mouse_up(BORDER_X, Y)}, {}},
        {"pressed on the border, released on the picture: no click",
         {mouse_down(BORDER_X, Y), mouse_up(X, Y)},
         {at(release, 3, 41)}},
        {"pressed on the picture, released on the border: no click",
         {mouse_down(X, Y), mouse_up(BORDER_X, Y)},
         {at(press, 3, 41)}},
        {"a wheel notch away from the user is up", {scroll(1, X, Y)}, {at(wheel_up, 3, 41)}},
        {"one event of three notches towards the user",
         {scroll(-3, X, Y)},
         {at(wheel_down, 3, 41), at(wheel_down, 3, 41), at(wheel_down, 3, 41)}},
        {"natural scrolling flips the sign, not the wheel",
         {scroll(-1, X, Y, SDL_MOUSEWHEEL_FLIPPED)},
         {at(wheel_up, 3, 41)}},
        {"the wheel over the border is nothing", {scroll(1, BORDER_X, Y)}, {}},
        {"a tap is one click",
         {finger(SDL_FINGERDOWN, 1, fx, fy),
          mouse_button(SDL_MOUSEBUTTONDOWN, X, Y, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
          finger(SDL_FINGERUP, 1, fx, fy),
          mouse_button(SDL_MOUSEBUTTONUP, X, Y, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)},
         {at(press, 3, 41), at(release, 3, 41), at(click, 3, 41)}},
        {"a click is one click, whatever touches SDL makes of it",
         {mouse_down(X, Y), finger(SDL_FINGERDOWN, 0, fx, fy, SDL_MOUSE_TOUCHID), mouse_up(X, Y),
          finger(SDL_FINGERUP, 0, fx, fy, SDL_MOUSE_TOUCHID)},
         {at(press, 3, 41), at(release, 3, 41), at(click, 3, 41)}},
        {"a tap on the border is nothing",
         {finger(SDL_FINGERDOWN, 1, 0.005f, fy), finger(SDL_FINGERUP, 1, 0.005f, fy)},
         {}},
        {"a second finger takes the tap over",
         {finger(SDL_FINGERDOWN, 1, fx, fy), finger(SDL_FINGERDOWN, 2, fx + 0.012f, fy),
          finger(SDL_FINGERUP, 1, fx, fy), finger(SDL_FINGERUP, 2, fx + 0.012f, fy)},
         {at(press, 3, 41), at(press, 3, 42), at(release, 3, 42), at(click, 3, 42)}},
    };
    for (const Case& c : cases) {
        // Whole lists are compared, so an event too many fails as well. That is what shows a tap
        // and the mouse events SDL makes of it to be counted once.
        EXPECT_EQ(received(c.events), c.received) << c.what;
    }
}

// Halving drops the odd pixel: X is 773 and becomes point 386, which scales back to pixel 772, and
// Y goes from 151 by way of 75 to 150. Both are still inside cell (3, 41), so the events expected
// are those of the window without scaling, for the buttons and the wheel alike.
TEST(WindowPointer, OnAHighDensityDisplayTheEventsPointsAreScaledToPixels) {
    // The bordered window in points: half the pixels' figures.
    EXPECT_EQ(received({mouse_down(X / 2, Y / 2), mouse_up(X / 2, Y / 2), scroll(-1, X / 2, Y / 2)},
                       BORDERED_HIGH_DENSITY),
              (std::vector{at(press, 3, 41), at(release, 3, 41), at(click, 3, 41), at(wheel_down, 3, 41)}));
}

}  // namespace
}  // namespace scrivo
