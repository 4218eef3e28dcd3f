// The route propagation settings dialog and the remembered choices behind it.
#include "mapcommands/CCalDestIPDlg.h"

#include "benchbase/PropagationStore.h"
#include "corelib/CConf.h"
#include "corelib/StrFormat.h"
#include "dataport/QVDataFolderManager.h"
#include "netprims/DataFolder.h"
#include "netprims/IpAddress.h"

#include "mfc/CWinApp.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace mapcommands {

namespace {

std::string TextOf(const CWnd& control) {
    CString text;
    control.GetWindowText(text);
    return text.GetString();
}

// Whether the open workspace already keeps a propagation of the name.
bool SavedNameTaken(const std::string& name) {
    // The first call fills in the folder and reports whether there is one, so the store is opened
    // only on a folder that was set. Without an open workspace the answer is false and no name
    // counts as taken.
    std::filesystem::path folder;
    return PropagationStore::ForCurrentWorkspace(folder) && PropagationStore(folder).GetByName(name, true);
}

} // namespace

// ---- the remembered choices -----------------------------------------------------------

PropagationSettings PropagationSettings::Load(const CConf& conf) {
    PropagationSettings s;
    s.ip = conf.GetStringValue(kSection, "Ip", s.ip).substr(0, 15);
    s.mask = conf.GetStringValue(kSection, "Mask", s.mask).substr(0, 2);
    s.firstFolder = conf.GetStringValue(kSection, "FirstDF", "").substr(0, 259);
    s.firstColour = conf.GetIntValue(kSection, "FirstColor", -1);
    s.useSecond = conf.GetBoolValue(kSection, "UseSecond", false);
    s.secondFolder = conf.GetStringValue(kSection, "SecondDF", "");
    s.secondColour = conf.GetIntValue(kSection, "SecondColor", -1);
    s.clearOld = conf.GetBoolValue(kSection, "ClearFlag", false);
    s.details = conf.GetBoolValue(kSection, "DetailFlag", false);
    return s;
}

// Without withChoices only the two flags at the end are written, and the stored address, mask,
// folders and colours stay as they were. The result is true only if every attempted write
// succeeded.
bool PropagationSettings::Save(CConf& conf, bool withChoices) const {
    bool ok = true;
    if (withChoices) {
        // SetValue stands to the left of && on purpose: it runs even after an earlier failure, so
        // one bad write does not stop the rest. Swapping the operands would skip the remaining
        // values.
        ok = conf.SetValue(kSection, "Ip", ip) && ok;
        ok = conf.SetValue(kSection, "Mask", mask) && ok;
        ok = conf.SetValue(kSection, "FirstDF", firstFolder) && ok;
        ok = conf.SetValue(kSection, "FirstColor", firstColour) && ok;
        ok = conf.SetValue(kSection, "UseSecond", useSecond) && ok;
        // With the second folder off, its earlier path and colour stay in the file and are there
        // again when the choice is turned back on.
        if (useSecond) {
            ok = conf.SetValue(kSection, "SecondDF", secondFolder) && ok;
            ok = conf.SetValue(kSection, "SecondColor", secondColour) && ok;
        }
    }
    ok = conf.SetValue(kSection, "ClearFlag", clearOld) && ok;
    ok = conf.SetValue(kSection, "DetailFlag", details) && ok;
    return ok;
}

void SplitPropagationDestination(const std::string& text, std::string& address, std::string& mask) {
    const size_t slash = text.rfind('/');
    address = slash == std::string::npos ? text : text.substr(0, slash);
    mask = slash == std::string::npos ? std::string() : text.substr(slash + 1);
}

bool IsAcceptedMaskLength(const std::string& text) {
    // A whole number from 0 to 32; empty reads as 0 (the classful mask).
    const std::string mask = StlHelper::trim(text);
    // The limit of two characters, all of them digits, also keeps std::stoi below from throwing on
    // text or overflow. "-1" and "/8" fail on their first character and "100" on its length.
    if (mask.size() > 2 || !std::all_of(mask.begin(), mask.end(), [](unsigned char c) { return std::isdigit(c); }))
        return false;
    // The empty test has to come first, because std::stoi throws on an empty string. "32" and "07"
    // pass, "33" does not.
    return mask.empty() || std::stoi(mask) <= 32;
}

