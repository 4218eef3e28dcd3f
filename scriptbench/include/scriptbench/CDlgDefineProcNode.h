// The Define Node dialog: the procedure a flow-chart node runs, chosen from
// the library, with that procedure's description and inputs shown; and the
// single-choice procedure selection it opens.
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"
#include "taskcore/QVPESLocation.h"

#include <vector>

namespace scriptbench {

class CProcedureSelectDlg : public CDialog {
public:
    enum : UINT { IDC_LIST = 1001 };
    CProcedureSelectDlg(CWnd* parent, bool withGroups);

    // The library's procedures (and groups, when asked), catalog by catalog.
    static std::vector<QVPESLocation> Listed(bool withGroups);
    const QVPESLocation& GetChosen() const { return m_chosen; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    CString GetDialogClassName() const override { return "CProcedureSelectDlg"; }

protected:
    void BuildLayout() override;

private:
    bool m_withGroups;
    std::vector<QVPESLocation> m_listed;
    QVPESLocation m_chosen;
    CListCtrl m_list;
    CButton m_ok, m_cancel;
};

class CDlgDefineProcNode : public CDialog {
public:
    enum : UINT {
        IDC_PROCEDURE = 1438,
        IDC_CHOOSE = 1317,
        IDC_DESCRIPTION = 1436,
        IDC_PARAMS = 6849,
        IDC_EXPRESSION = 1439
    };
    explicit CDlgDefineProcNode(CWnd* parent);

    const QVPESLocation& GetLocation() const { return m_location; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    CString GetDialogClassName() const override { return "CDlgDefineProcNode"; }

protected:
    void BuildLayout() override;
    afx_msg void OnChoose();

private:
    void ShowProcedure();

    QVPESLocation m_location;
    CStatic m_labels[4];
    CEdit m_procedure, m_description, m_expression;
    CButton m_choose, m_ok, m_cancel;
    CListCtrl m_params;

    DECLARE_MESSAGE_MAP()
};

} // namespace scriptbench
