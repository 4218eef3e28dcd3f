// What the log window of a map update knows, without the window: its rows
// (file name and status), the run's maps and the status log they feed, and
// the rules of the Stop/Finish button and of closing.
#pragma once

#include "mapupdate/UpdateMapData.h"
#include "mapupdate/UpdateMapLog.h"

#include <string>
#include <vector>

namespace mapupdate {

struct UpdateMapLogRow {
    std::string name;
    std::string status;
    bool operator==(const UpdateMapLogRow&) const = default;
};

class UpdateMapLogState {
public:
    // An empty path keeps the default status log.
    void SetLogFilePath(const std::string& path);
    const std::string& GetLogFilePath() const { return m_log.GetPath(); }

    void SetViewOnly(bool on) { m_viewOnly = on; }
    bool IsViewOnly() const { return m_viewOnly; }

    // A run: one row per map, named by the file name, status "Updating".
    void StartRun(const std::vector<MapUpdateItem>& maps);
    // View only: one row per entry of the stored status log.
    void LoadStoredLog();

    // Records the status of map `row` in the status log and in its row;
    // false (and nothing changed) for a row outside the rows.
    bool SetItemStatus(int row, const std::string& text);

    const std::vector<UpdateMapLogRow>& Rows() const { return m_rows; }
    // The status log's entries as they would be written.
    std::vector<UpdateMapLogEntry> LogEntries() const;
    // Writes the status log; nothing in view-only use.
    bool SaveLog() const;

    // The run ended.
    void SetFinished() { m_finished = true; }
    bool IsFinished() const { return m_finished; }

    // A confirmed Stop: takes effect only while the run has not finished;
    // true when it did.
    bool ConfirmCancel();
    bool IsCancelled() const { return m_cancel; }

    // Escape and the close box close the window only then; a run window
    // cannot be closed before it is finished.
    bool IsClosable() const { return m_viewOnly || m_finished; }
    // What the Stop/Finish/Ok button does now.
    enum class ButtonAction { Close, SaveAndClose, AskStop };
    ButtonAction StopButtonAction() const;
    // Help is offered only when the window is view-only or finished.
    bool IsHelpAvailable() const { return IsClosable(); }

private:
    std::vector<MapUpdateItem> m_maps;
    std::vector<UpdateMapLogRow> m_rows;
    CUpdateMapLog m_log;
    bool m_viewOnly = false;
    bool m_finished = false;
    bool m_cancel = false;
};

} // namespace mapupdate
