#include "terminal/system_clock.h"

#include <ctime>

namespace scrivo::term {

TimeOfDay SystemClock::now() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    // A leap second (tm_sec 60) reads as 59.
    const int seconds = local.tm_sec < 60 ? local.tm_sec : 59;
    return {seconds, static_cast<int>(ts.tv_nsec / 10'000'000)};
}

void SystemClock::sleep_hundredths(int n) {
    if (n <= 0) return;
    const timespec span{n / 100, (n % 100) * 10'000'000L};
    // A signal may cut the sleep short; the caller reads the clock again.
    nanosleep(&span, nullptr);
}

}  // namespace scrivo::term
