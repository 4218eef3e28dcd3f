// "Update Maps": the list of maps to update and the update's options. The
// rows live in an UpdateMapList; the report shows them, one record per row
// in the same order, its first cell owning the row's full path.
#include "mapupdate/CDlgUpdateMap.h"

#include "mapupdate/CDlgSelectMap.h"
#include "mapupdate/CDlgUpdateMapLog.h"
#include "mapupdate/MapUpdateIds.h"
#include "mapupdate/MapUpdateTask.h"

#include "corelib/CGlobalSet.h"
#include "corelib/QVEnvironment.h"
#include "corelib/QVFileSystem.h"
#include "outside/benchpanel/BenchpanelCenter.h"
#include "outside/help/HelpViewer.h"

#include "mfc/CFileDialog.h"
#include "mfc/CWinApp.h"

#include <QWidget>

#include <filesystem>
#include <system_error>

namespace mapupdate {

namespace fs = std::filesystem;

namespace {

constexpr unsigned kHelpContextBase = 0x20000;

// The "Map File" cell: the file name, holding the row's full path itself.
class CMapPathItem : public CXTPReportRecordItemText {
public:
    explicit CMapPathItem(const std::string& path)
        : CXTPReportRecordItemText(UpdateMapList::FileNameOf(path).c_str()), m_path(path) {}
    const std::string& GetPath() const { return m_path; }

private:
    std::string m_path;
};

// Decides both whether the refresh box is shown and whether OnApply refreshes. A box ticked in an
// earlier session therefore has no effect offline.
bool SharedOnline() {
    const QVEnvironment* env = QVEnvironment::Instance();
    return env->IsShareWorkspace() && !env->IsOffline();
}

} // namespace

IMPLEMENT_DYNAMIC(CDlgUpdateMap, CDialog)

BEGIN_MESSAGE_MAP(CDlgUpdateMap, CDialog)
ON_BN_CLICKED(CDlgUpdateMap::kAddSharedMap, &CDlgUpdateMap::OnAddSharedMap)
ON_BN_CLICKED(CDlgUpdateMap::kAddLocalFiles, &CDlgUpdateMap::OnAddLocalFiles)
ON_BN_CLICKED(CDlgUpdateMap::kAddLocalFolder, &CDlgUpdateMap::OnAddLocalFolder)
ON_BN_CLICKED(CDlgUpdateMap::kRemove, &CDlgUpdateMap::OnRemove)
ON_BN_CLICKED(CDlgUpdateMap::kExportCheck, &CDlgUpdateMap::OnExportCheck)
ON_BN_CLICKED(CDlgUpdateMap::kExportBrowse, &CDlgUpdateMap::OnExportBrowse)
ON_BN_CLICKED(CDlgUpdateMap::kRefreshCheck, &CDlgUpdateMap::OnRefreshCheck)
ON_BN_CLICKED(CDlgUpdateMap::kViewLog, &CDlgUpdateMap::OnViewLog)
ON_BN_CLICKED(CDlgUpdateMap::kHelpButton, &CDlgUpdateMap::OnHelpButton)
END_MESSAGE_MAP()

CDlgUpdateMap::CDlgUpdateMap(CWnd* pParent) : CDialog(IDD, pParent) {}

CDlgUpdateMap::~CDlgUpdateMap() = default;

// The template (340 x 186 dialog units) in pixels, the buttons a little
// wider for this platform's font.
void CDlgUpdateMap::BuildLayout() {
    SetDialogSize(540, 302);
    SetWindowText(dlgtext::kUpdateMaps);
    // Created without WS_VISIBLE: it only marks the area where OnInitDialog puts the report.
    m_placeholder.Create(dlgtext::kPlaceholder, WS_CHILD, RECT{10, 11, 376, 211}, this, kPlaceholderId);
    m_addShared.Create(dlgtext::kAddSharedMap, WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{384, 11, 530, 34},
                       this, kAddSharedMap);
    m_addFiles.Create(dlgtext::kAddLocalMapFiles, WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{384, 40, 530, 63},
                      this, kAddLocalFiles);
    m_addFolder.Create(dlgtext::kAddLocalMapFolder, WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                       RECT{384, 69, 530, 92}, this, kAddLocalFolder);
    m_remove.Create(dlgtext::kRemove, WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{384, 98, 530, 121}, this,
                    kRemove);
    m_refresh.Create(dlgtext::kRefreshFirst, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                     RECT{10, 219, 376, 239}, this, kRefreshCheck);
    m_export.Create(dlgtext::kExportVisioTo, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                    RECT{10, 245, 118, 265}, this, kExportCheck);
    m_exportFolder.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL,
                          RECT{120, 244, 345, 266}, this, kExportFolderEdit);
    m_browse.Create(dlgtext::kBrowse, WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{349, 244, 376, 266}, this,
                    kExportBrowse);
    m_viewLog.Create(dlgtext::kViewLog, WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{10, 272, 100, 295}, this,
                     kViewLog);
    // OK and Cancel use the standard ids, which CDialog already routes to OnOK and OnCancel, so
    // the message map has no entry for them.
    m_ok.Create("OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, RECT{285, 272, 360, 295}, this,
                IDOK);
    m_cancel.Create("Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{365, 272, 440, 295}, this, IDCANCEL);
    m_help.Create("Help", WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{445, 272, 530, 295}, this, kHelpButton);
}

// Made at first use. A derived dialog overrides this to supply its own kind of record, and the
// code here reaches the record only through this method.
CUpdateMapData* CDlgUpdateMap::GetUpdateMapData() {
    if (!m_pData)
        m_pData = std::make_unique<CUpdateMapData>();
    return m_pData.get();
}

BOOL CDlgUpdateMap::OnInitDialog() {
    CDialog::OnInitDialog();
    if (GetDlgItem(static_cast<int>(kPlaceholderId)) == nullptr)
        return FALSE;
    CRect place;
    // The report takes over the placeholder's rectangle, turned from screen into client
    // coordinates.
    m_placeholder.GetWindowRect(&place);
    ScreenToClient(&place);
    m_report.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, place, this, kReportId);
    // OnRemove works on any number of selected rows.
    m_report.SetMultipleSelection(TRUE);
    const int width = place.Width();
    // The second column takes what the division leaves, so the two fill the width: 366 gives 122
    // and 244.
    m_report.AddColumn(new CXTPReportColumn(0, dlgtext::kMapFileColumn, width / 3, FALSE));
    m_report.AddColumn(new CXTPReportColumn(1, dlgtext::kPathColumn, width - width / 3, TRUE));
    m_report.GetReportHeader()->AllowColumnRemove(FALSE);
    m_report.SetGridStyle(TRUE, xtpReportGridNoLines);
    m_report.SetGridStyle(FALSE, xtpReportGridSolid);

