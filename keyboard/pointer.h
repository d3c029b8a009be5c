#pragma once
#include <cstdint>
#include <optional>

#include "screen/display.h"

namespace scrivo {

// What a pointer (a mouse, a pen, a finger) did, in the program's own terms.
enum class PointerAction : std::uint8_t {
    press,         // a button went down
    release,       // it went up
    click,         // press and release on one cell
    double_click,  // the second click of a double click (and any later one)
    wheel_up,      // one notch away from the user
    wheel_down,    // one notch towards the user
};

// A pointer event at a cell of the 80x25 screen; back ends drop events
// outside it.
struct PointerEvent {
    PointerAction action;
    std::uint8_t row;
    std::uint8_t column;
    friend bool operator==(PointerEvent, PointerEvent) = default;
};

constexpr bool on_screen(int row, int column) {
    return row >= 0 && row < SCREEN_ROWS && column >= 0 && column < SCREEN_COLUMNS;
}

// Turns a back end's pointer at cells into the program's events, handed to
// `emit`: a release on the cell of its press completes a click, or a double
// click when the press was the second (or a later) one in the host's count.
// Events off the screen are dropped, and a press or release off it cancels
// the click under way.
class ClickTracker {
public:
    // clicks: 1 for a lone press, 2 for the second press of a double click...
    template <class Emit>
    void press(int row, int column, int clicks, Emit&& emit) {
        pressed_.reset();
        if (!on_screen(row, column)) return;
        pressed_ = at(clicks >= 2 ? PointerAction::double_click : PointerAction::click, row, column);
        emit(at(PointerAction::press, row, column));
    }
    template <class Emit>
    void release(int row, int column, Emit&& emit) {
        const std::optional<PointerEvent> pressed = pressed_;
        pressed_.reset();
        if (!on_screen(row, column)) return;
        emit(at(PointerAction::release, row, column));
        if (pressed && pressed->row == row && pressed->column == column) emit(*pressed);
    }
    template <class Emit>
    void wheel(int row, int column, PointerAction notch, Emit&& emit) {
        if (on_screen(row, column)) emit(at(notch, row, column));
    }
    // The host cancelled the press, or clicks mean nothing for now.
    void cancel() { pressed_.reset(); }

private:
    static PointerEvent at(PointerAction action, int row, int column) {
        return {action, static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column)};
    }
    std::optional<PointerEvent> pressed_;  // the click that a release on its cell completes
};

}  // namespace scrivo
