// The best-practice page's show-command panel: the engineer browses the
// show-command results stored with the sample map. What the lists hold and
// what is chosen is the ShowCommandPanel's; the controls mirror it.
#include "devicedata/CBestPracticeDlg.h"

#include "dataport/QVDataFolderManager.h"
#include "netprims/DataFolder.h"

#include <QFontDatabase>
#include <QPlainTextEdit>

namespace devicedata {

using namespace designreader;

namespace {

// The result editor keeps the stored text's own line ends.
std::string ForEditor(const std::string& text) {
    // Only a carriage return directly before a line feed is dropped: "a\r\nb" becomes "a\nb",
    // while a lone or final "\r" stays in the text.
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out += text[i];
    }
    return out;
}

// Refills the whole list and selects one row; a negative row selects none. Emptying and selecting
// both raise item-changed notifications, so the caller has to have cleared the listening flag
// first.
void FillList(CListCtrl& list, const std::vector<std::string>& rows, int selected) {
    list.DeleteAllItems();
    for (size_t i = 0; i < rows.size(); ++i)
        list.InsertItem(static_cast<int>(i), rows[i].c_str());
    if (selected >= 0) {
        list.SetItemState(selected, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        list.EnsureVisible(selected, FALSE);
    }
}

} // namespace

void CBestPracticeDlg::BuildShowCommandPanel() {
    const DWORD child = WS_CHILD | WS_VISIBLE;
    const DWORD list = child | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
    m_folderLabel.Create(kDataFolderLabel, child, RECT{400, 342, 488, 358}, this);
    m_folderCombo.Create(child | WS_TABSTOP | CBS_DROPDOWNLIST, RECT{490, 338, 790, 362}, this,
                         kDataFolderCombo);
    m_timeLabel.Create(kExecuteTimeLabel, child, RECT{400, 370, 488, 386}, this);
    m_timeCombo.Create(child | WS_TABSTOP | CBS_DROPDOWNLIST, RECT{490, 366, 730, 390}, this,
                       kExecuteTimeCombo);
    m_previousResult.Create("<", child | WS_TABSTOP, RECT{734, 366, 760, 390}, this, kPreviousResult);
    m_nextResult.Create(">", child | WS_TABSTOP, RECT{764, 366, 790, 390}, this, kNextResult);
    if (QWidget* w = m_previousResult.GetWidget())
        w->setToolTip(kPreviousResultTip);
    if (QWidget* w = m_nextResult.GetWidget())
        w->setToolTip(kNextResultTip);
    m_deviceList.Create(list, RECT{400, 394, 560, 480}, this, kShowDeviceList);
    // The column is 10 units narrower than the list, 150 in 160, leaving room for the border; the
    // command list does the same with 216 in 226.
    m_deviceList.InsertColumn(0, kDeviceColumn, LVCFMT_LEFT, 150);
    m_commandList.Create(list, RECT{564, 394, 790, 480}, this, kShowCommandList);
    m_commandList.InsertColumn(0, kShowCommandColumn, LVCFMT_LEFT, 216);
    m_showResult.Create(child | WS_BORDER | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                            ES_AUTOVSCROLL | ES_READONLY,
                        RECT{400, 484, 790, 590}, this, kShowResult);
    // A device's output is laid out in columns: kept as it is, unwrapped.
    if (auto* editor = qobject_cast<QPlainTextEdit*>(m_showResult.GetWidget())) {
        editor->setLineWrapMode(QPlainTextEdit::NoWrap);
        editor->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    }
    // Shows what the panel already holds, for folders set before these controls existed were kept
    // in it without being displayed.
    MirrorShowCommands();
}

// The sample map's stored results; without any, the live data folder's.
void CBestPracticeDlg::RefreshShowCommands(const std::string& mapDataFolder) {
    std::vector<ShowCommandFolder> folders;
    // An empty path means there is no map to show, and leaves the panel without folders. The live
    // folder steps in only for a map that has no stored results.
    if (!mapDataFolder.empty()) {
        folders = ShowCommandPanel::FoldersOf(mapDataFolder);
        if (folders.empty())
            if (QVDataFolder* live = QVDataFolderManager::Instance()->GetLiveDataFolder())
                folders.push_back({live->GetDisplayName(), live->GetPath()});
    }
    // The folders go in first, since choosing row 0 needs a list to choose from, and the sample
    // device goes with them.
    m_panel.SetFolders(std::move(folders), m_sampleDevice);
    if (!m_panel.Folders().empty())
        m_panel.ChooseFolder(0, false);
    MirrorShowCommands();
}

// Redraws every control from the panel's state, which is the only place choices are kept. Handlers
// therefore change the panel and then call this, rather than adjusting single controls.
void CBestPracticeDlg::MirrorShowCommands() {
    // Before the controls are created there is nothing to fill; the panel keeps its state until
    // they are.
    if (!m_folderCombo.GetSafeHwnd())
        return;
    // Filling the lists raises the same notifications as a user's click. With the flag down the
    // handlers return at once; otherwise they would choose rows from half-filled lists and call
    // back into this method.
    m_panelListening = false;
    m_folderCombo.ResetContent();
    for (const ShowCommandFolder& folder : m_panel.Folders())
        m_folderCombo.AddString(folder.name.c_str());
    // Selected after the rows are added, because emptying the combo also loses its selection.
    m_folderCombo.SetCurSel(m_panel.FolderRow());
    FillList(m_deviceList, m_panel.Devices(), m_panel.DeviceRow());
    std::vector<std::string> commands;
    for (const notepanel::StoredOutput& output : m_panel.Commands())
        commands.push_back(output.title);
    FillList(m_commandList, commands, m_panel.CommandRow());
    m_timeCombo.ResetContent();
    for (const ShowCommandRun& run : m_panel.Times())
        m_timeCombo.AddString(run.time.c_str());
    m_timeCombo.SetCurSel(m_panel.TimeRow());
    m_previousResult.EnableWindow(m_panel.CanGoPrevious());
    m_nextResult.EnableWindow(m_panel.CanGoNext());
    m_showResult.SetWindowText(ForEditor(m_panel.Result()).c_str());
    // Raised last, when all controls agree with the panel. An early return added above would leave
    // the page deaf to the user.
    m_panelListening = true;
}

void CBestPracticeDlg::OnDataFolderChanged() {
    if (!m_panelListening)
        return;
    // Everything is mirrored, not just the combo, since the devices, commands, times and result
    // shown all depend on the folder.
    m_panel.ChooseFolder(m_folderCombo.GetCurSel(), true);
    MirrorShowCommands();
}

void CBestPracticeDlg::OnShowDeviceChanged(NMHDR*, LRESULT* result) {
    if (result)
        *result = 0;
    if (!m_panelListening)
        return;
    // The row is asked of the list, not taken from the notification, which is sent for a lost
    // selection as well as a new one. With nothing selected the panel is given -1.
    m_panel.ChooseDevice(m_deviceList.GetNextItem(-1, LVNI_SELECTED));
    MirrorShowCommands();
}

void CBestPracticeDlg::OnShowCommandChanged(NMHDR*, LRESULT* result) {
    if (result)
        *result = 0;
    if (!m_panelListening)
        return;
    // Works as for the devices: -1 reaches the panel when no command is selected.
    m_panel.ChooseCommand(m_commandList.GetNextItem(-1, LVNI_SELECTED));
    MirrorShowCommands();
}

void CBestPracticeDlg::OnExecuteTimeChanged() {
    if (!m_panelListening)
        return;
    // The combo is filled in the order of the panel's times, so its index is the panel's row.
    m_panel.ChooseTime(m_timeCombo.GetCurSel());
    MirrorShowCommands();
}

void CBestPracticeDlg::OnPreviousResult() {
    // No listening check is needed here, as redrawing enables or disables the button but does not
    // click it. The limit at either end is kept by that enabling, which follows the panel after
    // each step.
    m_panel.Previous();
    MirrorShowCommands();
}

void CBestPracticeDlg::OnNextResult() {
    m_panel.Next();
    MirrorShowCommands();
}

} // namespace devicedata
