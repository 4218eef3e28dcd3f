// "Select Catalog": the library's catalogs only, as a tree; OK hands back the
// chosen catalog (the root stands for the library's top level).
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include "taskcore/QVPESName.h"

#include <optional>
#include <vector>

namespace scriptbench {

class CChooseCatDlg : public CDialog {
public:
    static constexpr UINT kIdd = 4180;
    enum : UINT { IDC_TREE = 1026 };

    explicit CChooseCatDlg(CWnd* parent = nullptr) : CDialog(kIdd, parent) {}
    // After OK: the chosen catalog, none when no item was selected.
    const std::optional<QVPESCatalogName>& GetChosen() const { return m_chosen; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    CString GetDialogClassName() const override { return "CChooseCatDlg"; }
    CTreeCtrl& Tree() { return m_tree; }

protected:
    void BuildLayout() override;

private:
    void Insert(HTREEITEM parent, const QVPESCatalogName& name, int depth);
    CTreeCtrl m_tree;
    CButton m_ok, m_cancel;
    std::vector<QVPESCatalogName> m_names; // item data indexes this
    std::optional<QVPESCatalogName> m_chosen;
};

} // namespace scriptbench
