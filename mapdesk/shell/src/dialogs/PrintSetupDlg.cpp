/*
 * Lets the user pick the default paper size for print jobs and keeps it in the application
 * profile. LoadStoredPaper carries the stored size into CPrintJob, OnInitDialog preselects
 * CPrintJob's current size, and OnOK writes a new choice to both.
 */
#include "shell/PrintSetupDlg.h"

#include "mfc/CPrintJob.h"
#include "mfc/CWinApp.h"

#include <QGridLayout>
#include <QWidget>

CPrintSetupDlg::CPrintSetupDlg(CWnd* parent) : CDialog(0, parent) {}

// Without a stored entry the size is A4; without an application object nothing is changed.
void CPrintSetupDlg::LoadStoredPaper() {
    if (CWinApp* app = AfxGetApp())
        CPrintJob::SetDefaultPaper(app->GetProfileString(kSection, kPaperEntry, "A4").GetString());
}

void CPrintSetupDlg::BuildLayout() {
    SetWindowText("Print Setup");
    const RECT none{0, 0, 0, 0};
    m_paperLabel.Create("Paper size:", WS_CHILD | WS_VISIBLE, none, this);
    m_paper.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, none, this, IDC_PAPER);
    m_ok.Create("OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, none, this, IDOK);
    m_cancel.Create("Cancel", WS_CHILD | WS_VISIBLE, none, this, IDCANCEL);
    auto* grid = new QGridLayout(GetWidget());
    grid->addWidget(m_paperLabel.GetWidget(), 0, 0);
    grid->addWidget(m_paper.GetWidget(), 0, 1, 1, 2);
    grid->addWidget(m_ok.GetWidget(), 1, 1);
    grid->addWidget(m_cancel.GetWidget(), 1, 2);
}

BOOL CPrintSetupDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (const std::string& paper : CPrintJob::PaperNames())
        m_paper.AddString(paper.c_str());
    // If the current size is not in the list, the search gives -1 and the box starts with no
    // selection.
    m_paper.SetCurSel(m_paper.FindStringExact(-1, CPrintJob::GetDefaultPaper().c_str()));
    return TRUE;
}

void CPrintSetupDlg::OnOK() {
    const int sel = m_paper.GetCurSel();
    // With no selection, OK closes the dialog and leaves the paper as it was.
    if (sel >= 0) {
        CString paper;
        m_paper.GetLBText(sel, paper);
        CPrintJob::SetDefaultPaper(paper.GetString());
        // Stores the size read back from CPrintJob, so the profile holds what is in effect there.
        if (CWinApp* app = AfxGetApp())
            app->WriteProfileString(kSection, kPaperEntry, CPrintJob::GetDefaultPaper().c_str());
    }
    CDialog::OnOK();
}
