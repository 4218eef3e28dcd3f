// The find box of the selection dialogs. Each Find Next starts at the item
// the tree has selected, so pressing it again moves on to the next match.
#include "scriptbench/CDlgFindProcedure.h"

#include <QString>

namespace scriptbench {

CDlgFindProcedure::CDlgFindProcedure(CCatTreeCtrl* tree, CDlgFindProcedure** self)
    : m_tree(tree), m_self(self) {}

CDlgFindProcedure::~CDlgFindProcedure() {
    if (m_self && *m_self == this)
        *m_self = nullptr;
}

void CDlgFindProcedure::Show(CDlgFindProcedure*& find, CCatTreeCtrl& tree, CWnd* owner) {
    if (!find) {
        find = new CDlgFindProcedure(&tree, &find);
        if (!find->Create(kIdd, owner)) {
            delete find;
            return;
        }
    }
    find->ShowWindow(SW_SHOW);
}

void CDlgFindProcedure::BuildLayout() {
    SetWindowText("Find");
    SetDialogSize(330, 90);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    m_label.Create("Find What:", child, RECT{10, 14, 80, 32}, this);
    m_what.Create(child | WS_BORDER | ES_AUTOHSCROLL, RECT{85, 10, 230, 32}, this, IDC_FIND_WHAT);
    m_matchCase.Create("Match Case", child | BS_AUTOCHECKBOX, RECT{10, 50, 150, 70}, this, IDC_MATCH_CASE);
    m_findNext.Create("Find Next", child | BS_DEFPUSHBUTTON, RECT{240, 10, 320, 34}, this, IDOK);
    m_cancel.Create("Cancel", child, RECT{240, 44, 320, 68}, this, IDCANCEL);
    SetDefID(IDOK);
}

void CDlgFindProcedure::OnOK() {
    if (!m_tree)
        return;
    CString text;
    m_what.GetWindowText(text);
    const bool matchCase = m_matchCase.GetCheck() != 0;
    std::string what = text.str();
    if (!matchCase)
        what = QString::fromStdString(what).toLower().toStdString();
    HTREEITEM start = m_tree->GetSelectedItem();
    if (!start)
        start = m_tree->GetRootItem();
    // Nothing found leaves the tree as it is, without a message.
    HTREEITEM found = m_tree->FindNextItem(start, what, matchCase);
    if (!found)
        return;
    // Expanding may reload the catalog's items: the match is taken again after it.
    const QVPESLocation location = m_tree->EntryOf(found)->location;
    HTREEITEM parent = m_tree->GetParentItem(found);
    m_tree->Expand(parent, TVE_EXPAND);
    found = m_tree->FindProcedureItem(parent, location);
    if (!found)
        return;
    m_tree->SelectItem(found);
    m_tree->EnsureVisible(found);
    m_tree->SetCheck(found, TRUE);
}

} // namespace scriptbench
