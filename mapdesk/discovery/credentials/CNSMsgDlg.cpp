// The missing-credentials reminder: its text, the switch-off box and the
// Add and Continue buttons.
#include "discovery/CredentialReminder.h"

#include "discovery/AccessSettingsLists.h"
#include "discovery/DiscoveryTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace discovery {

BEGIN_MESSAGE_MAP(CNSMsgDlg, CDialog)
ON_BN_CLICKED(CNSMsgDlg::IDC_DONT_REMIND, &CNSMsgDlg::OnDontRemind)
END_MESSAGE_MAP()

CNSMsgDlg::CNSMsgDlg(CWnd* parent) : CDialog(IDD, parent) {}

void CNSMsgDlg::BuildLayout() {
    SetWindowText(kCaption);
    const RECT none{0, 0, 0, 0};
    const DWORD child = WS_CHILD | WS_VISIBLE;
    auto* outer = new QVBoxLayout(GetWidget());
    m_text.Create(kReminder, child, none, this, IDC_REMINDER_TEXT);
    // The text breaks its lines itself.
    if (auto* label = qobject_cast<QLabel*>(m_text.GetWidget()))
        label->setWordWrap(false);
    outer->addWidget(m_text.GetWidget());
    m_dontRemind.Create(kDontRemind, child | WS_TABSTOP | BS_AUTOCHECKBOX, none, this, IDC_DONT_REMIND);
    outer->addWidget(m_dontRemind.GetWidget());
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_btnAdd.Create("Add", child | WS_TABSTOP | BS_DEFPUSHBUTTON, none, this, IDOK);
    m_btnContinue.Create("Continue", child | WS_TABSTOP, none, this, IDCANCEL);
    buttons->addWidget(m_btnAdd.GetWidget());
    buttons->addWidget(m_btnContinue.GetWidget());
    outer->addLayout(buttons);
}

void CNSMsgDlg::OnDontRemind() {
    // Each click stores the box's new state: ticked switches the reminder off.
    AccessSettingsLists::SetReminder(m_dontRemind.GetCheck() != 1);
}

} // namespace discovery