    CUpdateMapData* data = GetUpdateMapData();
    // A failed load is not an error: the record keeps the maps and options it started with, and
    // the dialog shows those.
    data->Load();
    m_nExport = data->GetExportToVisio() ? 1 : 0;
    m_strExportFolder = data->GetExportFolder().c_str();
    m_nRefresh = data->GetRefreshWorkspace() ? 1 : 0;

    // The list is told whether the workspace is shared before it receives entries. From here on it
    // is the working copy, and the record is not changed again until SaveSettings.
    m_list = UpdateMapList(QVEnvironment::Instance()->IsShareWorkspace());
    std::vector<UpdateMapEntry> entries;
    data->GetMaps(entries);
    for (const UpdateMapEntry& entry : entries)
        m_list.AddEntry(entry);
    ShowRows();

    m_addShared.EnableWindow(!QVEnvironment::Instance()->IsOffline());
    m_refresh.ShowWindow(SharedOnline() ? SW_SHOW : SW_HIDE);
    // Copies the members into the controls, so it has to follow the lines that fill them from the
    // record.
    UpdateData(FALSE);
    EnableExportControls();
    return TRUE;
}

// Works both ways: UpdateData(TRUE) reads the controls into the members and UpdateData(FALSE)
// writes them back. Handlers must read first, or they act on old values.
void CDlgUpdateMap::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, kExportFolderEdit, m_strExportFolder);
    DDX_Check(pDX, kExportCheck, m_nExport);
    DDX_Check(pDX, kRefreshCheck, m_nRefresh);
}

