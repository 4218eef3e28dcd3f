// The notice that an operation needs a workspace, with the ways to get one:
// create a new workspace or open one.
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

namespace session {

class CDlgWorkspaceNullTip : public CDialog {
public:
    enum { IDD = 3872 };
    enum : UINT { IDC_NEW = 373, IDC_OPEN = 1317, IDC_TEXT = 3873, ID_OPEN_WORKSPACE = 32918 };
    static constexpr const char* kHeadline = "Please open or create a workspace first. ";
    static constexpr const char* kExplanation =
        "    The workspace defines the underling network model that represents \npart or all of your "
        "network. "
        "You can build workspace by importing \nconfiguration files or live network discovery.";

    explicit CDlgWorkspaceNullTip(CWnd* pParent = nullptr) : CDialog(IDD, pParent) {}
    afx_msg void OnNewWorkspace();
    afx_msg void OnOpenWorkspace();

protected:
    void BuildLayout() override;

private:
    CStatic m_headline, m_text;
    CButton m_btnNew, m_btnOpen, m_btnCancel;
    DECLARE_MESSAGE_MAP()
};

} // namespace session
