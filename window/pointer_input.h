#pragma once
#include <SDL_events.h>

#include <optional>

#include "keyboard/key_translator.h"
#include "vga/picture_fit.h"

namespace scrivo::window {

struct Extent {
    int width = 0;
    int height = 0;
};

// The window's size twice: in the units of SDL's mouse events (points) and
// in the renderer's drawable pixels, where the picture is fitted. The two
// differ on a high-density display.
struct WindowGeometry {
    Extent points;
    Extent pixels;
};

// The cell under a point of the window, given in points; none on the black
// border around the picture or outside the window.
std::optional<vga::CellPosition> cell_at_point(WindowGeometry geometry, double x, double y);
// The same for a point given as fractions (0 to 1) of the window's width and
// height, as SDL gives a finger's.
std::optional<vga::CellPosition> cell_at_fraction(WindowGeometry geometry, double x, double y);

// Hands SDL's pointer events to the key translator at the cell under them:
// - the left mouse button's presses (with the host's click count, so a double
//   click is the desktop's) and releases; the other buttons are not the
//   program's;
// - wheel notches at the mouse's position, away from the user being up
//   whatever way the desktop scrolls;
// - a finger's touch and lift as one lone click; a second finger that
//   touches while the first is down takes the tap over (so a lift that never
//   came cannot block the next tap).
// SDL also makes mouse events of touches and may make touches of the mouse;
// those copies are ignored, so a tap is one click. A press or release on the
// border reaches the translator off the screen, which cancels the click under
// way: pressed on the border and released on the picture is no click.
class PointerInput {
public:
    // Handles the event if it is a pointer's; others are left alone.
    void handle(const SDL_Event& event, WindowGeometry geometry, KeyTranslator& keys);

private:
    std::optional<SDL_FingerID> finger_;  // the finger that touched last, whose lift ends the tap
};

}  // namespace scrivo::window
