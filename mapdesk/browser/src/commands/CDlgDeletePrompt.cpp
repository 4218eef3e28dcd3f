// The delete question of the group commands. The texts are the caller's;
// the check box is read only on Yes and only when it was shown, so No,
// Escape, the close box and a user without the right never remove devices.
#include "browser/CDlgDeletePrompt.h"

#include "browser/BrowserRights.h"

#include <QApplication>
#include <QLabel>
#include <QStyle>
#include <QWidget>

BEGIN_MESSAGE_MAP(CDlgDeletePrompt, CDialog)
ON_BN_CLICKED(IDYES, &CDlgDeletePrompt::OnYes)
ON_BN_CLICKED(IDNO, &CDlgDeletePrompt::OnNo)
END_MESSAGE_MAP()

CDlgDeletePrompt::CDlgDeletePrompt(const std::string& prompt, const std::string& checkText)
    : CDialog(IDD, nullptr), m_prompt(prompt.c_str()), m_checkText(checkText.c_str()) {}

void CDlgDeletePrompt::BuildLayout() {
    SetWindowText("Warning");
    // 237 by 81 dialog units of an 8-point dialog font.
    SetDialogSize(356, 132);
    auto* icon = new QLabel(GetWidget());
    icon->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    icon->setGeometry(30, 20, 32, 32);
    m_text.Create(m_prompt, WS_CHILD | WS_VISIBLE, RECT{70, 24, 346, 44}, this, IDC_PROMPT);
    m_check.Create(m_checkText, WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, RECT{39, 60, 352, 78}, this,
                   IDC_REMOVE_DEVICES);
    m_yes.Create("Yes", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, RECT{86, 96, 161, 119}, this, IDYES);
    m_no.Create("No", WS_CHILD | WS_VISIBLE, RECT{186, 96, 261, 119}, this, IDNO);
}

void CDlgDeletePrompt::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_PROMPT, m_prompt);
    DDX_Text(pDX, IDC_REMOVE_DEVICES, m_checkText);
    DDX_Check(pDX, IDC_REMOVE_DEVICES, m_removeDevices);
}

BOOL CDlgDeletePrompt::OnInitDialog() {
    CDialog::OnInitDialog();
    m_checkShown = browser::IsLevelAllowed(browser::kLevelRemoveDevices);
    if (!m_checkShown)
        m_check.ShowWindow(SW_HIDE);
    return TRUE;
}

void CDlgDeletePrompt::OnYes() {
    UpdateData(TRUE);
    if (!m_checkShown)
        m_removeDevices = 0;
    EndDialog(IDYES);
}

void CDlgDeletePrompt::OnNo() {
    m_removeDevices = 0;
    EndDialog(IDNO);
}