// ---- the dialog -------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CCalDestIPDlg, CDialog)

BEGIN_MESSAGE_MAP(CCalDestIPDlg, CDialog)
ON_BN_CLICKED(CCalDestIPDlg::IDC_USE_SECOND, &CCalDestIPDlg::OnUseSecond)
ON_BN_CLICKED(CCalDestIPDlg::IDC_SAVE, &CCalDestIPDlg::OnSave)
END_MESSAGE_MAP()

CCalDestIPDlg::CCalDestIPDlg(CWnd* pParent) : CDialog(IDD_CAL_DEST_IP, pParent) {}

// Creates the controls in code, and they have to exist before OnInitDialog fills them. The order
// of creation is also the tab order, so a new control belongs at the place where the user should
// reach it.
void CCalDestIPDlg::BuildLayout() {
    SetWindowText("Route Propagation Analysis");
    SetDialogSize(470, 330);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    m_addressLabel.Create("Destination:", child, RECT{10, 14, 100, 32}, this);
    m_address.Create(child | WS_TABSTOP | WS_BORDER, RECT{105, 10, 260, 32}, this, IDC_DESTINATION);
    m_maskLabel.Create("Mask length:", child, RECT{275, 14, 365, 32}, this);
    m_maskEdit.Create(child | WS_TABSTOP | WS_BORDER, RECT{370, 10, 420, 32}, this, IDC_MASK);
    m_firstLabel.Create("DataFolder:", child, RECT{10, 48, 150, 66}, this);
    m_firstList.Create(child | WS_TABSTOP | CBS_DROPDOWNLIST, RECT{155, 44, 380, 66}, this, IDC_FIRST_FOLDER);
    m_firstPicker.Create("", child | WS_TABSTOP, RECT{390, 44, 460, 66}, this, IDC_FIRST_COLOUR);
    m_useSecondBox.Create("Second DataFolder:", child | WS_TABSTOP | BS_AUTOCHECKBOX, RECT{10, 80, 150, 100},
                          this, IDC_USE_SECOND);
    m_secondList.Create(child | WS_TABSTOP | CBS_DROPDOWNLIST, RECT{155, 78, 380, 100}, this,
                        IDC_SECOND_FOLDER);
    m_secondPicker.Create("", child | WS_TABSTOP, RECT{390, 78, 460, 100}, this, IDC_SECOND_COLOUR);
    m_secondSimulationBox.Create("Via Simulation", child | WS_TABSTOP | BS_AUTOCHECKBOX,
                                 RECT{155, 104, 320, 124}, this, IDC_SECOND_SIMULATION);
    m_clearBox.Create("Clear old propagations in D-graph", child | WS_TABSTOP | BS_AUTOCHECKBOX,
                      RECT{10, 140, 460, 160}, this, IDC_CLEAR_OLD);
    m_detailsBox.Create("Display devices that cannot be mapped \ndue to lack of routing to the destination.",
                        child | WS_TABSTOP | BS_AUTOCHECKBOX, RECT{10, 166, 460, 204}, this, IDC_DETAILS);
    m_saveBox.Create("Save propagation as:", child | WS_TABSTOP | BS_AUTOCHECKBOX, RECT{10, 216, 160, 236},
                     this, IDC_SAVE);
    m_nameEdit.Create(child | WS_TABSTOP | WS_BORDER, RECT{165, 214, 460, 236}, this, IDC_NAME);
    m_ok.Create("OK", child | WS_TABSTOP | BS_DEFPUSHBUTTON, RECT{300, 292, 375, 318}, this, IDOK);
    m_cancel.Create("Cancel", child | WS_TABSTOP, RECT{385, 292, 460, 318}, this, IDCANCEL);
    SetDefID(IDOK);
}

// Selects the entry whose folder has the given path and tells whether one was found. Without a
// match, or with an empty path, the current selection stays.
bool CCalDestIPDlg::SelectFolder(CComboBoxDataFolder& list, const std::string& path) {
    // Both sides are normalised as text, without touching the disk, so "D:/data/../data/x" matches
    // "D:/data/x".
    const std::filesystem::path wanted = std::filesystem::path(path).lexically_normal();
    for (int i = 0; i < list.GetCount() && !path.empty(); ++i) {
        // The item data is an index into Folders(). Going through it, and not through the row
        // number, keeps the match right even if the list shows its rows in another order.
        const QVDataFolder* folder = list.Folders()[list.GetItemData(i)];
        if (std::filesystem::path(folder->GetPath()).lexically_normal() == wanted) {
            list.SetCurSel(i);
            return true;
        }
    }
    return false;
}

