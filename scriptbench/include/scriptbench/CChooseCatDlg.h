// "Select Catalog": the library's catalogs only, as a tree read afresh from
// the library; OK hands back the chosen catalog's node (the root stands for
// the library's top level). The nodes belong to the dialog's own document:
// the caller reads them before the dialog goes.
#pragma once

#include "scriptbench/CCatTreeCtrl.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <memory>
#include <vector>

namespace scriptbench {

struct CatalogNode;
class CatalogDoc;

class CChooseCatDlg : public CDialog {
public:
    static constexpr UINT kIdd = 4180;
    enum : UINT { IDC_TREE = 1026 };

    CChooseCatDlg(std::vector<CatalogNode*>& chosen, CWnd* parent = nullptr);
    ~CChooseCatDlg() override;

    BOOL OnInitDialog() override;
    // The chosen node, or nothing when no item is selected.
    void OnOK() override;
    CString GetDialogClassName() const override { return "CChooseCatDlg"; }
    CCatTreeCtrl& Tree() { return m_tree; }

protected:
    void BuildLayout() override;

private:
    std::vector<CatalogNode*>& m_chosen;
    std::unique_ptr<CatalogDoc> m_doc; // outlives the tree that points into it
    CCatTreeCtrl m_tree;
    CButton m_ok, m_cancel;
};

} // namespace scriptbench
