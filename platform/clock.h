#pragma once
#include <cstdint>

namespace scrivo {

// The time of day as far as the program reads it: seconds and hundredths.
struct TimeOfDay {
    int seconds;     // 0-59
    int hundredths;  // 0-99
};

// The clock that a back end provides; the core reads it only through this
// interface. One of the three interfaces a back end implements, with the
// display and the key source: CONTRIBUTING.md, "What a back end implements".
class Clock {
public:
    virtual ~Clock() = default;
    virtual TimeOfDay now() = 0;
    // Sleeps for about n hundredths of a second (never much longer); lets a
    // timed wait cost no CPU.
    virtual void sleep_hundredths(int n) = 0;
};

}  // namespace scrivo
