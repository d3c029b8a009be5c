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

// Turns a back end's presses and releases into clicks: a release on the cell
// of its press is a click, or a double click when the press was the second
// (or a later) one in the host's count.
class ClickTracker {
public:
    // clicks: 1 for a lone press, 2 for the second press of a double click...
    PointerEvent press(int row, int column, int clicks) {
        pressed_ = PointerEvent{clicks >= 2 ? PointerAction::double_click : PointerAction::click,
                                static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column)};
        return {PointerAction::press, pressed_->row, pressed_->column};
    }
    // The release, and then the click it completes, if any.
    struct Released {
        PointerEvent release;
        std::optional<PointerEvent> click;
    };
    Released release(int row, int column) {
        const PointerEvent up{PointerAction::release, static_cast<std::uint8_t>(row),
                              static_cast<std::uint8_t>(column)};
        std::optional<PointerEvent> click;
        if (pressed_ && pressed_->row == up.row && pressed_->column == up.column) click = pressed_;
        pressed_.reset();
        return {up, click};
    }
    // The pointer left the screen or the host cancelled the press.
    void cancel() { pressed_.reset(); }

private:
    std::optional<PointerEvent> pressed_;  // the click that a release on its cell completes
};

}  // namespace scrivo
