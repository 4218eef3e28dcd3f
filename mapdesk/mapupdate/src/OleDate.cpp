/*
 * Keeps a date and time as one double of days counted from 30 December 1899, and turns it into
 * whole seconds and civil dates with the chrono calendar. The readers of year, month, day, weekday
 * and time of day go through ToSeconds first, so they agree on the same rounded second. No time
 * zone is kept: GetCurrentTime stores the local clock's values.
 */
#include "mapupdate/OleDate.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace mapupdate {

namespace {
using namespace std::chrono;

constexpr std::int64_t kSecondsPerDay = 86400;
// The automation epoch as a count of days of the civil calendar.
const sys_days kEpoch = sys_days(year(1899) / December / 30);

// Rounds down where C++ division rounds toward zero, which keeps times before the epoch on the
// right day: for -1 and 86400, q is 0 with a remainder, so the result is -1, 29 December 1899.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

year_month_day DateOf(std::int64_t seconds) {
    return year_month_day(kEpoch + days(FloorDiv(seconds, kSecondsPerDay)));
}
} // namespace

COleDateTime::COleDateTime(int y, int mo, int d, int h, int mi, int s) {
    const year_month_day date(year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d)));
    if (!date.ok() || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) {
        m_status = invalid;
        return;
    }
    const std::int64_t dayCount = (sys_days(date) - kEpoch).count();
    *this = FromSeconds(dayCount * kSecondsPerDay + h * 3600 + mi * 60 + s);
}

COleDateTime COleDateTime::GetCurrentTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return COleDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                        local.tm_sec);
}

COleDateTime COleDateTime::FromSeconds(std::int64_t seconds) {
    return COleDateTime(static_cast<double>(seconds) / static_cast<double>(kSecondsPerDay));
}

std::int64_t COleDateTime::ToSeconds() const {
    // Many seconds have no exact binary fraction of a day, so the product can land just under the
    // whole number; truncating would then lose a second.
    return std::llround(m_dt * static_cast<double>(kSecondsPerDay));
}

int COleDateTime::GetYear() const {
    return static_cast<int>(DateOf(ToSeconds()).year());
}
int COleDateTime::GetMonth() const {
    return static_cast<int>(static_cast<unsigned>(DateOf(ToSeconds()).month()));
}
int COleDateTime::GetDay() const {
    return static_cast<int>(static_cast<unsigned>(DateOf(ToSeconds()).day()));
}
int COleDateTime::GetDayOfWeek() const {
    // 0 is Sunday and 6 is Saturday.
    return static_cast<int>(weekday(sys_days(DateOf(ToSeconds()))).c_encoding());
}
int COleDateTime::GetSecondOfDay() const {
    const std::int64_t s = ToSeconds();
    return static_cast<int>(s - FloorDiv(s, kSecondsPerDay) * kSecondsPerDay);
}

} // namespace mapupdate
