// The run options dialog over RunOptionsSettings. The baseline data folder is
// never retrieved live, and only one of the two passes may retrieve live.
#include "scriptbench/CRunOptions.h"

#include "scriptbench/ScriptbenchIds.h"

#include <QAbstractButton>

namespace scriptbench {

// Edits the folder and the live or cache choice of two passes, the reuse time and the speed.
// OnInitDialog loads the settings, builds m_folders and fills both combos from it; the click
// handlers keep the radio groups consistent through CheckOne, and OnOK validates the controls,
// converts them back and saves. Combo rows carry indexes into m_folders, so that list must stay
// unchanged once the combos are filled. m_runTwice mirrors its check box and decides whether the
// controls of the second pass are enabled.
BEGIN_MESSAGE_MAP(CRunOptions, CDialog)
ON_CBN_SELCHANGE(IDC_FOLDER1, &CRunOptions::OnFolder1Changed)
ON_CBN_SELCHANGE(IDC_FOLDER2, &CRunOptions::OnFolder2Changed)
ON_BN_CLICKED(IDC_LIVE1, &CRunOptions::OnLive1)
ON_BN_CLICKED(IDC_LIVE2, &CRunOptions::OnLive2)
ON_BN_CLICKED(IDC_CACHE1, &CRunOptions::OnCache1)
ON_BN_CLICKED(IDC_CACHE2, &CRunOptions::OnCache2)
ON_BN_CLICKED(IDC_SLOW, &CRunOptions::OnSlow)
ON_BN_CLICKED(IDC_FAST, &CRunOptions::OnFast)
ON_BN_CLICKED(IDC_VERYFAST, &CRunOptions::OnVeryFast)
ON_BN_CLICKED(IDC_TWICE, &CRunOptions::OnRunTwice)
ON_BN_CLICKED(IDC_CLEAN, &CRunOptions::OnClean)
END_MESSAGE_MAP()

namespace {
// Radio groups by their own ids: the ids of a group are not a range here.
void Independent(CWnd& dlg, std::initializer_list<UINT> ids) {
    // Qt makes radio buttons with the same parent exclude one another, which would allow one
    // checked button among all seven here. Ids without a control, or whose widget is not a button,
    // are skipped.
    for (UINT id : ids)
        if (CWnd* w = dlg.GetDlgItem(static_cast<int>(id)))
            if (auto* b = qobject_cast<QAbstractButton*>(w->GetWidget()))
                b->setAutoExclusive(false);
}

// Clears the other buttons of the group explicitly, because Independent has turned Qt's own
// exclusion off.
void CheckOne(CWnd& dlg, std::initializer_list<UINT> group, UINT checked) {
    for (UINT id : group)
        dlg.CheckDlgButton(static_cast<int>(id), id == checked ? 1 : 0);
}
} // namespace

CRunOptions::CRunOptions(CWnd* parent) : CDialog(kIddRunOptions, parent) {}

void CRunOptions::BuildLayout() {
    SetWindowText("Options of Running Procedures");
    SetDialogSize(450, 360);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    m_labels[0].Create("Run procedures first time", child, RECT{10, 8, 440, 24}, this);
    m_labels[1].Create("DataFolder:", child, RECT{20, 32, 100, 50}, this);
    m_folder1.Create(child | CBS_DROPDOWNLIST, RECT{105, 28, 350, 50}, this, IDC_FOLDER1);
    m_clean.Create("Clean", child, RECT{360, 28, 430, 50}, this, IDC_CLEAN);
    m_live1.Create("Retrieve Live", child | BS_AUTORADIOBUTTON | WS_GROUP, RECT{20, 58, 160, 76}, this,
                   IDC_LIVE1);
    m_cache1.Create("Use Cache Data", child | BS_AUTORADIOBUTTON, RECT{170, 58, 320, 76}, this, IDC_CACHE1);
    m_twice.Create("Run procedure twice to compare", child | BS_AUTOCHECKBOX, RECT{10, 86, 440, 104}, this,
                   IDC_TWICE);
    m_labels[2].Create("Run procedures second time", child, RECT{10, 112, 440, 128}, this);
    m_labels[3].Create("DataFolder:", child, RECT{20, 136, 100, 154}, this);
    m_folder2.Create(child | CBS_DROPDOWNLIST, RECT{105, 132, 350, 154}, this, IDC_FOLDER2);
    m_live2.Create("Retrieve Live", child | BS_AUTORADIOBUTTON | WS_GROUP, RECT{20, 162, 160, 180}, this,
                   IDC_LIVE2);
    m_cache2.Create("Use Cache Data", child | BS_AUTORADIOBUTTON, RECT{170, 162, 320, 180}, this, IDC_CACHE2);
    m_labels[4].Create("Do not retrieve live data again if the same data were just retrieved in ", child,
                       RECT{10, 194, 380, 212}, this);
    m_minutes.Create(child | ES_NUMBER, RECT{380, 190, 420, 212}, this, IDC_MINUTES);
    m_labels[5].Create("minutes.", child, RECT{380, 214, 440, 230}, this);
    m_labels[6].Create("Executing speed:", child, RECT{10, 240, 200, 258}, this);
    m_slow.Create("Slow(one by one)", child | BS_AUTORADIOBUTTON | WS_GROUP, RECT{20, 262, 160, 280}, this,
                  IDC_SLOW);
    m_fast.Create("Fast(8 threads)", child | BS_AUTORADIOBUTTON, RECT{165, 262, 295, 280}, this, IDC_FAST);
    m_veryFast.Create("Very Fast(16 threads)", child | BS_AUTORADIOBUTTON, RECT{300, 262, 445, 280}, this,
                      IDC_VERYFAST);
    m_ok.Create("OK", child | BS_DEFPUSHBUTTON, RECT{270, 320, 350, 346}, this, IDOK);
    m_cancel.Create("Cancel", child, RECT{360, 320, 440, 346}, this, IDCANCEL);
    SetDefID(IDOK);
}

void CRunOptions::FillFolders(CComboBox& combo, const std::string& current) {
    combo.ResetContent();
    // Stays -1 when no folder has the current path, which leaves the combo without a selection. If
    // two folders share the path, the later one is selected.
    int selected = -1;
    for (size_t i = 0; i < m_folders.size(); ++i) {
        const int index = combo.AddString(m_folders[i].name.c_str());
        // The row remembers its place in m_folders, so SelectedPath finds the right folder even if
        // rows and folders are ordered differently.
        combo.SetItemData(index, i);
        if (!current.empty() && m_folders[i].path == current)
            selected = index;
    }
    combo.SetCurSel(selected);
}

// An empty result means that nothing is selected or that the index is out of range; OnOK treats it
// as a missing choice.
std::string CRunOptions::SelectedPath(const CComboBox& combo) const {
    const int sel = combo.GetCurSel();
    if (sel < 0)
        return {};
    const size_t i = combo.GetItemData(sel);
    return i < m_folders.size() ? m_folders[i].path : std::string();
}

BOOL CRunOptions::OnInitDialog() {
    CDialog::OnInitDialog();
    // Three radio groups share the dialog: each is kept exclusive here.
    Independent(*this, {IDC_LIVE1, IDC_CACHE1, IDC_LIVE2, IDC_CACHE2, IDC_SLOW, IDC_FAST, IDC_VERYFAST});
    const RunOptions o = RunOptionsSettings::LoadForDialog();
    // Reduced to 0 or 1, because the value serves as a check state, as an enable flag and as the
    // toggle in OnRunTwice.
    m_runTwice = o.runTwice != 0 ? 1 : 0;
    m_folders.clear();
    if (const std::string live = RunOptionsSettings::LiveDataFolder(); !live.empty())
        m_folders.push_back({kLiveName, live});
    if (const std::string base = RunOptionsSettings::BaselineDataFolder(); !base.empty())
        m_folders.push_back({kBaselineName, base});
    for (const std::string& stored : {o.dataFolder1, o.dataFolder2}) {
        // A stored path that is neither the live nor the baseline folder gets a row under its own
        // path, so that the saved choice can still be selected. An empty path counts as known to
        // avoid a blank row, and a path stored for both passes is added once, since the second
        // round already sees the first one's row.
        bool known = stored.empty();
        for (const Folder& f : m_folders)
            known = known || f.path == stored;
        if (!known)
            m_folders.push_back({stored, stored});
    }
    FillFolders(m_folder1, o.dataFolder1);
    FillFolders(m_folder2, o.dataFolder2);
    SetDlgItemInt(IDC_MINUTES, static_cast<UINT>(RunOptionsSettings::MinutesFor(o.distanceSecond)));
    CheckOne(*this, {IDC_LIVE1, IDC_CACHE1}, o.useCache1 ? IDC_CACHE1 : IDC_LIVE1);
    CheckOne(*this, {IDC_LIVE2, IDC_CACHE2}, o.useCache2 ? IDC_CACHE2 : IDC_LIVE2);
    static const UINT speed[] = {IDC_SLOW, IDC_FAST, IDC_VERYFAST};
    // SpeedIndexFor returns 0 to 2, which keeps the index inside the array: a run order of 8 gives
    // 1 and so checks IDC_FAST.
    CheckOne(*this, {IDC_SLOW, IDC_FAST, IDC_VERYFAST}, speed[RunOptionsSettings::SpeedIndexFor(o.runOrder)]);
    CheckDlgButton(IDC_TWICE, m_runTwice);
    // Applied after the stored choices are checked, so that a baseline folder saved with live
    // retrieval is switched to cache.
    ApplyBaselineRule(m_folder1, IDC_LIVE1, IDC_CACHE1);
    ApplyBaselineRule(m_folder2, IDC_LIVE2, IDC_CACHE2);
    // Must follow the baseline rule, which can enable the radio buttons of the second pass again.
    if (!m_runTwice) {
        m_folder2.EnableWindow(FALSE);
        m_live2.EnableWindow(FALSE);
        m_cache2.EnableWindow(FALSE);
    }
    return TRUE;
}

void CRunOptions::ApplyBaselineRule(CComboBox& combo, UINT live, UINT cache) {
    const int sel = combo.GetCurSel();
    if (sel < 0)
        return;
    // Both buttons are enabled first, so that moving from the baseline folder to another one frees
    // them. The cache button stays checked then, until the user picks live.
    GetDlgItem(live)->EnableWindow(TRUE);
    GetDlgItem(cache)->EnableWindow(TRUE);
    CString text;
    combo.GetLBText(sel, text);
    // The rule goes by the name shown in the row, not by the folder's path.
    if (text.str() == kBaselineName) {
        GetDlgItem(live)->EnableWindow(FALSE);
        GetDlgItem(cache)->EnableWindow(FALSE);
        CheckOne(*this, {live, cache}, cache);
    }
}

void CRunOptions::OnFolder1Changed() {
    ApplyBaselineRule(m_folder1, IDC_LIVE1, IDC_CACHE1);
}

void CRunOptions::OnFolder2Changed() {
    ApplyBaselineRule(m_folder2, IDC_LIVE2, IDC_CACHE2);
}

// Choosing live for one pass moves the other to cache; OnLive2 does the same the other way round.
void CRunOptions::OnLive1() {
    CheckOne(*this, {IDC_LIVE1, IDC_CACHE1}, IDC_LIVE1);
    CheckOne(*this, {IDC_LIVE2, IDC_CACHE2}, IDC_CACHE2);
}

void CRunOptions::OnLive2() {
    CheckOne(*this, {IDC_LIVE2, IDC_CACHE2}, IDC_LIVE2);
    CheckOne(*this, {IDC_LIVE1, IDC_CACHE1}, IDC_CACHE1);
}

// The other pass needs no change, since both may use cached data.
void CRunOptions::OnCache1() {
    CheckOne(*this, {IDC_LIVE1, IDC_CACHE1}, IDC_CACHE1);
}

void CRunOptions::OnCache2() {
    CheckOne(*this, {IDC_LIVE2, IDC_CACHE2}, IDC_CACHE2);
}

void CRunOptions::OnSlow() {
    CheckOne(*this, {IDC_SLOW, IDC_FAST, IDC_VERYFAST}, IDC_SLOW);
}

void CRunOptions::OnFast() {
    CheckOne(*this, {IDC_SLOW, IDC_FAST, IDC_VERYFAST}, IDC_FAST);
}

void CRunOptions::OnVeryFast() {
    CheckOne(*this, {IDC_SLOW, IDC_FAST, IDC_VERYFAST}, IDC_VERYFAST);
}

void CRunOptions::OnRunTwice() {
    // The state is toggled here and written back to the box, so the two agree whether or not the
    // button has already changed itself.
    m_runTwice = m_runTwice ? 0 : 1;
    CheckDlgButton(IDC_TWICE, m_runTwice);
    m_folder2.EnableWindow(m_runTwice);
    m_live2.EnableWindow(m_runTwice);
    m_cache2.EnableWindow(m_runTwice);
    // The lines above enabled both radio buttons, so the rule has to run again to lock them if the
    // second folder is the baseline.
    if (m_runTwice)
        ApplyBaselineRule(m_folder2, IDC_LIVE2, IDC_CACHE2);
}

void CRunOptions::OnClean() {
    MessageBox("Clean", "Mapdesk", MB_OK);
}

void CRunOptions::OnOK() {
    const std::string first = SelectedPath(m_folder1);
    if (first.empty()) {
        MessageBox("Please select a DataFolder!", "Run Proceduer Option", MB_OK | MB_ICONWARNING);
        return;
    }
    const std::string second = SelectedPath(m_folder2);
    if (second.empty()) {
        MessageBox("Please select a DataFolder!", "Run Proceduer Option", MB_OK | MB_ICONWARNING);
        return;
    }
    // The paths are compared as text and only when a second pass will run; otherwise both combos
    // may hold the same folder.
    if (m_runTwice && first == second) {
        MessageBox("The two datafolders can not be same.", "Run Proceduer Option", MB_OK | MB_ICONERROR);
        return;
    }
    RunOptions o;
    // With neither faster button checked the index is 0, which gives a run order of 1; Fast gives
    // 8 and Very Fast 16.
    o.runOrder = RunOptionsSettings::RunOrderFor(IsDlgButtonChecked(IDC_VERYFAST) ? 2
                                                 : IsDlgButtonChecked(IDC_FAST)   ? 1
                                                                                  : 0);
    CString minutes;
    GetDlgItemText(IDC_MINUTES, minutes);
    // The field holds minutes and the setting seconds, so "5" is saved as 300.
    o.distanceSecond = RunOptionsSettings::SecondsFor(minutes.str());
    o.useCache1 = IsDlgButtonChecked(IDC_CACHE1) ? 1 : 0;
    o.useCache2 = IsDlgButtonChecked(IDC_CACHE2) ? 1 : 0;
    o.runTwice = m_runTwice;
    o.dataFolder1 = first;
    o.dataFolder2 = second;
    // A failed save leaves the dialog open with the choices intact, so the user can try again or
    // cancel.
    if (!RunOptionsSettings::Save(o)) {
        MessageBox("Failed to save the run options.", "Run Proceduer Option", MB_OK | MB_ICONERROR);
        return;
    }
    EndDialog(IDOK);
}

} // namespace scriptbench
