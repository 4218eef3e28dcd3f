// "Select Maps": the tree of the workspace's groups and shared maps; OK
// keeps the maps the ticked items stand for.
#include "mapupdate/CDlgSelectMap.h"

#include "mapupdate/MapUpdateIds.h"

namespace mapupdate {

IMPLEMENT_DYNAMIC(CDlgSelectMap, CDialog)

CDlgSelectMap::CDlgSelectMap(CWnd* pParent) : CDialog(IDD, pParent) {}

void CDlgSelectMap::BuildLayout() {
    SetWindowText(picktext::kSelectMaps);
    SetDialogSize(275, 340);
    m_label.Create(picktext::kSelectSharedMaps, WS_CHILD | WS_VISIBLE, RECT{10, 8, 265, 24}, this);
    m_tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES |
                      TVS_LINESATROOT | TVS_CHECKBOXES,
                  RECT{10, 28, 265, 298}, this, kTree);
    m_ok.Create("OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, RECT{105, 306, 180, 330}, this,
                IDOK);
    m_cancel.Create("Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{190, 306, 265, 330}, this, IDCANCEL);
    SetDefID(IDOK);
}

// The order matters: InitData empties the whole tree and its path table, so calling it after
// FillSharedMaps would wipe the shared maps again.
BOOL CDlgSelectMap::OnInitDialog() {
    CDialog::OnInitDialog();
    m_tree.InitData();
    m_tree.FillSharedMaps();
    return TRUE;
}

// The ticks are read before EndDialog, while the tree still has its items. Group items carry just
// a name, so they are looked up in the groups the tree itself loaded, which keeps names and groups
// in step.
void CDlgSelectMap::OnOK() {
    m_selected = CollectSelectedMaps(m_tree.FindCheckedItems(), m_tree.GetGroups());
    EndDialog(IDOK);
}

} // namespace mapupdate
