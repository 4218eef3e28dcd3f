// The wizard's workspace page: the name and description of a new local
// workspace, and its creation; or, in edit mode, the open workspace's name
// (fixed) and description (which it saves).
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <string>

class CBaseline;

namespace session {

class CCreateWorkspaceDlg : public CDialog {
public:
    enum { IDD = 4124 };
    enum : UINT {
        IDC_NAME = 206,
        IDC_DESCRIPTION = 665,
        IDC_STEP1 = 6521,
        IDC_STEP2 = 6522,
        IDC_STEP3 = 6523,
        IDC_STEP4 = 6524,
        IDC_STEP5 = 6525,
        IDC_STEP6 = 6778,
    };
    static constexpr const char* kDefaultDescription = "This is a local workspace for network design.";
    static constexpr const char* kCaption = "Quorvane Ke Mapdesk";
    static constexpr const char* kNameEmpty = "Please enter the workspace name.";
    static constexpr const char* kNameRule = "The workspace name can only include:\n numbers, letters, "
                                             "spaces, dot, underline and subtraction sign.";
    static constexpr const char* kNameExists =
        "The workspace of the same name already exists. Please enter a different name.";
    static constexpr const char* kCloseFailed = "The system failed to close the workspace!";
    static constexpr const char* kBuildFailed = "The system failed to build the workspace!";

    // newWorkspace: 1 creates a workspace, 0 shows and edits the open one.
    CCreateWorkspaceDlg(CWnd* pParent, int newWorkspace);

    // True when the engineer may leave the page (the workspace was created,
    // or the open one's description saved).
    bool Apply();
    bool ValidateName();
    bool IsNewWorkspace() const { return m_new != 0; }

    BOOL OnInitDialog() override;
    // The wizard's buttons drive the page: Enter and Escape do nothing here.
    void OnOK() override {}
    void OnCancel() override {}

protected:
    void BuildLayout() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void FocusName(bool selectAll);
    CString m_name, m_description;
    int m_new;
    CBaseline* m_workspace = nullptr;
    CStatic m_lblName, m_lblDescription, m_lblSteps, m_step[6];
    CEdit m_editName, m_editDescription;
    DECLARE_MESSAGE_MAP()
};

} // namespace session
