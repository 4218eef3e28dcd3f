// The Open Workspace dialog of a local session: the local workspaces by name
// and description, the open one marked; OK opens the chosen one.
#pragma once

#include "shell/OpenWorkspaceList.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <string>

class CDlgOpenWorkspace : public CDialog {
public:
    enum { IDD = 4186 };
    enum : UINT { IDC_WORKSPACES = 4187 };
    static constexpr const char* kTitle = "Open Workspace";
    static constexpr const char* kNoneChosen = "Please choose the workspace to open.";

    CDlgOpenWorkspace(CWnd* parent, shell::OpenWorkspaceList list);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // Selects the workspace of that name; false when the list lacks it.
    bool Choose(const std::string& name);
    const shell::OpenWorkspaceList& List() const { return m_list; }
    // The row chosen with OK, or -1.
    int Chosen() const { return m_chosen; }

protected:
    void BuildLayout() override;
    afx_msg void OnDoubleClick(NMHDR* pNotify, LRESULT* pResult);

private:
    shell::OpenWorkspaceList m_list;
    int m_chosen = -1;
    CStatic m_label;
    CListCtrl m_report;
    CButton m_ok;
    CButton m_cancel;
    DECLARE_MESSAGE_MAP()
};
