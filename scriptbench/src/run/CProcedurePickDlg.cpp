// The procedure chooser: the library walked catalog by catalog.
#include "scriptbench/CProcedurePickDlg.h"

#include "taskcore/QVPESCatalog.h"
#include "taskcore/QVPESSingle.h"

#include <algorithm>

namespace scriptbench {

namespace {
// Walks the procedure library and offers, in a list with check boxes, the procedures whose target
// type is accepted. Collect goes depth first, taking a catalog's own locations before those of its
// subcatalogs, and Offered loads each procedure found to test its target. List row i stands for
// m_offered[i], a pairing that OnInitDialog sets up and OnOK relies on when it adds checked rows
// to m_chosen.
void Collect(const QVPESCatalog& catalog, std::vector<QVPESLocation>& out, int depth) {
    for (const QVPESLocation& loc : catalog.GetPESLocations())
        out.push_back(loc);
    // The test follows the loop above, so a catalog at depth 17 still gives its own locations but
    // is not descended into. The bound also ends the recursion if catalogs should contain each
    // other.
    if (depth > 16)
        return;
    for (const QVPESCatalogName& sub : catalog.GetSubCatalogs())
        Collect(QVPESCatalog(sub), out, depth + 1);
}
} // namespace

std::vector<QVPESLocation> LibraryLocations() {
    std::vector<QVPESLocation> all;
    Collect(QVPESCatalog(), all, 0);
    return all;
}

CProcedurePickDlg::CProcedurePickDlg(CWnd* parent, std::set<int> accepted, std::vector<QVPESLocation> chosen)
    : CDialog(0, parent), m_accepted(std::move(accepted)), m_chosen(std::move(chosen)) {}

std::vector<QVPESLocation> CProcedurePickDlg::Offered(const std::set<int>& accepted) {
    std::vector<QVPESLocation> out;
    for (const QVPESLocation& loc : LibraryLocations()) {
        if (loc.GetType() != enumQVPESTypeProcedure)
            continue;
        QVPESSingle single;
        // A procedure that cannot be loaded is left out without a message.
        if (!single.Load(loc))
            continue;
        const int target = single.GetTargetType();
        // Target 0 passes whatever the set holds: with accepted {3}, targets 0 and 3 are offered
        // and 5 is not, and an empty set lets only 0 through.
        if (target == 0 || accepted.count(target))
            out.push_back(loc);
    }
    return out;
}

void CProcedurePickDlg::BuildLayout() {
    SetWindowText("Select Procedures");
    SetDialogSize(460, 320);
    m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT, RECT{10, 10, 450, 270}, this, IDC_LIST);
    m_ok.Create("OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, RECT{290, 282, 365, 308}, this, IDOK);
    m_cancel.Create("Cancel", WS_CHILD | WS_VISIBLE, RECT{375, 282, 450, 308}, this, IDCANCEL);
    SetDefID(IDOK);
}

BOOL CProcedurePickDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_list.SetExtendedStyle(LVS_EX_CHECKBOXES);
    m_list.InsertColumn(0, "Procedure Catalog", LVCFMT_LEFT, 200);
    m_list.InsertColumn(1, "Procedure", LVCFMT_LEFT, 200);
    m_offered = Offered(m_accepted);
    for (size_t i = 0; i < m_offered.size(); ++i) {
        const int row =
            m_list.InsertItem(static_cast<int>(i), m_offered[i].GetCatalogName().GetName().c_str());
        m_list.SetItemText(row, 1, m_offered[i].GetName().GetName().c_str());
        const bool chosen = std::find(m_chosen.begin(), m_chosen.end(), m_offered[i]) != m_chosen.end();
        m_list.SetCheck(row, chosen);
    }
    return TRUE;
}

// New choices go to the end and duplicates are skipped: with A and B chosen before, checking B and
// C gives A, B, C.
void CProcedurePickDlg::OnOK() {
    // The ones passed in stay chosen, as the catalog selection keeps them.
    for (int i = 0; i < m_list.GetItemCount() && i < static_cast<int>(m_offered.size()); ++i)
        if (m_list.GetCheck(i) &&
            std::find(m_chosen.begin(), m_chosen.end(), m_offered[static_cast<size_t>(i)]) == m_chosen.end())
            m_chosen.push_back(m_offered[static_cast<size_t>(i)]);
    EndDialog(IDOK);
}

} // namespace scriptbench
