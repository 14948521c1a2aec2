/*
 * Breaks a time into local calendar fields, falling back to the struct's defaults when the
 * conversion fails.
 */
#include "engine/platform/CalendarTime.h"

namespace eng {

CalendarTime localCalendarTime(std::time_t when) {
    std::tm parts{};
    if (localtime_r(&when, &parts) == nullptr) {
        return {};
    }
    // tm_year counts from 1900, so 115 becomes 2015.
    return {parts.tm_year + 1900, parts.tm_mon, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
}

CalendarTime currentCalendarTime() {
    return localCalendarTime(std::time(nullptr));
}

} // namespace eng
