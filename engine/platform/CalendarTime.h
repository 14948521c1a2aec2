// Local calendar time, as the photo names need it.
#pragma once

#include <ctime>

namespace eng {

struct CalendarTime {
    int year = 1970; // full year, e.g. 2015
    int month = 0;   // counted from 0: January is 0
    int day = 1;     // of the month, from 1
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..60 (leap second)
};

// In the process's time zone (TZ).
CalendarTime localCalendarTime(std::time_t when);
CalendarTime currentCalendarTime();

} // namespace eng
