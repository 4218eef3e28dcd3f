// The workspace page's controls, its name check and what leaving it does.
#include "session/wizard/CCreateWorkspaceDlg.h"

#include "session/wizard/WorkspaceCreation.h"

#include "benchbase/Baseline.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

namespace session {

// Shows the name and description of a workspace and, when the wizard leaves the page, creates that
// workspace or saves the open one's description. m_new picks the mode: OnInitDialog fills the
// controls to match, and Apply either updates the description or runs ValidateName and then
// WorkspaceCreation::Create. Text travels between controls and members through UpdateData, and
// m_workspace remembers the workspace the page stands for.
BEGIN_MESSAGE_MAP(CCreateWorkspaceDlg, CDialog)
END_MESSAGE_MAP()

CCreateWorkspaceDlg::CCreateWorkspaceDlg(CWnd* pParent, int newWorkspace)
    : CDialog(IDD, pParent), m_description(kDefaultDescription), m_new(newWorkspace) {}

void CCreateWorkspaceDlg::BuildLayout() {
    SetWindowText("Workspace");
    const RECT none{0, 0, 0, 0};
    m_lblName.Create("Workspace Name:", WS_CHILD | WS_VISIBLE, none, this);
    m_editName.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, none, this, IDC_NAME);
    m_lblDescription.Create("Description:", WS_CHILD | WS_VISIBLE, none, this);
    m_editDescription.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN, none, this,
                             IDC_DESCRIPTION);
    m_lblSteps.Create("You can create the local workspace by following these 2 steps:", WS_CHILD | WS_VISIBLE,
                      none, this);
    static const std::pair<UINT, const char*> steps[] = {
        {IDC_STEP1, "Step 1: Define Access Credentials and Proxies"},
        {IDC_STEP2, "Step 2: Discover Live Network and Build L3&&L2 Topology"},
        {IDC_STEP3, "Step 3: Add More Devices by Importing Configuration Files"},
        {IDC_STEP4, "Step 4: Tune Live Access"},
        {IDC_STEP5, "Step 5: Benchmark Network and Build L3 && L2 Topology"},
        {IDC_STEP6, "Step 6: Create L3/L2 Topology Maps"},
    };
    for (int i = 0; i < 6; ++i) {
        // "&&" is how a label writes an ampersand.
        CString text = steps[i].second;
        text.Replace("&&", "&");
        // Only the first two lines are visible, matching the "2 steps" in the label above them.
        m_step[i].Create(text, WS_CHILD | (i < 2 ? WS_VISIBLE : 0), none, this, steps[i].first);
    }

    auto* grid = new QGridLayout;
    grid->addWidget(m_lblName.GetWidget(), 0, 0);
    grid->addWidget(m_editName.GetWidget(), 0, 1);
    grid->addWidget(m_lblDescription.GetWidget(), 1, 0, Qt::AlignTop);
    grid->addWidget(m_editDescription.GetWidget(), 1, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
    auto* outer = new QVBoxLayout(GetWidget());
    outer->addLayout(grid, 1);
    outer->addSpacing(8);
    outer->addWidget(m_lblSteps.GetWidget());
    for (CStatic& step : m_step)
        outer->addWidget(step.GetWidget());
    // Created hidden; the layout would otherwise show them with the page.
    for (int i = 2; i < 6; ++i)
        m_step[i].ShowWindow(SW_HIDE);
    // Three halves of 340 by 200, which gives 510 by 300.
    SetDialogSize(340 * 3 / 2, 200 * 3 / 2);
}

// Runs in both directions: UpdateData(TRUE) reads the controls, UpdateData(FALSE) fills them. When
// reading, a name over 64 or a description over 128 characters makes UpdateData return FALSE,
// which ValidateName and Apply treat as a refusal. Each length check has to follow the transfer of
// its own field, since MFC puts the focus on the control exchanged last.
void CCreateWorkspaceDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_NAME, m_name);
    DDV_MaxChars(pDX, m_name, WorkspaceCreation::kMaxName);
    DDX_Text(pDX, IDC_DESCRIPTION, m_description);
    DDV_MaxChars(pDX, m_description, WorkspaceCreation::kMaxDescription);
}

