// The one-line prompt: caption, label, the entry and its check.
#include "scriptbench/CDlgInputText.h"

#include <QLineEdit>
#include <QString>

namespace scriptbench {

// Asks for one line of text and keeps it only if the optional check accepts it. BuildLayout makes
// the controls, OnInitDialog puts in the starting text, and OnOK runs the check before closing.
// m_text holds the initial text until an entry is accepted, so a refused entry never reaches it.
CDlgInputText::CDlgInputText(CWnd* parent, std::string caption, std::string label, std::string initial,
                             std::string cue, Check check)
    : CDialog(0, parent), m_caption(std::move(caption)), m_label(std::move(label)),
      m_text(std::move(initial)), m_cue(std::move(cue)), m_check(std::move(check)) {}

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
    // The cue is set on the Qt widget itself; if that is no QLineEdit, the dialog simply goes
    // without it.
    if (auto* edit = qobject_cast<QLineEdit*>(m_edit.GetWidget()))
        edit->setPlaceholderText(QString::fromStdString(m_cue));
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
            // Leaving without EndDialog keeps the prompt open for another try; an empty message
            // makes the refusal silent.
            return;
        }
    }
    m_text = entered;
    EndDialog(IDOK);
}

} // namespace scriptbench
