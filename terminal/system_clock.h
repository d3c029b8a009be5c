#pragma once
#include "platform/clock.h"

namespace scrivo::term {

// The time of day from the system clock. Sleeping costs no CPU; keys typed
// meanwhile wait in the terminal's input queue.
class SystemClock final : public Clock {
public:
    TimeOfDay now() override;
    void sleep_hundredths(int n) override;
};

}  // namespace scrivo::term
