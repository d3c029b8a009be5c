#pragma once
#include <time.h>

#include "platform/clock.h"

namespace scrivo {

// The time of day from the system's real-time clock, in the local time zone,
// for every back end's clock (terminal, window, web page).
inline TimeOfDay system_time_of_day() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    // A leap second (tm_sec 60) reads as 59.
    const int seconds = local.tm_sec < 60 ? local.tm_sec : 59;
    return {seconds, static_cast<int>(ts.tv_nsec / 10'000'000)};
}

}  // namespace scrivo