BOOL CCreateWorkspaceDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (CStatic& step : m_step)
        if (QWidget* w = step.GetWidget()) {
            QFont bold = w->font();
            bold.setWeight(QFont::Bold);
            w->setFont(bold);
        }
    // Limits typing to the same lengths that DoDataExchange checks.
    m_editName.SetLimitText(WorkspaceCreation::kMaxName);
    m_editDescription.SetLimitText(WorkspaceCreation::kMaxDescription);
    m_workspace = QVRootImpl::Instance()->GetCurrentBaseline();
    // In new mode the name stays empty and the description keeps the default from the constructor.
    // The same happens in edit mode when no workspace is open, and the name then remains editable.
    if (!m_new && m_workspace) {
        m_name = m_workspace->GetName().c_str();
        m_editName.EnableWindow(FALSE);
        m_description = m_workspace->GetDescription().c_str();
    }
    // The members changed after the base class had done its own transfer, so they must be sent to
    // the controls again.
    UpdateData(FALSE);
    return TRUE;
}

void CCreateWorkspaceDlg::FocusName(bool selectAll) {
    m_editName.SetFocus();
    if (selectAll)
        m_editName.SetSel(0, -1);
}

// Reads the controls, checks the name and, on a fault, shows the matching message and puts the
// focus back on the name. An existing name is a fault only in new mode, because in edit mode the
// open workspace itself bears it.
bool CCreateWorkspaceDlg::ValidateName() {
    if (!UpdateData(TRUE))
        return false;
    std::string name = m_name.str();
    const auto fault = WorkspaceCreation::CheckName(name, m_new != 0);
    // Keeps the trimmed name for Apply, which passes m_name on to Create: "  Lab 1 " is created as
    // "Lab 1". The edit control still shows what was typed.
    m_name = name.c_str();
    switch (fault) {
    case WorkspaceCreation::NameFault::Empty:
        MessageBox(kNameEmpty, kCaption, MB_OK | MB_ICONINFORMATION);
        FocusName(false);
        return false;
    case WorkspaceCreation::NameFault::BadCharacter:
        MessageBox(kNameRule, kCaption, MB_OK);
        // Selects the whole name so that typing replaces it; an empty name has nothing to select.
        FocusName(true);
        return false;
    case WorkspaceCreation::NameFault::Exists:
        MessageBox(kNameExists, kCaption, MB_OK | MB_ICONINFORMATION);
        FocusName(true);
        return false;
    case WorkspaceCreation::NameFault::None:
        break;
    }
    return true;
}

bool CCreateWorkspaceDlg::Apply() {
    if (!UpdateData(TRUE))
        return false;
    if (!m_new) {
        // UpdateDescription writes to whichever workspace is open, so the pointers are compared
        // first; if another one was opened meanwhile, nothing is written. A refused save only
        // brings a warning, and the wizard may still move on.
        if (m_workspace && m_workspace == QVRootImpl::Instance()->GetCurrentBaseline() &&
            !WorkspaceCreation::UpdateDescription(m_description.str()))
            MessageBox("The description could not be saved in the workspace.", kCaption,
                       MB_OK | MB_ICONWARNING);
        return true;
    }
    if (!ValidateName())
        return false;
    // After CloseFailed the old workspace is still open, so m_workspace is left as it is.
    switch (WorkspaceCreation::Create(m_name.str(), m_description.str())) {
    case WorkspaceCreation::Outcome::CloseFailed:
        MessageBox(kCloseFailed, kCaption, MB_OK | MB_ICONWARNING);
        return false;
    case WorkspaceCreation::Outcome::BuildFailed:
        // The old workspace has been closed and no new one exists, so the pointer must not be
        // kept.
        m_workspace = nullptr;
        MessageBox(kBuildFailed, kCaption, MB_OK | MB_ICONWARNING);
        return false;
    case WorkspaceCreation::Outcome::Created:
        break;
    }
    m_workspace = QVRootImpl::Instance()->GetCurrentBaseline();
    return true;
}

} // namespace session
