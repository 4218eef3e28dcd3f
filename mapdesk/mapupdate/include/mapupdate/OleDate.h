// A point in local wall-clock time kept as an automation date: days since
// midnight of 30 December 1899 as a double, the fraction being the time of
// day. Map update records store their last run time in this form. Times are
// handled in whole seconds, so a value written as text and read back names
// the same second.
#pragma once

#include <cstdint>

namespace mapupdate {

class COleDateTime {
public:
    enum DateTimeStatus { valid = 0, invalid = 1 };

    COleDateTime() = default;
    explicit COleDateTime(double days) : m_dt(days) {}
    COleDateTime(int year, int month, int day, int hour, int minute, int second);

    // The local time now, to the second.
    static COleDateTime GetCurrentTime();
    static COleDateTime FromSeconds(std::int64_t seconds);

    double GetValue() const { return m_dt; }
    DateTimeStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeStatus status) { m_status = status; }
    // Whole seconds since the epoch of the date, rounded to the nearest.
    std::int64_t ToSeconds() const;

    int GetYear() const;
    int GetMonth() const;     // 1..12
    int GetDay() const;       // 1..31
    int GetDayOfWeek() const; // 0 Sunday .. 6 Saturday
    int GetSecondOfDay() const;

private:
    double m_dt = 0.0;
    DateTimeStatus m_status = valid;
};

} // namespace mapupdate
