// The two texts of a drawn path.
#include "mapcommands/CPathTextsDlg.h"

namespace mapcommands {

// Lets the user edit two single-line texts, each held to kMaxText. The constructor takes the
// starting texts, OnInitDialog puts them into the edit fields, and OnOK reads them back into the
// same members, so after a cancel these still hold the starting texts.
IMPLEMENT_DYNAMIC(CPathTextsDlg, CDialog)

CPathTextsDlg::CPathTextsDlg(std::string first, std::string second, CWnd* pParent)
    : CDialog(IDD_PATH_TEXTS, pParent), m_first(std::move(first)), m_second(std::move(second)) {}

void CPathTextsDlg::BuildLayout() {
    SetWindowText("Path Texts");
    SetDialogSize(380, 150);
    m_firstLabel.Create("Caption:", WS_CHILD | WS_VISIBLE, RECT{8, 14, 90, 32}, this, IDC_FIRST_LABEL);
    m_firstEdit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, RECT{94, 10, 372, 34},
                       this, IDC_FIRST_TEXT);
    m_secondLabel.Create("Comment:", WS_CHILD | WS_VISIBLE, RECT{8, 52, 90, 70}, this, IDC_SECOND_LABEL);
    m_secondEdit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL,
                        RECT{94, 48, 372, 72}, this, IDC_SECOND_TEXT);
    m_ok.Create("OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, RECT{212, 112, 288, 138}, this,
                IDOK);
    m_cancel.Create("Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{296, 112, 372, 138}, this, IDCANCEL);
    // Makes Enter press OK from either edit field.
    SetDefID(IDOK);
}

BOOL CPathTextsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // This limits typing only; text set by the program may be longer, which is why OnOK cuts the
    // result again.
    m_firstEdit.SetLimitText(kMaxText);
    m_secondEdit.SetLimitText(kMaxText);
    m_firstEdit.SetWindowText(m_first.c_str());
    m_secondEdit.SetWindowText(m_second.c_str());
    return TRUE;
}

void CPathTextsDlg::OnOK() {
    auto line = [](CEdit& edit) {
        CString text;
        edit.GetWindowText(text);
        std::string s = text.str();
        // Each break or tab becomes one blank, so the length stays the same: a carriage return and
        // line feed pair leaves two blanks.
        for (char& c : s)
            if (c == '\n' || c == '\r' || c == '\t')
                c = ' ';
        return s.substr(0, kMaxText);
    };
    m_first = line(m_firstEdit);
    m_second = line(m_secondEdit);
    // Closes the dialog, so the members are stored before it.
    CDialog::OnOK();
}

} // namespace mapcommands
