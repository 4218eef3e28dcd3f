// "Select Procedures" with check boxes, behind the Run Procedure dialog's Add
// More: the library as a tree of catalogs, offering the procedures and
// procedure groups that the current kind of target can run.
#pragma once

#include "scriptbench/CCatTreeCtrl.h"

#include "mfc/CDialog.h"

#include <map>
#include <set>
#include <vector>

namespace scriptbench {

class CProcedureMultiSelectDlg : public CDialog {
public:
    static constexpr UINT kIdd = 4182;
    enum : UINT { IDC_TREE = 1025 };

    // accepted: the target kinds offered; chosen: locations that count as
    // chosen whatever the tree shows.
    CProcedureMultiSelectDlg(CWnd* parent, std::set<int> accepted, std::vector<QVPESLocation> chosen);

    // The checked procedures and the pre-chosen ones, by catalog.
    const std::map<QVPESCatalogName, std::vector<QVPESLocation>>& GetResult() const { return m_result; }
    // The same, one list (catalog by catalog, each location once).
    std::vector<QVPESLocation> Chosen() const;
    CCatTreeCtrl& Tree() { return m_tree; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    CString GetDialogClassName() const override { return "CProcedureMultiSelectDlg"; }

protected:
    void BuildLayout() override;

private:
    CCatTreeCtrl m_tree;
    CButton m_ok, m_cancel;
    std::map<QVPESCatalogName, std::vector<QVPESLocation>> m_result;
    bool m_checking = false;
};

} // namespace scriptbench
