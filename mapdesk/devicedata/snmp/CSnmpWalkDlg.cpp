// The SNMP walk tool's window: five fields, the version pair and the walk's
// outcome on a status line. What it does lives in SnmpWalkJob.
#include "devicedata/CSnmpWalkDlg.h"

#include "mfc/AfxRes.h"
#include "mfc/CFileDialog.h"
#include "mfc/CWinApp.h"

#include <QLineEdit>

namespace devicedata {

using namespace snmpwalk;

IMPLEMENT_DYNAMIC(CSnmpWalkDlg, CDialog)

BEGIN_MESSAGE_MAP(CSnmpWalkDlg, CDialog)
ON_BN_CLICKED(kBrowseId, &CSnmpWalkDlg::OnBrowse)
ON_MESSAGE(kWalkDoneMessage, &CSnmpWalkDlg::OnWalkDone)
END_MESSAGE_MAP()

namespace {

constexpr int kLabelLeft = 12;
constexpr int kEditLeft = 170;
constexpr int kRight = 440;
constexpr int kRowHeight = 22;

} // namespace

CSnmpWalkDlg::CSnmpWalkDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

// Destroying m_run cancels a walk still under way.
CSnmpWalkDlg::~CSnmpWalkDlg() = default;

void CSnmpWalkDlg::BuildLayout() {
    SetWindowText(kTitle);
    SetDialogSize(452, 250);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    // Labels start 3 pixels below their row so the text lines up with the edit: for the row at 40
    // the label spans 43 to 62 and the edit 40 to 62.
    const auto label = [&](const char* text, int y, UINT id = 0xffff) {
        auto s = std::make_unique<CStatic>();
        s->Create(text, child, RECT{kLabelLeft, y + 3, kEditLeft - 6, y + kRowHeight}, this, id);
        m_controls.push_back(std::move(s));
    };
    const auto edit = [&](int id, int y, int right, DWORD style = 0) {
        auto e = std::make_unique<CEdit>();
        e->Create(child | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | style,
                  RECT{kEditLeft, y, right, y + kRowHeight}, this, static_cast<UINT>(id));
        m_controls.push_back(std::move(e));
    };
    const auto button = [&](const char* text, RECT r, int id, DWORD style) {
        auto b = std::make_unique<CButton>();
        b->Create(text, child | WS_TABSTOP | style, r, this, static_cast<UINT>(id));
        m_controls.push_back(std::move(b));
    };
    label("IP Address:", 12);
    edit(kAddressEditId, 12, kRight);
    label("SNMPWALK MIB:", 40);
    edit(kMibEditId, 40, kRight);
    label("SNMP Community String:", 68);
    edit(kCommunityEditId, 68, kRight, ES_PASSWORD);
    label("SNMP Version:", 96);
    // WS_GROUP on the first button only puts both versions in one group, so checking one clears
    // the other.
    button("SNMPv1", RECT{kEditLeft, 96, kEditLeft + 110, 96 + kRowHeight}, kVersion1Id,
           BS_AUTORADIOBUTTON | WS_GROUP);
    button("SNMPv2c", RECT{kEditLeft + 120, 96, kEditLeft + 230, 96 + kRowHeight}, kVersion2Id,
           BS_AUTORADIOBUTTON);
    label("Save as:", 124);
    // Ends at 406, which leaves a gap of 6 before the browse button at 412.
    edit(kOutputEditId, 124, kRight - 34);
    m_browse.Create("...", child | WS_TABSTOP, RECT{kRight - 28, 124, kRight, 124 + kRowHeight}, this,
                    kBrowseId);
    auto status = std::make_unique<CStatic>();
    status->Create("", child, RECT{kLabelLeft, 160, kRight, 178}, this, kStatusId);
    m_controls.push_back(std::move(status));
    button("OK", RECT{kRight - 170, 206, kRight - 90, 232}, IDOK, BS_DEFPUSHBUTTON);
    button("Cancel", RECT{kRight - 80, 206, kRight, 232}, IDCANCEL, 0);
    SetDefID(IDOK);
}

BOOL CSnmpWalkDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // A secret shows one '*' per character, whatever the style would draw.
    if (CWnd* community = GetDlgItem(kCommunityEditId))
        if (auto* line = qobject_cast<QLineEdit*>(community->GetWidget()))
            line->setStyleSheet("QLineEdit { lineedit-password-character: 42; }");
    const WalkForm form = DefaultForm();
    m_address = form.address.c_str();
    m_mib = form.mib.c_str();
    m_community = form.community.c_str();
    m_versionIndex = form.versionIndex;
    m_outputFile = form.outputFile.c_str();
    SetDlgItemText(kAddressEditId, m_address);
    SetDlgItemText(kMibEditId, m_mib);
    SetDlgItemText(kCommunityEditId, m_community);
    CheckDlgButton(kVersion1Id, m_versionIndex == 0 ? 1 : 0);
    CheckDlgButton(kVersion2Id, m_versionIndex == 1 ? 1 : 0);
    SetDlgItemText(kOutputEditId, m_outputFile);
    return TRUE;
}

