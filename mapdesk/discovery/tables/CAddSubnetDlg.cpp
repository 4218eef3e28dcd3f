// The subnet entry dialog: the address, the mask length and the description
// of one do-not-scan subnet, checked on OK.
#include "discovery/DiscoveryTexts.h"
#include "discovery/DoNotScanDlg.h"
#include "discovery/DoNotScanList.h"

#include "corelib/QVEnvironment.h"
#include "mfc/CWinApp.h"
#include "mfc/WindowText.h"
#include "netprims/IpAddress.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace discovery {
namespace {

// Bare line feeds shown as line breaks of the multi-line field.
std::string WithLineBreaks(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A carriage return is added just where none precedes the line feed, so "a\nb" becomes
        // "a\r\nb" while text that already has "\r\n" passes unchanged.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out += '\r';
        out += text[i];
    }
    return out;
}

} // namespace

CAddSubnetDlg::CAddSubnetDlg(CWnd* parent) : CDialog(IDD_ADD_SUBNET, parent) {}

// Must be called before the dialog opens: clearing m_new makes OnInitDialog fill the fields and
// OnOK skip the duplicate lookup.
void CAddSubnetDlg::SetEntry(const DoNotScanEntry& entry) {
    m_entry = entry;
    m_new = false;
}

void CAddSubnetDlg::BuildLayout() {
    SetWindowText(kAddSubnetCaption);
    const RECT none{0, 0, 0, 0};
    const DWORD child = WS_CHILD | WS_VISIBLE;
    auto* outer = new QVBoxLayout(GetWidget());
    auto* form = new QFormLayout;
    outer->addLayout(form);
    m_address.Create(child | WS_TABSTOP | ES_AUTOHSCROLL, none, this, IDC_SUBNET_ADDRESS);
    // Fifteen characters hold the longest dotted IPv4 address, such as 255.255.255.255.
    m_address.SetLimitText(15);
    m_addressLabel.Create("IP Address:", child, none, this);
    form->addRow(m_addressLabel.GetWidget(), m_address.GetWidget());
    m_mask.Create(child | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL, none, this, IDC_SUBNET_MASK);
    m_mask.SetLimitText(2);
    m_maskLabel.Create("Mask Length (e.g. 24,32):", child, none, this);
    form->addRow(m_maskLabel.GetWidget(), m_mask.GetWidget());
    m_description.Create(child | WS_TABSTOP | WS_BORDER | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL, none,
                         this, IDC_SUBNET_DESCRIPTION);
    m_descriptionLabel.Create("Description:", child, none, this);
    form->addRow(m_descriptionLabel.GetWidget(), m_description.GetWidget());
    m_btnOk.Create("OK", child | WS_TABSTOP | BS_DEFPUSHBUTTON, none, this, IDOK);
    m_btnCancel.Create("Cancel", child | WS_TABSTOP, none, this, IDCANCEL);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnOk.GetWidget());
    buttons->addWidget(m_btnCancel.GetWidget());
    outer->addLayout(buttons);
    // The size hint is taken once all rows and buttons are in the layout, so the window is never
    // smaller than its content needs.
    const QSize hint = GetWidget()->sizeHint();
    SetDialogSize(std::max(380, hint.width()), hint.height());
}

BOOL CAddSubnetDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!m_new) {
        const size_t slash = m_entry.subnet.find('/');
        if (slash != std::string::npos) {
            m_address.SetWindowText(IpAddress(m_entry.subnet.substr(0, slash)).textForm().c_str());
            m_mask.SetWindowText(m_entry.subnet.substr(slash + 1).c_str());
        }
        m_description.SetWindowText(WithLineBreaks(m_entry.description).c_str());
    }
    GotoDlgCtrl(&m_address);
    // FALSE tells the dialog that the focus was already set by the line above.
    return FALSE;
}

BOOL CAddSubnetDlg::PreTranslateMessage(MSG* msg) {
    // A typed double quote is swallowed in every field of the dialog.
    if (msg->message == WM_CHAR && msg->wParam == '"')
        return TRUE;
    // Enter never closes the dialog: the description takes it as a line
    // break, the other fields ignore it.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && msg->hwnd != m_description.GetSafeHwnd())
        return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

void CAddSubnetDlg::OnOK() {
    if (QVEnvironment::Instance()->IsOffline()) {
        MessageBox(kOffline, kProductTitle, MB_OK | MB_ICONINFORMATION);
        return;
    }
    donotscan::SubnetInput input{WindowText(m_address), WindowText(m_mask), WindowText(m_description)};
    if (input.address.empty())
        input.address = "0.0.0.0";
    bool exists = false;
    if (m_new) {
        std::map<std::string, DoNotScanEntry> stored;
        KOMPlus::Instance()->GetDoNotScanMap(stored);
        exists =
            stored.count(input.address + "/" + std::to_string(donotscan::MaskLengthOf(input.maskLength))) > 0;
    }
    const std::string problem = donotscan::CheckSubnetInput(input, m_new, exists);
    if (!problem.empty()) {
        MessageBox(problem.c_str(), kAddSubnetCaption, MB_OK | MB_ICONWARNING);
        // The problem text decides where the focus goes: to the address, to the mask, or for any
        // other problem to the description. The dialog stays open with the input kept.
        GotoDlgCtrl(problem == kZeroAddress ? &m_address
                                            : (problem == kBadMaskLength ? &m_mask : &m_description));
        return;
    }
    // The accepted values are left in members for the code that opened the dialog; nothing is
    // written to the store here.
    m_addressText = input.address;
    m_maskLength = donotscan::MaskLengthOf(input.maskLength);
    m_descriptionText = input.description;
    EndDialog(IDOK);
}

} // namespace discovery
