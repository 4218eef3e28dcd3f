#include "docpanel/CDocBlocksDlg.h"

#include "docpanel/DocpanelTexts.h"

#include "mfc/CWinApp.h"

CDocBlocksDlg::CDocBlocksDlg(const std::string& title, CWnd* parent)
    : CDialog(IDD, parent), m_title(title.c_str()) {
    for (int& c : m_checks)
        c = 1;
}

void CDocBlocksDlg::BuildLayout() {
    SetWindowText("Network Documentation");
    const int width = 420, line = 26;
    m_titleLabel.Create("Title:", WS_CHILD | WS_VISIBLE, RECT{20, 20, 80, 20 + line}, this);
    m_titleEdit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
                       RECT{80, 18, width - 20, 18 + line}, this, IDC_TITLE);
    int top = 20 + line + 14;
    for (int i = 0; i < kBlockCount; ++i, top += line)
        m_boxes[i].Create(docpanel::BlockCaption(docpanel::kAllBlocks[i]),
                          WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, RECT{30, top, width - 20, top + line - 2},
                          this, IDC_FIRST_BLOCK + i);
    top += 14;
    m_ok.Create("OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, RECT{width - 200, top, width - 110, top + 28},
                this, IDOK);
    m_cancel.Create("Cancel", WS_CHILD | WS_VISIBLE, RECT{width - 100, top, width - 20, top + 28}, this,
                    IDCANCEL);
    SetDialogSize(width, top + 28 + 16);
}

void CDocBlocksDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_TITLE, m_title);
    for (int i = 0; i < kBlockCount; ++i)
        DDX_Check(pDX, IDC_FIRST_BLOCK + i, m_checks[i]);
}

void CDocBlocksDlg::OnOK() {
    if (!UpdateData(TRUE))
        return;
    m_blocks.clear();
    for (int i = 0; i < kBlockCount; ++i)
        if (m_checks[i] == 1)
            m_blocks.push_back(docpanel::kAllBlocks[i]);
    if (m_blocks.empty()) {
        AfxMessageBox(docpanel::kNothingChosen, MB_OK | MB_ICONINFORMATION);
        return;
    }
    EndDialog(IDOK);
}
