// The workspace notice's buttons: each closes the notice first, so what it
// starts is never stacked on it.
#include "session/CDlgWorkspaceNullTip.h"

#include "mfc/CWinApp.h"
#include "outside/benchpanel/BenchpanelCenter.h"
#include "win32/Messages.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

namespace session {

// Offers the user a new or an existing workspace when this notice opens. The message map routes
// the two action buttons to their handlers, while Cancel carries IDCANCEL and has no entry here.
// New calls the workspace centre directly. Open hands a command to the main window instead.
BEGIN_MESSAGE_MAP(CDlgWorkspaceNullTip, CDialog)
ON_BN_CLICKED(IDC_NEW, &CDlgWorkspaceNullTip::OnNewWorkspace)
ON_BN_CLICKED(IDC_OPEN, &CDlgWorkspaceNullTip::OnOpenWorkspace)
END_MESSAGE_MAP()

void CDlgWorkspaceNullTip::BuildLayout() {
    SetWindowText("Quorvane Ke Mapdesk");
    // The children get an empty rectangle because the Qt layouts below place and size them.
    const RECT none{0, 0, 0, 0};
    m_headline.Create(kHeadline, WS_CHILD | WS_VISIBLE, none, this);
    m_text.Create(kExplanation, WS_CHILD | WS_VISIBLE, none, this, IDC_TEXT);
    m_btnNew.Create("New Workspace", WS_CHILD | WS_VISIBLE, none, this, IDC_NEW);
    m_btnOpen.Create("Open Workspace", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, none, this, IDC_OPEN);
    m_btnCancel.Create("Cancel", WS_CHILD | WS_VISIBLE, none, this, IDCANCEL);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnNew.GetWidget());
    buttons->addWidget(m_btnOpen.GetWidget());
    buttons->addWidget(m_btnCancel.GetWidget());
    auto* outer = new QVBoxLayout(GetWidget());
    outer->addWidget(m_headline.GetWidget());
    outer->addWidget(m_text.GetWidget());
    outer->addLayout(buttons);
    // The window takes the size its contents need, and the user cannot resize it.
    outer->setSizeConstraint(QLayout::SetFixedSize);
}

void CDlgWorkspaceNullTip::OnNewWorkspace() {
    EndDialog(IDOK);
    BenchpanelCenter::Instance()->NewWorkspace({}, 1, "", 0, 0);
}

void CDlgWorkspaceNullTip::OnOpenWorkspace() {
    // New and Open both end with IDOK, so the dialog's result does not tell which was pressed.
    EndDialog(IDOK);
    if (CWnd* main = AfxGetMainWnd())
        ::PostMessage(main->m_hWnd, WM_COMMAND, ID_OPEN_WORKSPACE, 0);
}

} // namespace session
