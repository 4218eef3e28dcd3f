// The shell's running options dialog over ShellRunSettings. The baseline is
// never retrieved live: choosing it selects the cached data and locks the
// choice.
#include "scriptbench/CDlgShellRunningOptions.h"

#include "scriptbench/RunOptionsSettings.h"
#include "scriptbench/ScriptbenchIds.h"
#include "scriptbench/ShellRunSettings.h"

#include "dataport/QVDataFolderManager.h"

#include <QAbstractButton>

namespace scriptbench {

// Lets the user choose a data folder, a live or cached source, and how many minutes retrieved data
// may be reused. OnInitDialog fills the controls from the stored settings, and OnOkButton reads
// them back and saves them. The radio handlers and the baseline rule in OnFolderChanged set the
// source through SelectSource. The settings hold seconds while the field shows minutes, and
// RunOptionsSettings converts in both directions.
BEGIN_MESSAGE_MAP(CDlgShellRunningOptions, CDialog)
ON_CBN_SELCHANGE(IDC_FOLDER, &CDlgShellRunningOptions::OnFolderChanged)
ON_BN_CLICKED(IDC_CLEAN, &CDlgShellRunningOptions::OnClean)
ON_BN_CLICKED(IDC_OK, &CDlgShellRunningOptions::OnOkButton)
ON_BN_CLICKED(IDC_CANCEL, &CDlgShellRunningOptions::OnCancelButton)
ON_BN_CLICKED(IDC_LIVE, &CDlgShellRunningOptions::OnLive)
ON_BN_CLICKED(IDC_CACHE, &CDlgShellRunningOptions::OnCache)
END_MESSAGE_MAP()

CDlgShellRunningOptions::CDlgShellRunningOptions(CWnd* parent) : CDialog(kIddShellRunningOptions, parent) {}

void CDlgShellRunningOptions::BuildLayout() {
    SetWindowText("Running Options of Procedure Shell");
    SetDialogSize(470, 220);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    m_group.Create("Data Source", child | BS_GROUPBOX, RECT{10, 6, 460, 100}, this, 0xFFFF);
    m_folderLabel.Create("DataFolder:", child, RECT{24, 32, 104, 52}, this);
    m_folder.Create(child | CBS_DROPDOWNLIST, RECT{108, 30, 360, 52}, this, IDC_FOLDER);
    m_clean.Create("Clean", child, RECT{370, 30, 446, 52}, this, IDC_CLEAN);
    // WS_GROUP starts the radio group that the cache button below belongs to.
    m_live.Create("Retrieve Live", child | BS_AUTORADIOBUTTON | WS_GROUP, RECT{24, 64, 170, 84}, this,
                  IDC_LIVE);
    m_cache.Create("Use Cache Data", child | BS_AUTORADIOBUTTON, RECT{180, 64, 340, 84}, this, IDC_CACHE);
    m_reuseLabel.Create("Do not retrieve live data again if the same data were just retrieve in:", child,
                        RECT{10, 112, 460, 130}, this);
    m_minutes.Create(child | ES_NUMBER, RECT{24, 136, 84, 158}, this, IDC_MINUTES);
    m_spin.Create(child, RECT{86, 136, 104, 158}, this, IDC_SPIN);
    m_minutesLabel.Create("minutes", child, RECT{112, 138, 200, 158}, this);
    m_ok.Create("OK", child | BS_DEFPUSHBUTTON, RECT{284, 182, 364, 208}, this, IDC_OK);
    m_cancel.Create("Cancel", child, RECT{374, 182, 454, 208}, this, IDC_CANCEL);
    // Enter then acts as a click on this button and reaches OnOkButton.
    SetDefID(IDC_OK);
}

BOOL CDlgShellRunningOptions::OnInitDialog() {
    CDialog::OnInitDialog();
    // The two radios are kept exclusive here, as the baseline rule sets them.
    for (CButton* b : {&m_live, &m_cache})
        if (auto* button = qobject_cast<QAbstractButton*>(b->GetWidget()))
            button->setAutoExclusive(false);
    m_spin.SetBuddy(&m_minutes);
    // The arrows step between 1 and 120 minutes.
    m_spin.SetRange32(1, 120);
    QVDataFolder* live = QVDataFolderManager::Instance()->GetLiveDataFolder();
    // If there is no live folder, an empty path is passed instead.
    const ShellRunSet set = ShellRunSettings::LoadForDialog(live ? live->GetPath() : std::string());
    m_folder.InitDataFolder(set.dataFolder, true, false, true);
    SelectSource(set.live);
    SetDlgItemText(IDC_MINUTES, std::to_string(RunOptionsSettings::MinutesFor(set.distanceSecond)).c_str());
    // Selecting an entry from code sends no change notification, so the baseline rule is applied
    // by hand. It must follow SelectSource: with the baseline folder and a stored live choice, the
    // dialog still opens on cached data with both buttons locked.
    OnFolderChanged();
    return TRUE;
}

// Both buttons are set each time, because with auto-exclusion off, checking one does not clear the
// other.
void CDlgShellRunningOptions::SelectSource(bool live) {
    CheckDlgButton(IDC_LIVE, live ? 1 : 0);
    CheckDlgButton(IDC_CACHE, live ? 0 : 1);
}

void CDlgShellRunningOptions::OnLive() {
    SelectSource(true);
}

void CDlgShellRunningOptions::OnCache() {
    SelectSource(false);
}

void CDlgShellRunningOptions::OnFolderChanged() {
    // The index is negative when nothing is selected.
    const int sel = m_folder.GetCurSel();
    if (sel < 0)
        return;
    // Unlocking first frees the buttons when the user leaves the baseline. The source itself is
    // not restored: live, then baseline, then another folder ends on cached data.
    m_live.EnableWindow(TRUE);
    m_cache.EnableWindow(TRUE);
    CString text;
    m_folder.GetLBText(sel, text);
    QVDataFolder* baseline = QVDataFolderManager::Instance()->GetBaselineDataFolder();
    // The match is on the display name, so the list has to show exactly the text that
    // GetDisplayName returns.
    if (baseline && text.str() == baseline->GetDisplayName()) {
        m_live.EnableWindow(FALSE);
        m_cache.EnableWindow(FALSE);
        SelectSource(false);
    }
}

void CDlgShellRunningOptions::OnClean() {
    MessageBox("Clean", "Running Options of Procedure Shell", MB_OK);
}

void CDlgShellRunningOptions::OnOkButton() {
    // For the baseline this gives false, since OnFolderChanged has cleared the live button as well
    // as disabling it.
    const bool live = IsDlgButtonChecked(IDC_LIVE) != 0;
    QVDataFolder* folder = m_folder.GetCurrentFolder("Please select a DataFolder!");
    // With no folder the dialog stays open and nothing is saved.
    if (!folder)
        return;
    CString minutes;
    GetDlgItemText(IDC_MINUTES, minutes);
    ShellRunSet set;
    set.dataFolder = folder->GetPath();
    set.live = live;
    set.distanceSecond = RunOptionsSettings::SecondsFor(minutes.str());
    // A failed save also keeps the dialog open, so the choices are still there for another try.
    if (!ShellRunSettings::Save(set)) {
        MessageBox("The running options could not be saved.", "Running Options of Procedure Shell",
                   MB_OK | MB_ICONERROR);
        return;
    }
    EndDialog(IDOK);
}

void CDlgShellRunningOptions::OnCancelButton() {
    // Nothing needs undoing, as the settings are written only in OnOkButton.
    EndDialog(IDCANCEL);
}

} // namespace scriptbench
