// When a scheduled map update runs: a kind (none, daily, weekly, monthly)
// with a day and a time of day kept for each kind, so that switching the
// kind back and forth keeps what was set for each. The schedule writes and
// reads its own element at the current markup position and decides whether
// a run is due now.
#pragma once

#include "mapupdate/OleDate.h"

#include <array>
#include <optional>
#include <string>

class CMarkup;

namespace mapupdate {

// A time of day, to the second.
class QVOnlyTime {
public:
    QVOnlyTime() = default;
    QVOnlyTime(int hour, int minute, int second);

    int GetHour() const { return m_seconds / 3600; }
    int GetMinute() const { return m_seconds / 60 % 60; }
    int GetSecond() const { return m_seconds % 60; }
    int GetSecondOfDay() const { return m_seconds; }
    bool IsValid() const { return m_seconds >= 0; }

    // "HH:MM:SS"; FromString leaves the time alone and returns false on
    // anything else.
    std::string ToString() const;
    bool FromString(const std::string& text);

    bool operator==(const QVOnlyTime& other) const = default;

private:
    int m_seconds = 0; // -1: not a valid time
};

class QVSchedule {
public:
    // The kinds. Type 0 never runs.
    enum Type { None = 0, Daily = 1, Weekly = 2, Monthly = 3 };
    static constexpr int kTypeCount = 4;
    // A run counts as due only this long after its occurrence when there is
    // no last run to measure from.
    static constexpr int kGraceSeconds = 60;

    QVSchedule() = default;

    int GetType() const { return m_type; }
    // False for a type outside 0..3.
    bool SetType(int type);
    // The day of a kind: weekly 0 (Sunday) .. 6, monthly 1..31 (past the end
    // of a short month, its last day); none and daily have no day (0).
    int GetDay(int type) const;
    bool SetDay(int type, int day);
    QVOnlyTime GetTime(int type) const;
    bool SetTime(int type, const QVOnlyTime& time);

    // Adds the element "Schedule" after the current position.
    bool SaveToXML(CMarkup& xml) const;
    // Finds "Schedule" after the current position; on a missing or bad
    // element the schedule is left as it was and false returned.
    bool LoadFromXML(CMarkup& xml);

    // Whether a run is due at now. lastType is the kind the last run was
    // made under; a last run made under another kind does not count. With a
    // last run, the latest occurrence at or before now is due until a run at
    // or after it is stamped; without one, only within kGraceSeconds of it.
    bool IsRunTime(int lastType, const COleDateTime* lastRun, const COleDateTime& now) const;
    bool IsRunTime(int lastType, const COleDateTime* lastRun) const;
    // The latest occurrence at or before now, in seconds of the date epoch.
    std::optional<long long> LastOccurrence(const COleDateTime& now) const;

    bool operator==(const QVSchedule& other) const = default;

private:
    static bool DayFits(int type, int day);

    int m_type = None;
    std::array<int, kTypeCount> m_days{0, 0, 1, 1};
    std::array<QVOnlyTime, kTypeCount> m_times{};
};

} // namespace mapupdate