void CDlgUpdateMap::ShowRows() {
    // Rebuilds the report from the list instead of patching it. That keeps record i equal to row
    // i, which OnRemove relies on.
    m_report.ResetContent(FALSE);
    for (const UpdateMapRow& row : m_list.Rows()) {
        // The report takes ownership of the record, and the record of its items, so nothing is
        // deleted here.
        auto* record = new CXTPReportRecord;
        record->AddItem(new CMapPathItem(row.path));
        // A row without this text gets no second cell.
        if (row.shown)
            record->AddItem(new CXTPReportRecordItemText(row.shown->c_str()));
        m_report.AddRecord(record);
    }
    m_report.Populate();
}

void CDlgUpdateMap::EnableExportControls() {
    // Looks at the member, not the check box, so UpdateData(TRUE) must have run after a click.
    m_exportFolder.EnableWindow(m_nExport != 0);
    m_browse.EnableWindow(m_nExport != 0);
}

void CDlgUpdateMap::OnAddSharedMap() {
    CDlgSelectMap picker(this);
    if (picker.DoModal() != IDOK)
        return;
    const std::string folder =
        (QVFileSystem::GetCurrentBaselineFolder() / dlgtext::kSharedMapsFolder).string() + "/";
    // AddShared returns how many maps were added; when none were, the report and its selection are
    // left alone.
    if (m_list.AddShared(picker.GetSelectedMaps(), folder) > 0)
        ShowRows();
}

void CDlgUpdateMap::OnAddLocalFiles() {
    CConf& conf = CGlobalSet::GetConf();
    // The folder of the last pick comes first. Only without one are the document folders searched.
    std::string start = conf.GetStringValue(dlgtext::kConfSection, dlgtext::kConfCurrentFilePath);
    if (start.empty())
        if (QVFileSystem* files = GetCurrBaselineFileSystem()) {
            // The documents folder, or the workspace's maps folder when a
            // workspace made elsewhere has none.
            std::error_code ec;
            for (int kind : {3, 1})
                for (const fs::path& folder : files->GetDocumentFolders(kind))
                    if (start.empty() && fs::is_directory(folder, ec))
                        start = folder.string();
        }
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    dlgtext::kMapFilter, this);
    dlg.SetInitialFolder(start.c_str());
    if (dlg.DoModal() != IDOK)
        return;
    POSITION pos = dlg.GetStartPosition();
    bool folderKept = false;
    bool added = false;
    while (pos != nullptr) {
        const std::string path = dlg.GetNextPathName(pos).GetString();
        // Only the first file's folder is remembered, as the place where the next pick starts.
        if (!folderKept) {
            conf.SetValue(dlgtext::kConfSection, dlgtext::kConfCurrentFilePath,
                          fs::path(path).parent_path().string());
            folderKept = true;
        }
        // AddLocal stands on the left so that it runs for every file. With added first, the files
        // after the first success would be skipped.
        added = m_list.AddLocal(path) || added;
    }
    if (added)
        ShowRows();
}

void CDlgUpdateMap::OnAddLocalFolder() {
    CFolderPickerDialog dlg(nullptr, this);
    dlg.SetTitle(dlgtext::kBrowseMapFolder);
    if (dlg.DoModal() != IDOK)
        return;
    std::vector<std::string> found;
    UpdateMapList::FindMapFiles(dlg.GetPathName().GetString(), found, true);
    bool added = false;
    // As with picked files, each path goes to AddLocal, and one success is enough to redraw.
    for (const std::string& path : found)
        added = m_list.AddLocal(path) || added;
    if (added)
        ShowRows();
}

