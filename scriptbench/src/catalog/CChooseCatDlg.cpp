// The catalog chooser reads the library afresh each time it opens.
#include "scriptbench/CChooseCatDlg.h"

#include "taskcore/QVPESCatalog.h"

namespace scriptbench {

namespace {
constexpr int kMaxDepth = 16;
}

void CChooseCatDlg::BuildLayout() {
    SetWindowText("Select Catalog");
    SetDialogSize(360, 300);
    m_tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASLINES | TVS_LINESATROOT, RECT{10, 10, 350, 250},
                  this, IDC_TREE);
    m_ok.Create("OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, RECT{180, 262, 260, 288}, this, IDOK);
    m_cancel.Create("Cancel", WS_CHILD | WS_VISIBLE, RECT{270, 262, 350, 288}, this, IDCANCEL);
    SetDefID(IDOK);
}

BOOL CChooseCatDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_names.clear();
    Insert(TVI_ROOT, QVPESCatalogName(), 0);
    if (HTREEITEM root = m_tree.GetRootItem())
        m_tree.Expand(root, TVE_EXPAND);
    return TRUE;
}

void CChooseCatDlg::Insert(HTREEITEM parent, const QVPESCatalogName& name, int depth) {
    HTREEITEM item = m_tree.InsertItem(name.IsRoot() ? "Catalog" : name.GetLastName().c_str(), parent);
    m_tree.SetItemData(item, m_names.size());
    m_names.push_back(name);
    if (depth < kMaxDepth)
        for (const QVPESCatalogName& sub : QVPESCatalog(name).GetSubCatalogs())
            Insert(item, sub, depth + 1);
}

void CChooseCatDlg::OnOK() {
    m_chosen.reset();
    if (HTREEITEM item = m_tree.GetSelectedItem()) {
        const size_t index = m_tree.GetItemData(item);
        if (index < m_names.size())
            m_chosen = m_names[index];
    }
    EndDialog(IDOK);
}

} // namespace scriptbench
