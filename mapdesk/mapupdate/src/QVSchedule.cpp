/*
 * Decides when a daily, weekly or monthly job is due and keeps its settings in XML. A schedule
 * holds one day and one time for each kind, plus the kind in use, so switching kinds loses
 * nothing. IsRunTime asks LastOccurrence for the latest planned moment at or before now and
 * compares the last run with it. The setters refuse out-of-range values and leave the schedule
 * unchanged, and loading goes through the same setters.
 */
#include "mapupdate/QVSchedule.h"

#include "corelib/CMarkup.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace mapupdate {

namespace {
constexpr long long kDay = 86400;
// Indexed by schedule type. The first type has no element, which is why the XML loops start at
// Daily.
const char* const kKindElems[QVSchedule::kTypeCount] = {nullptr, "Daily", "Weekly", "Monthly"};

bool ParseInt(const std::string& text, int& out) {
    int v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || p != end || text.empty())
        return false;
    out = v;
    return true;
}

// month must be 1 to 12, since it indexes the table. February has 28 days in 1900 and 29 in 2000.
int DaysInMonth(int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

long long StartOfDay(const COleDateTime& t) {
    return t.ToSeconds() - t.GetSecondOfDay();
}
} // namespace

QVOnlyTime::QVOnlyTime(int hour, int minute, int second) {
    const bool ok = hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
    m_seconds = ok ? hour * 3600 + minute * 60 + second : -1;
}

std::string QVOnlyTime::ToString() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", GetHour(), GetMinute(), GetSecond());
    return buf;
}

bool QVOnlyTime::FromString(const std::string& text) {
    int h = 0, m = 0, s = 0;
    if (text.size() != 8 || text[2] != ':' || text[5] != ':' || !ParseInt(text.substr(0, 2), h) ||
        !ParseInt(text.substr(3, 2), m) || !ParseInt(text.substr(6, 2), s))
        return false;
    // ParseInt accepts a minus sign, so "-1:00:00" gets this far; the constructor's range check is
    // what turns it down.
    const QVOnlyTime t(h, m, s);
    if (!t.IsValid())
        return false;
    *this = t;
    return true;
}

// Weekly days run from 0 for Sunday, the numbering of GetDayOfWeek, and monthly days from 1. Kinds
// without a day accept only 0.
bool QVSchedule::DayFits(int type, int day) {
    switch (type) {
    case Weekly:
        return day >= 0 && day <= 6;
    case Monthly:
        return day >= 1 && day <= 31;
    default:
        return day == 0;
    }
}

bool QVSchedule::SetType(int type) {
    if (type < 0 || type >= kTypeCount)
        return false;
    m_type = type;
    return true;
}

int QVSchedule::GetDay(int type) const {
    return type >= 0 && type < kTypeCount ? m_days[static_cast<size_t>(type)] : 0;
}

bool QVSchedule::SetDay(int type, int day) {
    if (type < 0 || type >= kTypeCount || !DayFits(type, day))
        return false;
    m_days[static_cast<size_t>(type)] = day;
    return true;
}

QVOnlyTime QVSchedule::GetTime(int type) const {
    return type >= 0 && type < kTypeCount ? m_times[static_cast<size_t>(type)] : QVOnlyTime();
}

bool QVSchedule::SetTime(int type, const QVOnlyTime& time) {
    if (type < 0 || type >= kTypeCount || !time.IsValid())
        return false;
    m_times[static_cast<size_t>(type)] = time;
    return true;
}

bool QVSchedule::SaveToXML(CMarkup& xml) const {
    if (!xml.AddElem("Schedule") || !xml.SetAttrib("Type", m_type))
        return false;
    for (int type = Daily; type < kTypeCount; ++type) {
        if (!xml.AddChildElem(kKindElems[type]) || !xml.SetChildAttrib("Time", GetTime(type).ToString()))
            return false;
        if (type != Daily && !xml.SetChildAttrib("Day", GetDay(type)))
            return false;
    }
    return true;
}

bool QVSchedule::LoadFromXML(CMarkup& xml) {
    if (!xml.FindElem("Schedule"))
        return false;
    // Filled aside and copied over at the end, so a missing element or a bad value leaves this
    // schedule as it was.
    QVSchedule read;
    int type = 0;
    if (!ParseInt(xml.GetAttrib("Type"), type) || !read.SetType(type))
        return false;
    for (int kind = Daily; kind < kTypeCount; ++kind) {
        // Each search starts from the first child again, so the kinds may stand in any order in
        // the file.
        xml.ResetChildPos();
        QVOnlyTime time;
        int day = 0;
        if (!xml.FindChildElem(kKindElems[kind]) || !time.FromString(xml.GetChildAttrib("Time")) ||
            !read.SetTime(kind, time))
            return false;
        if (kind != Daily && (!ParseInt(xml.GetChildAttrib("Day"), day) || !read.SetDay(kind, day)))
            return false;
    }
    *this = read;
    return true;
}

std::optional<long long> QVSchedule::LastOccurrence(const COleDateTime& now) const {
    const long long nowSec = now.ToSeconds();
    const long long at = GetTime(m_type).GetSecondOfDay();
    const long long today = StartOfDay(now);
    switch (m_type) {
    case Daily: {
        const long long t = today + at;
        return t <= nowSec ? t : t - kDay;
    }
    case Weekly: {
        // Days since the planned weekday, with 7 added to keep the remainder from going negative:
        // on Monday (1) with Friday (5) planned, (1 - 5 + 7) % 7 gives 3 days back. When it is 0
        // and the time is still ahead, the line after next steps back a whole week.
        const int back = (now.GetDayOfWeek() - GetDay(Weekly) + 7) % 7;
        const long long t = today - back * kDay + at;
        return t <= nowSec ? t : t - 7 * kDay;
    }
    case Monthly: {
        int year = now.GetYear();
        int month = now.GetMonth();
        // This month's occurrence, else the one of the month before.
        for (int step = 0; step < 2; ++step) {
            // A day the month lacks falls on its last day: 31 becomes 30 in April. It is worked
            // out afresh for each month, so March still gets 31.
            const int day = std::min(GetDay(Monthly), DaysInMonth(year, month));
            const long long t = COleDateTime(year, month, day, 0, 0, 0).ToSeconds() + at;
            if (t <= nowSec)
                return t;
            if (--month == 0) {
                month = 12;
                --year;
            }
        }
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

bool QVSchedule::IsRunTime(int lastType, const COleDateTime* lastRun, const COleDateTime& now) const {
    const std::optional<long long> occurrence = LastOccurrence(now);
    if (!occurrence)
        return false;
    // With a last run of the same kind, a missed occurrence stays due however late it is. For
    // 02:00 daily at 09:00 now, a run yesterday at 02:05 makes it due, and one today at 02:05 does
    // not.
    if (lastRun != nullptr && lastType == m_type && lastRun->GetStatus() == COleDateTime::valid)
        return lastRun->ToSeconds() < *occurrence;
    // Without a comparable last run, only an occurrence less than kGraceSeconds old counts, so a
    // newly set schedule does not start at once for a moment long past.
    return now.ToSeconds() - *occurrence < kGraceSeconds;
}

bool QVSchedule::IsRunTime(int lastType, const COleDateTime* lastRun) const {
    return IsRunTime(lastType, lastRun, COleDateTime::GetCurrentTime());
}

} // namespace mapupdate