void CDlgUpdateMap::OnRemove() {
    CXTPReportSelectedRows* selected = m_report.GetSelectedRows();
    if (selected == nullptr || selected->GetCount() == 0) {
        AfxMessageBox(dlgtext::kSelectMapsToDelete, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The records are gathered before anything is removed, because removing one changes the
    // selected rows being walked.
    std::vector<CXTPReportRecord*> records;
    for (int i = 0; i < selected->GetCount(); ++i)
        if (CXTPReportRecord* record = selected->GetAt(i)->GetRecord())
            records.push_back(record);
    // Row i of the list is record i of the report: both lose it together.
    for (CXTPReportRecord* record : records) {
        // Looked up anew for each record, since earlier removals shift the rest: with rows 1 and 3
        // selected, the second is at 2 once the first is gone.
        const int at = m_report.GetRecords()->IndexOf(record);
        if (at < 0)
            continue;
        // The index was taken while both sides still matched, so the list row and the report
        // record must go in the same pass.
        m_list.Remove({static_cast<size_t>(at)});
        m_report.RemoveRecordEx(record);
    }
}

void CDlgUpdateMap::OnExportCheck() {
    // The box has already changed itself; this brings its new state into m_nExport, which
    // EnableExportControls reads.
    UpdateData(TRUE);
    EnableExportControls();
}

void CDlgUpdateMap::OnExportBrowse() {
    CFolderPickerDialog dlg(m_strExportFolder, this);
    dlg.SetTitle(dlgtext::kBrowseForFolder);
    if (dlg.DoModal() != IDOK)
        return;
    // Reads the controls first, so that writing all members back below does not undo what was just
    // ticked. The chosen folder is set in between, or this call would overwrite it with the old
    // text.
    UpdateData(TRUE);
    m_strExportFolder = dlg.GetPathName();
    UpdateData(FALSE);
}

void CDlgUpdateMap::OnRefreshCheck() {
    UpdateData(TRUE);
}

void CDlgUpdateMap::OnViewLog() {
    CDlgUpdateMapLog log(this);
    log.SetViewOnly(true);
    // The path comes from the record, so the scheduled dialog shows the scheduled update's log.
    // View only: the window is opened here without an update to run.
    log.SetLogFilePath(GetUpdateMapData()->GetLogFilePath());
    log.DoModal();
}

void CDlgUpdateMap::OnHelpButton() {
    HelpViewer::ShowTopic(kHelpContextBase + m_helpId);
}

// Checks the input, lets OnApply act, then closes, saves and calls OnSaved. A failure before the
// close leaves the dialog open and the stored settings as they were.
void CDlgUpdateMap::OnOK() {
    if (!UpdateData(TRUE))
        return;
    // The folder matters only when there is something to export, so an empty list can be saved
    // with the box ticked and no folder.
    if (m_nExport != 0 && m_list.Count() > 0) {
        std::error_code ec;
        const std::string folder = m_strExportFolder.GetString();
        if (folder.empty() || !fs::exists(folder, ec)) {
            AfxMessageBox(dlgtext::kSelectExportFolder, MB_OK | MB_ICONINFORMATION);
            return;
        }
    }
    // Derived dialogs put their own action here: the base runs the update, the scheduled one only
    // takes over the schedule.
    if (!OnApply())
        return;
    // Ends the modal loop but does not destroy this object, so the members and the list can still
    // be saved below.
    EndDialog(IDOK);
    SaveSettings();
    // Comes last because an override may pass on the record, which is complete only after
    // SaveSettings.
    OnSaved();
}

void CDlgUpdateMap::SaveSettings() {
    CUpdateMapData* data = GetUpdateMapData();
    // AddMap only adds, and refuses paths already listed, so without clearing first, rows the user
    // removed would stay in the file.
    data->ClearMaps();
    data->SetExportToVisio(m_nExport != 0);
    data->SetExportFolder(m_strExportFolder.GetString());
    data->SetRefreshWorkspace(m_nRefresh != 0);
    for (const UpdateMapEntry& entry : m_list.Entries())
        data->AddMap(entry);
    data->Save();
}

bool CDlgUpdateMap::OnApply() {
    MapUpdateTask task;
    // The task gets its items and options from the dialog's current values, not from the settings
    // file, which is written only after this returns.
    task.SetItems(m_list.Items());
    task.SetExport(m_nExport != 0, m_strExportFolder.GetString());
    task.SetLogFilePath(GetUpdateMapData()->GetLogFilePath());
    // Closed before the run: the log window is the one the engineer watches.
    EndDialog(IDOK);
    ShowWindow(SW_HIDE);
    // The refresh comes before the run, so it is requested before any map is updated. The shared
    // and online state is tested again because the box may be hidden yet still ticked from the
    // loaded settings.
    if (SharedOnline() && m_nRefresh != 0)
        BenchpanelCenter::Instance()->RefreshSharedWorkspace(0);
    // Run returning false is reported as a run already under way. An empty list starts no run and
    // shows no message. In both cases the method returns true, so the settings are still saved.
    if (!m_list.Items().empty() && !task.Run(true))
        AfxMessageBox(text::kRunUnderWay, MB_OK | MB_ICONINFORMATION);
    return true;
}

// Nothing more to do for a plain update; the scheduled dialog uses this step to hand its record
// over.
bool CDlgUpdateMap::OnSaved() {
    return true;
}

} // namespace mapupdate
