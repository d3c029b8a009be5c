/*
 * Turns SDL's mouse, wheel and touch events into presses, releases and wheel notches at a screen
 * cell. Mouse points and touch fractions are both converted to drawable pixels and then looked up
 * in the same picture fit. PointerInput::handle passes each result straight to the KeyTranslator;
 * all it keeps between events is the finger whose lift it awaits.
 */
#include "window/pointer_input.h"

#include <SDL_mouse.h>
#include <SDL_touch.h>
#include <SDL_version.h>

#include <cstdlib>

namespace scrivo::window {

namespace {

// Off the screen: the translator drops the event and cancels the click under way.
constexpr vga::CellPosition OFF_SCREEN{-1, -1};

std::optional<vga::CellPosition> cell_at_pixel(Extent pixels, double x, double y) {
    return vga::cell_at(vga::fit_picture(pixels.width, pixels.height), x, y);
}

}  // namespace

std::optional<vga::CellPosition> cell_at_point(WindowGeometry geometry, double x, double y) {
    // Guards the divisions below: a window without a size has no cells.
    if (geometry.points.width <= 0 || geometry.points.height <= 0) return std::nullopt;
    // A point is a square of pixels on a high-density display: its centre stands for it.
    const double to_pixels_x = double(geometry.pixels.width) / geometry.points.width;
    const double to_pixels_y = double(geometry.pixels.height) / geometry.points.height;
    // With 800 points over 1600 pixels, x = 10 becomes 10.5 * 2 = 21, the middle of the two pixels
    // that the point covers.
    return cell_at_pixel(geometry.pixels, (x + 0.5) * to_pixels_x, (y + 0.5) * to_pixels_y);
}

std::optional<vga::CellPosition> cell_at_fraction(WindowGeometry geometry, double x, double y) {
    return cell_at_pixel(geometry.pixels, x * geometry.pixels.width, y * geometry.pixels.height);
}

void PointerInput::handle(const SDL_Event& event, WindowGeometry geometry, KeyTranslator& keys) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const SDL_MouseButtonEvent& button = event.button;
        if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) return;
        const auto cell = cell_at_point(geometry, button.x, button.y).value_or(OFF_SCREEN);
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            keys.pointer_pressed(cell.row, cell.column, button.clicks);
        } else {
            keys.pointer_released(cell.row, cell.column);
        }
        return;
    }
    case SDL_MOUSEWHEEL: {
        const SDL_MouseWheelEvent& wheel = event.wheel;
        if (wheel.which == SDL_TOUCH_MOUSEID) return;
        // A desktop's "natural" scrolling flips the sign; the notches are counted as the wheel turned.
        const int notches = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
#if SDL_VERSION_ATLEAST(2, 26, 0)
        const int x = wheel.mouseX, y = wheel.mouseY;
#else
        // Before SDL 2.26 the wheel event carries no position, so the mouse's present one is asked
        // for; it may have moved since the notch.
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
#endif
        const auto cell = cell_at_point(geometry, x, y);
        // Unlike a press or release, a notch off the picture is dropped here and never reaches the
        // translator.
        if (!cell) return;
        // A purely sideways turn has y = 0: it is labelled down here, but the loop then runs zero
        // times and sends nothing.
        const PointerAction notch = notches > 0 ? PointerAction::wheel_up : PointerAction::wheel_down;
        for (int i = 0; i < std::abs(notches); ++i) keys.wheel(cell->row, cell->column, notch);
        return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP: {
        const SDL_TouchFingerEvent& finger = event.tfinger;
        if (finger.touchId == SDL_MOUSE_TOUCHID) return;
        const auto cell = cell_at_fraction(geometry, finger.x, finger.y).value_or(OFF_SCREEN);
        if (event.type == SDL_FINGERDOWN) {
            finger_ = finger.fingerId;
            keys.pointer_pressed(cell.row, cell.column, 1);
        } else {
            // Also true when no finger is recorded. If finger A touches and then B, A's lift is
            // ignored and B's ends the tap.
            if (finger_ != finger.fingerId) return;
            finger_.reset();
            keys.pointer_released(cell.row, cell.column);
        }
        return;
    }
    default: return;
    }
}

}  // namespace scrivo::window
