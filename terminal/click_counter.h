#pragma once
// A terminal reports each press of a mouse button, but not whether it is the
// second click of a double click: that is told here, from where and when the
// presses came.
#include <chrono>
#include <optional>

namespace scrivo::term {

class ClickCounter {
public:
    using Time = std::chrono::steady_clock::time_point;
    // The longest a second press may follow the one before it and still make
    // a double click; the window systems' usual setting.
    static constexpr std::chrono::milliseconds DOUBLE_CLICK_TIME{500};

    // The click count of a press on a cell at a time: 2 when the press
    // before it was on the same cell at most DOUBLE_CLICK_TIME earlier,
    // otherwise 1.
    int press(int row, int column, Time now) {
        const bool again = last_ && last_->row == row && last_->column == column && now >= last_->time &&
                           now - last_->time <= DOUBLE_CLICK_TIME;
        last_ = Press{row, column, now};
        return again ? 2 : 1;
    }

private:
    struct Press {
        int row;
        int column;
        Time time;
    };
    std::optional<Press> last_;
};

}  // namespace scrivo::term
