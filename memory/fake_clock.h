#pragma once
#include <cstdint>
#include <functional>

#include "platform/clock.h"

namespace scrivo {

// A clock that moves only when the program sleeps, or by hand.
class FakeClock final : public Clock {
public:
    explicit FakeClock(std::int64_t start_hundredths = 0) : time(start_hundredths) {}

    TimeOfDay now() override {
        ++readings;
        return {static_cast<int>(time / 100 % 60), static_cast<int>(time % 100)};
    }
    void sleep_hundredths(int n) override {
        if (on_sleep) on_sleep();
        slept += n;
        time += n;
    }

    std::int64_t time;  // hundredths of a second since midnight
    std::int64_t slept = 0;
    int readings = 0;
    std::function<void()> on_sleep;  // runs at the start of every sleep
};

}  // namespace scrivo
