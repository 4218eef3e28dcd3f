// The catalog chooser shows catalogs only: no procedures are loaded.
#include "scriptbench/CChooseCatDlg.h"

#include "scriptbench/CatalogDoc.h"

namespace scriptbench {

// Lets the user pick one catalog from a tree filled from a CatalogDoc that the dialog loads for
// itself. OK puts the selected node into the caller's vector, which is held by reference. The node
// belongs to that document, so the caller must take what it needs while the dialog object still
// exists.
CChooseCatDlg::CChooseCatDlg(std::vector<CatalogNode*>& chosen, CWnd* parent)
    : CDialog(kIdd, parent), m_chosen(chosen) {}

CChooseCatDlg::~CChooseCatDlg() = default;

void CChooseCatDlg::BuildLayout() {
    SetWindowText("Select Catalog");
    SetDialogSize(360, 300);
    m_tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT,
                  RECT{10, 10, 350, 250}, this, IDC_TREE);
    m_ok.Create("OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, RECT{180, 262, 260, 288}, this, IDOK);
    m_cancel.Create("Cancel", WS_CHILD | WS_VISIBLE, RECT{270, 262, 350, 288}, this, IDCANCEL);
    SetDefID(IDOK);
}

BOOL CChooseCatDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_doc = std::make_unique<CatalogDoc>(QVGuid2(-1));
    m_doc->SetStatus(5);
    m_doc->Load();
    m_tree.InitImageList();
    // An empty result means no branch was inserted, so there is nothing to expand.
    if (HTREEITEM root = m_tree.InsertCatalogBranch(m_doc->GetRoot(), 1, 1, nullptr))
        m_tree.Expand(root, TVE_EXPAND);
    return TRUE;
}

void CChooseCatDlg::OnOK() {
    // Any earlier choice is dropped first. With no node selected the dialog still ends with IDOK
    // and leaves the vector empty, so callers must cope with that.
    m_chosen.clear();
    if (CatalogNode* node = m_tree.NodeOf(m_tree.GetSelectedItem()))
        m_chosen.push_back(node);
    EndDialog(IDOK);
}

} // namespace scriptbench
