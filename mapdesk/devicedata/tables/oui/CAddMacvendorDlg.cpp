// The OUI entry dialog: checks what the engineer typed and stores it.
#include "devicedata/CMacVendorView.h"

#include "OuiRules.h"
#include "devicedata/OuiIds.h"

#include "corelib/QVEnvironment.h"
#include "corelib/QVLastError.h"

#include "mfc/CWinApp.h"

#include <QLineEdit>

namespace devicedata {

using namespace devicedata::oui;

IMPLEMENT_DYNAMIC(CAddMacvendorDlg, CDialog)

CAddMacvendorDlg::CAddMacvendorDlg(CWnd* parent) : CDialog(kDialogId, parent) {}

// Switches the dialog from adding to modifying. Call it before DoModal, because OnInitDialog fills
// the fields from the record and locks the prefix by this flag.
void CAddMacvendorDlg::SetRecord(const SMacVendor& rec) {
    m_record = rec;
    m_modify = true;
}

void CAddMacvendorDlg::BuildLayout() {
    SetWindowText(kTitle);
    SetDialogSize(360, 120);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    m_prefixLabel.Create("MAC Prefix:", child, RECT{10, 14, 90, 34}, this);
    m_prefix.Create(child | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, RECT{96, 10, 350, 34}, this,
                    kPrefixEditId);
    m_vendorLabel.Create("Vendor:", child, RECT{10, 48, 90, 68}, this);
    m_vendor.Create(child | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, RECT{96, 44, 350, 68}, this,
                    kVendorEditId);
    m_ok.Create("OK", child | WS_TABSTOP | BS_DEFPUSHBUTTON, RECT{180, 84, 260, 110}, this, IDOK);
    m_cancel.Create("Cancel", child | WS_TABSTOP, RECT{270, 84, 350, 110}, this, IDCANCEL);
    SetDefID(IDOK);
}

BOOL CAddMacvendorDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The prefix of an existing entry cannot be edited; the prompt text is needed only where one
    // has to be typed.
    if (m_modify) {
        m_prefix.EnableWindow(FALSE);
    } else if (auto* edit = qobject_cast<QLineEdit*>(m_prefix.GetWidget())) {
        edit->setPlaceholderText(kPrefixPrompt);
    }
    m_prefix.SetWindowText(m_record.macPrefix.c_str());
    m_vendor.SetWindowText(m_record.vendor.c_str());
    return TRUE;
}

int CAddMacvendorDlg::Message(const std::string& text, bool boxTitle) {
    if (boxTitle)
        return MessageBox(text.c_str(), kBoxTitle, MB_OK | MB_ICONINFORMATION);
    return AfxMessageBox(text.c_str(), MB_OK);
}

// Each refused input returns without EndDialog, so the dialog stays open with the typed text for
// another try.
void CAddMacvendorDlg::OnOK() {
    if (QVEnvironment::Instance()->IsOffline()) {
        Message("Failed to continue this operation because the mapdesk is currently in offline mode.", true);
        return;
    }
    const std::string prefix = m_prefix.GetWindowText().GetString();
    const std::string vendor = m_vendor.GetWindowText().GetString();
    // When modifying, the prefix field is locked and the stored prefix is used, so only a new
    // entry needs this check.
    if (!m_modify && !IsHexPrefix(prefix)) {
        Message(kBadPrefix);
        return;
    }
    // A vendor of 254 characters passes and one of 255 is refused.
    if (vendor.size() >= 255) {
        Message(kVendorTooLong);
        return;
    }
    if (vendor.empty()) {
        Message(kVendorEmpty);
        return;
    }
    if (!m_modify) {
        SMacVendor rec;
        rec.macPrefix = prefix;
        rec.vendor = vendor;
        // Marks the entry as kept by hand, which makes SelectServiceUpdates pass over it.
        rec.manual = 1;
        // The lookup after a failed add only picks the message: a prefix already in the table is
        // named as the cause, anything else shows the store's error.
        if (!KOMPlus::Instance()->AddOui(rec)) {
            SMacVendor known;
            Message(KOMPlus::Instance()->FindOui(prefix, known)
                        ? std::string(kPrefixKnown)
                        : std::string(kStoreFailed) + "\n" + QVLastError::Instance()->GetLastErrorText());
            return;
        }
        m_record = rec;
        EndDialog(IDOK);
        return;
    }
    // An unchanged vendor closes as a cancel, so nothing is stored and an automatically updated
    // entry does not become a manual one. Case counts: "Acme" to "acme" is a change.
    if (vendor == m_record.vendor) {
        EndDialog(IDCANCEL);
        return;
    }
    // Starting from the old record keeps its id and prefix. m_record takes the new values only
    // after the store has accepted them, and the view reads them once DoModal returns.
    SMacVendor rec = m_record;
    rec.vendor = vendor;
    rec.manual = 1;
    if (!KOMPlus::Instance()->ModifyOui(rec)) {
        Message(kModifyFailed);
        return;
    }
    m_record = rec;
    EndDialog(IDOK);
}

} // namespace devicedata
