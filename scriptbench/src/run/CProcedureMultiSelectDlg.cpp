// The multiple procedure selection: catalogs load their procedures as they
// are expanded, a catalog's check box checks what it already shows, and OK
// gathers the checked procedures with those chosen before.
#include "scriptbench/CProcedureMultiSelectDlg.h"

#include "scriptbench/CDlgFindProcedure.h"
#include "scriptbench/CatalogDoc.h"

#include <QTreeWidget>

#include <algorithm>

namespace scriptbench {

// Shows a catalog tree with check boxes and hands back the checked procedures as one flat list.
// The constructor passes the accepted target types and the earlier choices to the tree,
// OnInitDialog loads a catalog document and connects the tree's Qt signals, and OnOK gathers the
// result into m_result, which Chosen flattens. Both signal handlers share m_checking, so that
// check changes made by code are not taken for clicks by the user.
BEGIN_MESSAGE_MAP(CProcedureMultiSelectDlg, CDialog)
ON_BN_CLICKED(IDC_FIND, &CProcedureMultiSelectDlg::OnFind)
END_MESSAGE_MAP()

CProcedureMultiSelectDlg::CProcedureMultiSelectDlg(CWnd* parent, std::set<int> accepted,
                                                   std::vector<QVPESLocation> chosen)
    : CDialog(kIdd, parent) {
    m_tree.targetFilter = std::move(accepted);
    m_tree.preChosen = std::move(chosen);
}

CProcedureMultiSelectDlg::~CProcedureMultiSelectDlg() {
    delete m_find;
}

void CProcedureMultiSelectDlg::OnFind() {
    CDlgFindProcedure::Show(m_find, m_tree, this);
}

void CProcedureMultiSelectDlg::BuildLayout() {
    SetWindowText("Select Procedures");
    SetDialogSize(360, 380);
    m_tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                      TVS_SHOWSELALWAYS | TVS_CHECKBOXES,
                  RECT{10, 10, 350, 330}, this, IDC_TREE);
    m_findButton.Create("Find", WS_CHILD | WS_VISIBLE, RECT{10, 342, 90, 368}, this, IDC_FIND);
    m_ok.Create("OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, RECT{180, 342, 260, 368}, this, IDOK);
    m_cancel.Create("Cancel", WS_CHILD | WS_VISIBLE, RECT{270, 342, 350, 368}, this, IDCANCEL);
    SetDefID(IDOK);
}

BOOL CProcedureMultiSelectDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The dialog's own catalog document, read as it opens.
    m_doc = std::make_unique<CatalogDoc>(QVGuid2(-1));
    m_doc->SetStatus(5);
    m_doc->Load();
    m_tree.InitImageList();
    HTREEITEM root = m_tree.InsertCatalogBranch(m_doc->GetRoot(), 1, 1, nullptr);
    if (auto* tree = qobject_cast<QTreeWidget*>(m_tree.GetWidget())) {
        QObject::connect(tree, &QTreeWidget::itemExpanded, tree, [this](QTreeWidgetItem* item) {
            // Filling a catalog can raise itemChanged for the new items, so the flag stays up
            // during the load and the handler below ignores them.
            m_checking = true;
            m_tree.LoadBelow(CTreeCtrl::HandleOf(item));
            m_checking = false;
        });
        // A catalog's box gives its state to everything it already shows.
        QObject::connect(tree, &QTreeWidget::itemChanged, tree, [this](QTreeWidgetItem* item, int) {
            HTREEITEM h = CTreeCtrl::HandleOf(item);
            // CheckBelow changes boxes under this item, and each change raises itemChanged again.
            // Without the flag every catalog underneath would start its own cascade.
            if (m_checking || m_tree.KindOf(h) != CCatTreeCtrl::kCatalog)
                return;
            m_checking = true;
            m_tree.CheckBelow(h, m_tree.GetCheck(h) != FALSE);
            m_checking = false;
        });
    }
    // This comes after the connections, so that the itemExpanded handler sees the first expansion
    // and calls LoadBelow for the root.
    m_tree.Expand(root, TVE_EXPAND);
    return TRUE;
}

void CProcedureMultiSelectDlg::OnOK() {
    m_result.clear();
    auto add = [this](const QVPESLocation& location) {
        auto& list = m_result[location.GetCatalogName()];
        // A procedure both checked in the tree and chosen earlier is kept once.
        if (std::find(list.begin(), list.end(), location) == list.end())
            list.push_back(location);
    };
    for (HTREEITEM item : m_tree.AllItems(m_tree.GetRootItem()))
        if (const ProcedureEntry* entry = m_tree.EntryOf(item); entry && m_tree.GetCheck(item))
            add(entry->location);
    // Earlier choices are added without looking at their boxes, so clearing a box does not drop
    // one.
    for (const QVPESLocation& location : m_tree.preChosen)
        add(location);
    EndDialog(IDOK);
}

std::vector<QVPESLocation> CProcedureMultiSelectDlg::Chosen() const {
    // OnOK is what fills m_result, so the list is empty until then; it comes out grouped by
    // catalog.
    std::vector<QVPESLocation> out;
    for (const auto& [catalog, list] : m_result)
        out.insert(out.end(), list.begin(), list.end());
    return out;
}

} // namespace scriptbench
