/*
 * Holds what a map update log window shows and decides, apart from the window itself: the rows,
 * the log behind them, and the finished and cancelled flags. StartRun builds rows in the order of
 * the maps, so one index reaches both, and SetItemStatus updates log and row together. A view-only
 * state takes its rows from the stored log instead and refuses to save or cancel.
 */
#include "mapupdate/UpdateMapLogState.h"

#include "mapupdate/MapUpdateIds.h"

#include "corelib/Pathname.h"

namespace mapupdate {

void UpdateMapLogState::SetLogFilePath(const std::string& path) {
    if (!path.empty())
        m_log.SetPath(path);
}

void UpdateMapLogState::StartRun(const std::vector<MapUpdateItem>& maps) {
    m_maps = maps;
    m_rows.clear();
    for (const MapUpdateItem& item : m_maps)
        m_rows.push_back({Pathname::file(item.path), text::kUpdating});
}

void UpdateMapLogState::LoadStoredLog() {
    CUpdateMapLog stored(m_log.GetPath());
    stored.Load();
    std::vector<UpdateMapLogEntry> entries;
    stored.GetEntries(entries);
    m_rows.clear();
    for (const UpdateMapLogEntry& e : entries)
        m_rows.push_back({Pathname::file(e.path), e.status});
}

bool UpdateMapLogState::SetItemStatus(int row, const std::string& text) {
    if (row < 0)
        return false;
    const auto index = static_cast<size_t>(row);
    // The log is addressed by full path, because rows carry file names alone and two folders may
    // hold the same name.
    if (index < m_maps.size())
        m_log.SetStatus(m_maps[index].path, text);
    if (index >= m_rows.size())
        return false;
    m_rows[index].status = text;
    return true;
}

std::vector<UpdateMapLogEntry> UpdateMapLogState::LogEntries() const {
    std::vector<UpdateMapLogEntry> out;
    m_log.GetEntries(out);
    return out;
}

bool UpdateMapLogState::SaveLog() const {
    return !m_viewOnly && m_log.Save();
}

bool UpdateMapLogState::ConfirmCancel() {
    if (m_finished || m_viewOnly)
        return false;
    m_cancel = true;
    return true;
}

// View-only is tested first, so such a window closes without saving, whatever m_finished says.
UpdateMapLogState::ButtonAction UpdateMapLogState::StopButtonAction() const {
    if (m_viewOnly)
        return ButtonAction::Close;
    if (m_finished)
        return ButtonAction::SaveAndClose;
    return ButtonAction::AskStop;
}

} // namespace mapupdate
