// The one-line prompt: caption, label, the entry and its check.
#include "scriptbench/CDlgInputText.h"

namespace scriptbench {

CDlgInputText::CDlgInputText(CWnd* parent, std::string caption, std::string label, std::string initial,
                             int maxChars, Check check)
    : CDialog(0, parent), m_caption(std::move(caption)), m_label(std::move(label)),
      m_text(std::move(initial)), m_maxChars(maxChars), m_check(std::move(check)) {}

void CDlgInputText::BuildLayout() {
    SetWindowText(m_caption.c_str());
    SetDialogSize(360, 100);
    m_lbl.Create(m_label.c_str(), WS_CHILD | WS_VISIBLE, RECT{10, 12, 350, 30}, this, IDC_LABEL);
    m_edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, RECT{10, 34, 350, 56}, this, IDC_TEXT);
    m_ok.Create("OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, RECT{190, 66, 265, 92}, this, IDOK);
    m_cancel.Create("Cancel", WS_CHILD | WS_VISIBLE, RECT{275, 66, 350, 92}, this, IDCANCEL);
    SetDefID(IDOK);
}

BOOL CDlgInputText::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_maxChars > 0)
        m_edit.SetLimitText(static_cast<UINT>(m_maxChars));
    SetDlgItemText(IDC_TEXT, m_text.c_str());
    return TRUE;
}

void CDlgInputText::OnOK() {
    CString text;
    GetDlgItemText(IDC_TEXT, text);
    const std::string entered = text.str();
    if (m_check) {
        bool refused = false;
        const std::string message = m_check(entered, refused);
        if (refused) {
            if (!message.empty())
                MessageBox(message.c_str(), m_caption.c_str(), MB_OK);
            return;
        }
    }
    m_text = entered;
    EndDialog(IDOK);
}

} // namespace scriptbench