// Reads the controls, not the members, so it returns what the user sees now. OnOK copies the
// result back into the members.
WalkForm CSnmpWalkDlg::ReadForm() const {
    CString text;
    WalkForm form;
    GetDlgItemText(kAddressEditId, text);
    form.address = text.GetString();
    GetDlgItemText(kMibEditId, text);
    form.mib = text.GetString();
    GetDlgItemText(kCommunityEditId, text);
    form.community = text.GetString();
    // With SNMPv2c unchecked the index is 0. MakeTarget adds 1 to get the version number.
    form.versionIndex = IsDlgButtonChecked(kVersion2Id) != 0 ? 1 : 0;
    GetDlgItemText(kOutputEditId, text);
    form.outputFile = text.GetString();
    return form;
}

// Starts a walk and leaves the dialog open; the base OnOK, which would close it, is not called.
// The result arrives later in OnWalkDone.
void CSnmpWalkDlg::OnOK() {
    if (m_run.IsRunning())
        return;
    const WalkForm form = ReadForm();
    m_address = form.address.c_str();
    m_mib = form.mib.c_str();
    m_community = form.community.c_str();
    m_versionIndex = form.versionIndex;
    m_outputFile = form.outputFile.c_str();
    // Only the address is checked before the walk. An empty file name is reported by
    // WriteWalkFile, after the walk has finished.
    const std::string problem = CheckForm(form);
    if (!problem.empty()) {
        AfxMessageBox(problem.c_str(), MB_OK | MB_ICONWARNING);
        return;
    }
    // Each walk starts from nothing: a file holds the answers of its own
    // walk only.
    m_results.clear();
    m_error.clear();
    // Keeps the form as it was at the start, so OnWalkDone writes to the file chosen for this
    // walk.
    m_walking = form;
    // The worker gets its own copy of the form and port and never reads the controls. The port is
    // fetched for each walk, so a changed setting applies to the next one.
    if (!m_run.Start(form, SettingsPort(), GetSafeHwnd(), kWalkDoneMessage))
        return;
    // Done only after a successful start, since OnWalkDone is what enables the fields again.
    EnableFields(false);
    SetStatus(kWalking);
}

// Runs on the dialog's thread, through the message the worker posts after storing its outcome and
// clearing its running flag. A new walk can therefore start as soon as the fields are back.
LRESULT CSnmpWalkDlg::OnWalkDone(WPARAM, LPARAM) {
    // Taking the outcome empties the slot, so a further message for the same walk finds null and
    // does nothing.
    std::unique_ptr<WalkOutcome> outcome = m_run.TakeOutcome();
    if (!outcome)
        return 0;
    // Comes before the error branches, so the user can correct the form and try again after a
    // failure too.
    EnableFields(true);
    // A failed walk writes no file. Results gathered before the error go away with the outcome,
    // and m_results stays empty from OnOK.
    if (!outcome->result.ok()) {
        m_error = outcome->result.error;
        SetStatus(kWalkFailed + m_error);
        AfxMessageBox((kWalkFailed + m_error).c_str(), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    // Stored before writing, so the results are still held if the file cannot be written.
    m_results = std::move(outcome->results);
    std::string error;
    if (!WriteWalkFile(m_walking.outputFile, m_results, error)) {
        m_error = std::string(kWriteFailed) + "\"" + m_walking.outputFile + "\": " + error + ".";
        SetStatus(m_error);
        AfxMessageBox(m_error.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    // Results are keyed by OID, so an OID answered twice counts once. One result reads "1 object
    // written to", twelve read "12 objects written to".
    SetStatus(std::to_string(m_results.size()) + (m_results.size() == 1 ? " object" : " objects") +
              " written to " + m_walking.outputFile + ".");
    return 0;
}

// Cancel only sets a flag and does not wait. The worker is detached and shares ownership of its
// state, so the dialog can close while the walk is still winding down.
void CSnmpWalkDlg::OnCancel() {
    m_run.Cancel();
    CDialog::OnCancel();
}

// FALSE makes this a save dialog, opened with the name now in the field. Cancelling it leaves the
// field unchanged.
void CSnmpWalkDlg::OnBrowse() {
    CString current;
    GetDlgItemText(kOutputEditId, current);
    CFileDialog dlg(FALSE, "txt", current, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, kBrowseFilter, this);
    if (dlg.DoModal() == IDOK)
        SetDlgItemText(kOutputEditId, dlg.GetPathName());
}

// The Cancel button is left out of the list, so a running walk can still be stopped. The cast
// gives the braced list a single element type.
void CSnmpWalkDlg::EnableFields(bool enable) {
    for (int id : {kAddressEditId, kMibEditId, kCommunityEditId, kVersion1Id, kVersion2Id, kOutputEditId,
                   kBrowseId, static_cast<int>(IDOK)})
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(enable);
}

void CSnmpWalkDlg::SetStatus(const std::string& text) {
    SetDlgItemText(kStatusId, text.c_str());
}

void ShowSnmpWalkDialog() {
    CSnmpWalkDlg dlg(nullptr);
    dlg.DoModal();
}

} // namespace devicedata
