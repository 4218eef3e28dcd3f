// The reminder of missing credentials that the workspace wizard shows before
// it leaves its credentials step: "Add" (OK) offers the first missing kind,
// "Continue" (Cancel) goes on; its check box switches the reminder off.
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

namespace discovery {

class CNSMsgDlg : public CDialog {
public:
    enum { IDD = 4288, IDC_DONT_REMIND = 268, IDC_REMINDER_TEXT = 4289 };
    static constexpr const char* kCaption = "Quorvane";
    static constexpr const char* kDontRemind = "Don't remind me next time.";

    explicit CNSMsgDlg(CWnd* parent);

    afx_msg void OnDontRemind();

protected:
    void BuildLayout() override;

private:
    CStatic m_text;
    CButton m_dontRemind, m_btnAdd, m_btnContinue;
    DECLARE_MESSAGE_MAP()
};

} // namespace discovery
