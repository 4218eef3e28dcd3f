/*
 * Extends the map update record with a schedule, the schedule and time of the last run, and a flag
 * that makes the last run not count. IsDue weighs these, and StampRun records a run and clears the
 * flag. The extra elements are written and read in one fixed order, after those of the base
 * record.
 */
#include "mapupdate/UpdateMapData.h"

#include "MarkupValues.h"

#include "corelib/CMarkup.h"
#include "corelib/QVFileSystem.h"

namespace mapupdate {

// The base gets a copy of path, not a moved one, because path.empty() is tested again below.
CScheduleUpdateMapData::CScheduleUpdateMapData(std::string path) : CUpdateMapData(path) {
    // The base made UpdateMapData.xml's path (and carried an old folder
    // over); a given path is kept.
    if (path.empty() && GetCurrBaselineFileSystem() != nullptr)
        m_path = (UpdateMapFolders::GetUserFolder() / kScheduleUpdateMapDataFile).string();
}

void CScheduleUpdateMapData::SetSchedule(const QVSchedule& schedule) {
    const int type = schedule.GetType();
    // Must come before the assignment, while the old schedule is still there to compare. Only the
    // kind in use matters: a new monthly day on a weekly schedule resets nothing.
    if (type != m_schedule.GetType() || schedule.GetDay(type) != m_schedule.GetDay(type) ||
        !(schedule.GetTime(type) == m_schedule.GetTime(type)))
        m_resetCalc = true;
    m_schedule = schedule;
}

void CScheduleUpdateMapData::SetLastRunInfo(const QVSchedule& schedule, const COleDateTime& runTime) {
    m_lastRunSchedule = schedule;
    m_runTime = runTime;
}

void CScheduleUpdateMapData::GetLastRunInfo(QVSchedule& schedule, COleDateTime& runTime) const {
    schedule = m_lastRunSchedule;
    runTime = m_runTime;
}

bool CScheduleUpdateMapData::IsDue(const COleDateTime& now) const {
    // A run time of 0.0 stands for no run yet. Passing null makes IsRunTime fall back to its grace
    // period.
    const bool none = m_resetCalc || m_runTime.GetValue() == 0.0;
    return m_schedule.IsRunTime(m_lastRunSchedule.GetType(), none ? nullptr : &m_runTime, now);
}

bool CScheduleUpdateMapData::StampRun(const COleDateTime& now) {
    m_lastRunSchedule = m_schedule;
    m_runTime = now;
    m_resetCalc = false;
    return true;
}

std::string CScheduleUpdateMapData::GetLogFilePath() const {
    if (GetCurrBaselineFileSystem() == nullptr)
        return {};
    return (GetDataFolder() / kScheduleUpdateMapLogFile).string();
}

bool CScheduleUpdateMapData::WriteExtraData(CMarkup& xml) const {
    if (!m_schedule.SaveToXML(xml) || !xml.AddElem("LastRunInfo") || !xml.IntoElem() ||
        !m_lastRunSchedule.SaveToXML(xml) || !xml.AddElem("RunTime", WriteDouble(m_runTime.GetValue())) ||
        !xml.AddElem("ResetCalc", m_resetCalc ? 1 : 0))
        return false;
    return xml.OutOfElem();
}

bool CScheduleUpdateMapData::ReadExtraData(CMarkup& xml) {
    if (!m_schedule.LoadFromXML(xml) || !xml.FindElem("LastRunInfo") || !xml.IntoElem() ||
        !m_lastRunSchedule.LoadFromXML(xml))
        return false;
    double days = 0.0;
    if (!xml.FindElem("RunTime") || !ReadDouble(xml.GetData(), days))
        return false;
    m_runTime = COleDateTime(days);
    // Optional: a file without this element still loads, and the flag keeps its present value.
    if (xml.FindElem("ResetCalc"))
        m_resetCalc = ReadBool(xml.GetData());
    return xml.OutOfElem();
}

} // namespace mapupdate
