#include "terminal/system_clock.h"

#include <ctime>

#include "host/system_time.h"

namespace scrivo::term {

TimeOfDay SystemClock::now() { return system_time_of_day(); }

void SystemClock::sleep_hundredths(int n) {
    if (n <= 0) return;
    const timespec span{n / 100, (n % 100) * 10'000'000L};
    // A signal may cut the sleep short; the caller reads the clock again.
    nanosleep(&span, nullptr);
}

}  // namespace scrivo::term
