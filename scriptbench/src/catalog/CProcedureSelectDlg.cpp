// The single procedure selection: catalogs reload their procedures as they
// are expanded, OK takes only a procedure item, and Find searches the tree.
#include "scriptbench/CProcedureSelectDlg.h"

#include "scriptbench/CDlgFindProcedure.h"
#include "scriptbench/CatalogDoc.h"

#include "mfc/CWinApp.h"

#include <QTreeWidget>

namespace scriptbench {

// Shows one catalog tree in a modal dialog and hands back the procedure picked in it. OnInitDialog
// rereads the shared CatalogDoc, builds the branch and selects m_preset; later expansions refresh
// the procedures below the opened catalog. OnOK leaves the result in m_chosen and m_chosenName
// before the dialog ends, so a caller reads them after IDOK.
BEGIN_MESSAGE_MAP(CProcedureSelectDlg, CDialog)
ON_BN_CLICKED(IDC_FIND, &CProcedureSelectDlg::OnFind)
END_MESSAGE_MAP()

CProcedureSelectDlg::CProcedureSelectDlg(CWnd* parent, bool withGroups)
    : CDialog(kIdd, parent), m_withGroups(withGroups) {}

CProcedureSelectDlg::~CProcedureSelectDlg() {
    // Show receives this member from OnFind; the find window it holds belongs to this dialog and
    // searches m_tree, so it must not outlive it.
    delete m_find;
}

void CProcedureSelectDlg::BuildLayout() {
    SetWindowText("Select Procedures");
    SetDialogSize(360, 380);
    // TVS_SHOWSELALWAYS keeps the selected item visible while the focus is on a button or in the
    // find window.
    m_tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                  RECT{10, 10, 350, 330}, this, IDC_TREE);
    m_findButton.Create("Find", WS_CHILD | WS_VISIBLE, RECT{10, 342, 90, 368}, this, IDC_FIND);
    m_ok.Create("OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, RECT{180, 342, 260, 368}, this, IDOK);
    m_cancel.Create("Cancel", WS_CHILD | WS_VISIBLE, RECT{270, 342, 350, 368}, this, IDCANCEL);
    SetDefID(IDOK);
}

BOOL CProcedureSelectDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_tree.InitImageList();
    // Set before the branch is inserted, because loading procedures is what the flag is for.
    m_tree.showGroups = m_withGroups;
    // The process-wide document, read again so that catalogs made since the
    // last opening show.
    CatalogDoc* doc = CatalogDoc::GetShared();
    doc->Load();
    HTREEITEM root = m_tree.InsertCatalogBranch(doc->GetRoot(), 1, 1, nullptr);
    if (auto* tree = qobject_cast<QTreeWidget*>(m_tree.GetWidget()))
        // What another window wrote since the last expansion shows at once.
        QObject::connect(tree, &QTreeWidget::itemExpanded, tree, [this](QTreeWidgetItem* item) {
            // Connected before the root is expanded below, so that expansion is handled as well.
            // The tree is the context object, which ends the connection when the widget goes.
            HTREEITEM h = CTreeCtrl::HandleOf(item);
            if (m_tree.KindOf(h) != CCatTreeCtrl::kCatalog)
                return;
            m_tree.LoadProcedures(h, true);
            // One level ahead is loaded too, so a child catalog already has its procedures under
            // it when the user opens it.
            for (HTREEITEM c = m_tree.GetChildItem(h); c; c = m_tree.GetNextSiblingItem(c))
                m_tree.LoadProcedures(c, true);
        });
    m_tree.Expand(root, TVE_EXPAND);
    // Comes last: the item has to be in the tree before it can be selected.
    m_tree.SelectProcedure(m_preset);
    return TRUE;
}

void CProcedureSelectDlg::OnOK() {
    const ProcedureEntry* entry = m_tree.EntryOf(m_tree.GetSelectedItem());
    if (!entry) {
        const CWinApp* app = AfxGetApp();
        MessageBox("Please select a Procedure", app ? app->m_pszAppName : nullptr,
                   MB_OK | MB_ICONINFORMATION);
        // EndDialog is not reached, so the dialog stays open for another choice.
        return;
    }
    m_chosen = entry->location;
    m_chosenName = entry->name;
    EndDialog(IDOK);
}

void CProcedureSelectDlg::OnFind() {
    CDlgFindProcedure::Show(m_find, m_tree, this);
}

} // namespace scriptbench