void CCalDestIPDlg::EnableSecond(bool enable) {
    m_secondList.EnableWindow(enable);
    m_secondSimulationBox.EnableWindow(enable);
    m_secondPicker.EnableWindow(enable);
}

BOOL CCalDestIPDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_nameEdit.LimitText(kMaxName);
    QVDataFolderManager* folders = QVDataFolderManager::Instance();
    // A path set before the dialog opened wins; the baseline folder is only the fallback. If there
    // is no baseline either, the path stays empty.
    if (m_firstPath.IsEmpty())
        if (const QVDataFolder* baseline = folders->GetBaselineDataFolder())
            m_firstPath = baseline->GetPath().c_str();
    // The baseline and the configuration folder are one folder here; it is
    // listed once, as the baseline.
    m_firstList.InitDataFolder(m_firstPath.GetString(), true, false, true);
    // The second list falls back to the live folder, so the two lists start on different defaults.
    if (m_secondPath.IsEmpty())
        if (const QVDataFolder* live = folders->GetLiveDataFolder())
            m_secondPath = live->GetPath().c_str();
    m_secondList.InitDataFolder(m_secondPath.GetString(), true, false, true);
    // The second folder's controls start disabled; below, remembered settings can enable them
    // again, and so can a click on the box.
    EnableSecond(false);
    m_firstPicker.SetColor(kFirstColour);
    m_secondPicker.SetColor(kSecondColour);

    CConf conf(PropagationSettings::kFile);
    const PropagationSettings saved = PropagationSettings::Load(conf);
    // A destination handed in by the caller takes the place of the remembered address, mask,
    // folders and colours. Which way was taken is kept in m_fromSettings, and OnOK passes it to
    // Save, so a run on a given destination does not overwrite the remembered choices.
    if (!m_destination.IsEmpty()) {
        std::string address, mask;
        SplitPropagationDestination(m_destination.GetString(), address, mask);
        m_address.SetWindowText(address.c_str());
        m_mask = mask.c_str();
        m_maskEdit.SetWindowText(m_mask);
        m_fromSettings = false;
    } else {
        m_destination = saved.ip.c_str();
        m_address.SetWindowText(m_destination);
        m_mask = saved.mask.c_str();
        m_maskEdit.SetWindowText(m_mask);
        // The order matters: the folder must still be known, then be found in the list, and only
        // then is the colour considered. If a step fails, the default colour set above remains. A
        // remembered folder with a colour of -1 is still selected, because the selection happens
        // before the colour test.
        if (!saved.firstFolder.empty() && folders->GetDataFolderByPath(saved.firstFolder) &&
            SelectFolder(m_firstList, saved.firstFolder) && saved.firstColour != -1)
            m_firstPicker.SetColor(static_cast<COLORREF>(saved.firstColour));
        m_useSecond = saved.useSecond;
        if (m_useSecond) {
            EnableSecond(true);
            // Same chain as for the first folder. If the remembered folder is gone, the second
            // list keeps the selection made by InitDataFolder.
            if (!saved.secondFolder.empty() && folders->GetDataFolderByPath(saved.secondFolder) &&
                SelectFolder(m_secondList, saved.secondFolder) && saved.secondColour != -1)
                m_secondPicker.SetColor(static_cast<COLORREF>(saved.secondColour));
        }
        m_fromSettings = true;
    }
    // These two flags are taken from the settings in both branches, matching Save, which writes
    // them whatever withChoices says.
    m_clearOld = saved.clearOld;
    m_details = saved.details;
    m_useSecondBox.SetCheck(m_useSecond ? 1 : 0);
    m_clearBox.SetCheck(m_clearOld ? 1 : 0);
    m_detailsBox.SetCheck(m_details ? 1 : 0);
    m_saveBox.SetCheck(m_save ? 1 : 0);
    m_nameEdit.EnableWindow(m_save);
    return TRUE;
}

