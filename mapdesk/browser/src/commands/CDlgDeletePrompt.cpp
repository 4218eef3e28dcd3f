// The delete question of the group commands. The texts are the caller's;
// the check box is read only on Yes and only when it was shown, so No,
// Escape, the close box and a user without the right never remove devices.
#include "browser/CDlgDeletePrompt.h"

#include "browser/BrowserRights.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QStyle>
#include <QWidget>

#include <algorithm>

BEGIN_MESSAGE_MAP(CDlgDeletePrompt, CDialog)
ON_BN_CLICKED(IDYES, &CDlgDeletePrompt::OnYes)
ON_BN_CLICKED(IDNO, &CDlgDeletePrompt::OnNo)
END_MESSAGE_MAP()

CDlgDeletePrompt::CDlgDeletePrompt(const std::string& prompt, const std::string& checkText)
    : CDialog(IDD, nullptr), m_prompt(prompt.c_str()), m_checkText(checkText.c_str()) {}

void CDlgDeletePrompt::BuildLayout() {
    SetWindowText("Warning");
    // The layout of 237 by 81 dialog units, widened to the texts in the
    // desktop's font so that neither the question nor the check box is cut.
    const QFontMetrics metrics(QApplication::font());
    const int textWidth =
        std::max(metrics.horizontalAdvance(QString::fromUtf8(m_prompt.GetString())) + 24, 276);
    const int checkWidth =
        std::max(metrics.horizontalAdvance(QString::fromUtf8(m_checkText.GetString())) + 32, 313);
    const int width = std::max(72 + textWidth, 30 + checkWidth) + 20;
    const int line = metrics.height() + 6;
    auto* icon = new QLabel(GetWidget());
    icon->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    icon->setGeometry(30, 20, 32, 32);
    m_text.Create(m_prompt, WS_CHILD | WS_VISIBLE, RECT{72, 20, 72 + textWidth, 20 + 2 * line}, this,
                  IDC_PROMPT);
    const int checkTop = 20 + 2 * line + 4;
    m_check.Create(m_checkText, WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX,
                   RECT{30, checkTop, 30 + checkWidth, checkTop + line}, this, IDC_REMOVE_DEVICES);
    const int buttonsTop = checkTop + line + 18;
    const int mid = width / 2;
    SetDialogSize(width, buttonsTop + 26 + 14);
    m_yes.Create("Yes", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON,
                 RECT{mid - 90, buttonsTop, mid - 10, buttonsTop + 26}, this, IDYES);
    m_no.Create("No", WS_CHILD | WS_VISIBLE, RECT{mid + 10, buttonsTop, mid + 90, buttonsTop + 26}, this,
                IDNO);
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
