// A small modal prompt for one line of text with a check of what was typed:
// the studio asks result names and archive paths through it. A refused entry
// shows its message and keeps the dialog open.
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <functional>
#include <string>

namespace scriptbench {

class CDlgInputText : public CDialog {
public:
    enum : UINT { IDC_LABEL = 1001, IDC_TEXT = 1002 };
    // Returns the message for a refused text ("" with refused true: refuse silently).
    using Check = std::function<std::string(const std::string& text, bool& refused)>;

    // `cue` is shown in the entry while it is empty; the entry takes any
    // length, so a text too long reaches the check.
    CDlgInputText(CWnd* parent, std::string caption, std::string label, std::string initial, std::string cue,
                  Check check);
    const std::string& GetText() const { return m_text; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    CString GetDialogClassName() const override { return "CDlgInputText"; }

protected:
    void BuildLayout() override;

private:
    std::string m_caption, m_label, m_text, m_cue;
    Check m_check;
    CStatic m_lbl;
    CEdit m_edit;
    CButton m_ok, m_cancel;
};

} // namespace scriptbench
