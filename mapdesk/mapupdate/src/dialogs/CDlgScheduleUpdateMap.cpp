// "Schedule of Map Update": the update dialog with the schedule panel on
// top. Its data is the schedule record; OK hands it to the running
// scheduled update instead of running anything.
#include "mapupdate/CDlgSchedule.h"
#include "mapupdate/CDlgUpdateMap.h"
#include "mapupdate/MapUpdateIds.h"
#include "mapupdate/RunScheduleUpdateMap.h"

#include <QWidget>

namespace mapupdate {

IMPLEMENT_DYNAMIC(CDlgScheduleUpdateMap, CDlgUpdateMap)

CDlgScheduleUpdateMap::CDlgScheduleUpdateMap(CWnd* pParent) : CDlgUpdateMap(pParent) {}

// Defined here, where CDlgSchedule is a complete type, as the owning pointer needs that to delete
// the panel.
CDlgScheduleUpdateMap::~CDlgScheduleUpdateMap() = default;

CScheduleUpdateMapData* CDlgScheduleUpdateMap::ScheduleData() {
    // The cast holds because the override below is what fills m_pData, with a
    // CScheduleUpdateMapData.
    return static_cast<CScheduleUpdateMapData*>(GetUpdateMapData());
}

// The running schedule's maps and options, under the schedule this record
// holds (the file, once loaded, replaces them all).
CUpdateMapData* CDlgScheduleUpdateMap::GetUpdateMapData() {
    if (!m_pData) {
        auto data = std::make_unique<CScheduleUpdateMapData>();
        CScheduleUpdateMapData running;
        RunScheduleUpdateMap::Instance()->GetData(running);
        std::vector<UpdateMapEntry> entries;
        running.GetMaps(entries);
        for (const UpdateMapEntry& entry : entries)
            data->AddMap(entry);
        data->SetExportToVisio(running.GetExportToVisio());
        data->SetExportFolder(running.GetExportFolder());
        data->SetRefreshWorkspace(running.GetRefreshWorkspace());
        m_pData = std::move(data);
    }
    return m_pData.get();
}

BOOL CDlgScheduleUpdateMap::OnInitDialog() {
    // The base loads the record through GetUpdateMapData, so the schedule handed to the panel
    // below is already the one from the file.
    if (!CDlgUpdateMap::OnInitDialog())
        return FALSE;
    SetWindowText(dlgtext::kScheduleOfMapUpdate);
    m_helpId = dlgtext::kScheduleHelpId;
    m_schedule = std::make_unique<CDlgSchedule>(this);
    m_schedule->SetVal(ScheduleData()->GetSchedule());
    if (!m_schedule->Create(this))
        return TRUE;
    m_schedule->ShowWindow(SW_SHOW);
    CRect panel;
    m_schedule->GetWindowRect(&panel);
    // The room the panel needs plus a gap of 6. With a panel 62 high, grow is 68 and a button at
    // 11 moves to 79, below the panel that runs from 10 to 72.
    const int grow = panel.Height() + 6;
    CWnd* children[] = {&m_placeholder, &m_report,       &m_addShared, &m_addFiles, &m_addFolder,
                        &m_remove,      &m_refresh,      &m_export,    &m_browse,   &m_viewLog,
                        &m_ok,          &m_exportFolder, &m_cancel,    &m_help};
    for (CWnd* child : children) {
        if (child->GetSafeHwnd() == nullptr)
            continue;
        CRect r;
        child->GetWindowRect(&r);
        // GetWindowRect gives screen coordinates, but MoveWindow takes those of the parent.
        ScreenToClient(&r);
        child->MoveWindow(r.left, r.top + grow, r.Width(), r.Height());
    }
    if (QWidget* w = GetWidget())
        w->resize(w->width(), w->height() + grow);
    m_schedule->MoveWindow(10, 10, panel.Width(), panel.Height());
    return TRUE;
}

bool CDlgScheduleUpdateMap::OnApply() {
    // On OK the base calls this in place of starting an update. Returning false, after a bad time,
    // keeps the dialog open with nothing saved.
    QVSchedule schedule = ScheduleData()->GetSchedule();
    if (!m_schedule || !m_schedule->GetVal(schedule))
        return false;
    // Goes through SetSchedule so that a change to the kind in use also sets the record's reset
    // flag.
    ScheduleData()->SetSchedule(schedule);
    return true;
}

bool CDlgScheduleUpdateMap::OnSaved() {
    // Runs after SaveSettings, so the record passed on already has the new map list and options as
    // well as the schedule.
    RunScheduleUpdateMap::Instance()->SetData(*ScheduleData());
    return true;
}

} // namespace mapupdate