// The box is an automatic check box, so it has already changed state when the click arrives, and
// GetCheck gives the new one.
void CCalDestIPDlg::OnUseSecond() {
    EnableSecond(m_useSecondBox.GetCheck() == 1);
}

void CCalDestIPDlg::OnSave() {
    m_nameEdit.EnableWindow(m_saveBox.GetCheck() == 1);
}

// Checks the input step by step; a failed check returns with the dialog still open. The four flags
// read first go straight into the members, while the other values wait in locals until the last
// check has passed.
void CCalDestIPDlg::OnOK() {
    m_useSecond = m_useSecondBox.GetCheck() == 1;
    m_save = m_saveBox.GetCheck() == 1;
    m_clearOld = m_clearBox.GetCheck() == 1;
    m_details = m_detailsBox.GetCheck() == 1;
    const std::string address = StlHelper::trim(TextOf(m_address));
    if (!IpAddress::isValidIpAddress(address)) {
        AfxMessageBox(kInvalidAddressText, MB_OK);
        return;
    }
    const COLORREF firstColour = m_firstPicker.GetColor();
    const QVDataFolder* first = m_firstList.GetCurrentFolder(kSelectFolderText);
    // With no folder chosen the attempt ends here and the dialog stays open.
    if (!first)
        return;
    const std::string firstPath = first->GetPath();
    // The second path and colour start from the members' present values, so they carry through
    // unchanged when the second folder is not used.
    std::string secondPath = m_secondPath.GetString();
    COLORREF secondColour = m_secondColour;
    if (m_useSecond) {
        const QVDataFolder* second = m_secondList.GetCurrentFolder(kSelectFolderText);
        if (!second)
            return;
        secondPath = second->GetPath();
        // The same folder twice is refused only when the simulation flags agree too; one folder
        // with differing flags counts as two distinct sources.
        if (secondPath == firstPath && m_firstSimulation == m_secondSimulation) {
            AfxMessageBox(kSameFolderText, MB_OK);
            return;
        }
        secondColour = m_secondPicker.GetColor();
    }
    const std::string name = TextOf(m_nameEdit);
    // The name matters only when saving is ticked. The empty test comes before the lookup, so the
    // store is not searched for an empty name.
    if (m_save && name.empty()) {
        MessageBox(kNoNameText, "Warning Dialog", MB_OK);
        return;
    }
    if (m_save && SavedNameTaken(name)) {
        MessageBox(kSameNameText, " Warning Dialog", MB_OK);
        return;
    }
    const std::string mask = StlHelper::trim(TextOf(m_maskEdit));
    // The mask is checked last, and the focus moves to its field so that the user can correct it
    // at once. An empty mask is accepted and stored as empty.
    if (!IsAcceptedMaskLength(mask)) {
        MessageBox(kInvalidMaskText, "Quorvane Ke Mapdesk", MB_OK | MB_ICONINFORMATION);
        GotoDlgCtrl(&m_maskEdit);
        return;
    }
    // Every check passed: the dialog's values and the remembered choices.
    m_destination = address.c_str();
    m_firstColour = firstColour;
    m_firstPath = firstPath.c_str();
    m_secondPath = secondPath.c_str();
    m_secondColour = secondColour;
    m_name = name.c_str();
    m_mask = mask.c_str();
    PropagationSettings kept;
    kept.ip = address;
    kept.mask = mask;
    kept.firstFolder = firstPath;
    // The settings keep colours as plain integers. An RGB colour has a zero top byte, so the cast
    // stays non-negative and cannot be mistaken for the -1 that means no colour.
    kept.firstColour = static_cast<int>(firstColour);
    kept.useSecond = m_useSecond;
    kept.secondFolder = secondPath;
    kept.secondColour = static_cast<int>(secondColour);
    kept.clearOld = m_clearOld;
    kept.details = m_details;
    CConf conf(PropagationSettings::kFile);
    // After a run on a given destination, m_fromSettings is false and only the clear and detail
    // flags are saved.
    kept.Save(conf, m_fromSettings);
    // This is the only place where OnOK closes the dialog, so a result of IDOK tells the caller
    // that the checks passed and the members hold the new values.
    EndDialog(IDOK);
}

} // namespace mapcommands
