// "Select Procedures" with check boxes, behind the Run Procedure dialog's Add
// More: the library as a tree of catalogs, offering the procedures and
// procedure groups that the current kind of target can run.
#pragma once

#include "scriptbench/CCatTreeCtrl.h"

#include "mfc/CDialog.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace scriptbench {

class CDlgFindProcedure;
struct CatalogNode;
class CatalogDoc;

class CProcedureMultiSelectDlg : public CDialog {
public:
    static constexpr UINT kIdd = 4182;
    enum : UINT { IDC_TREE = 1025, IDC_FIND = 693 };

    // accepted: the target kinds offered; chosen: locations that count as
    // chosen whatever the tree shows.
    CProcedureMultiSelectDlg(CWnd* parent, std::set<int> accepted, std::vector<QVPESLocation> chosen);
    ~CProcedureMultiSelectDlg() override;

    // The checked procedures and the pre-chosen ones, by catalog.
    const std::map<QVPESCatalogName, std::vector<QVPESLocation>>& GetResult() const { return m_result; }
    // The same, one list (catalog by catalog, each location once).
    std::vector<QVPESLocation> Chosen() const;
    CCatTreeCtrl& Tree() { return m_tree; }
    CDlgFindProcedure* FindDialog() const { return m_find; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    CString GetDialogClassName() const override { return "CProcedureMultiSelectDlg"; }

protected:
    void BuildLayout() override;
    afx_msg void OnFind();

private:
    CCatTreeCtrl m_tree;
    CButton m_findButton, m_ok, m_cancel;
    CDlgFindProcedure* m_find = nullptr;
    std::map<QVPESCatalogName, std::vector<QVPESLocation>> m_result;
    bool m_checking = false;
    std::unique_ptr<CatalogDoc> m_doc;

    DECLARE_MESSAGE_MAP()
};

} // namespace scriptbench
