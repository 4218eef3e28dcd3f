// "Select Procedures" with one choice, behind the flow-chart editor and the
// Define Node dialog's "...": the library as a tree of catalogs (groups only
// when asked), the preset procedure selected on opening, and a Find box.
#pragma once

#include "scriptbench/CCatTreeCtrl.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"
#include "taskcore/QVPESLocation.h"

#include <string>

namespace scriptbench {

class CDlgFindProcedure;

class CProcedureSelectDlg : public CDialog {
public:
    static constexpr UINT kIdd = 4188;
    enum : UINT { IDC_TREE = 1025, IDC_FIND = 693 };
    // withGroups: procedure groups are listed too.
    CProcedureSelectDlg(CWnd* parent, bool withGroups);
    ~CProcedureSelectDlg() override;

    // The procedure to select when the dialog opens (none by default).
    void SetPreset(const QVPESLocation& location) { m_preset = location; }
    // After OK: the chosen procedure.
    const QVPESLocation& GetChosen() const { return m_chosen; }
    const std::string& GetChosenName() const { return m_chosenName; }

    CCatTreeCtrl& Tree() { return m_tree; }
    CDlgFindProcedure* FindDialog() const { return m_find; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    CString GetDialogClassName() const override { return "CProcedureSelectDlg"; }

protected:
    void BuildLayout() override;
    afx_msg void OnFind();

private:
    bool m_withGroups;
    QVPESLocation m_preset, m_chosen;
    std::string m_chosenName;
    CCatTreeCtrl m_tree;
    CButton m_findButton, m_ok, m_cancel;
    CDlgFindProcedure* m_find = nullptr;

    DECLARE_MESSAGE_MAP()
};

} // namespace scriptbench
