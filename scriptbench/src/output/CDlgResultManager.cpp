// The Procedure Result Manager window: two pickers, the list and its buttons;
// what a button does is the model's.
#include "scriptbench/CDlgResultManager.h"

#include "scriptbench/CProcedureOutputPaneDlg.h"
#include "scriptbench/ScriptbenchCenter.h"

#include "mfc/CFileDialog.h"

#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QWidget>

namespace scriptbench {

namespace {
// Lists stored procedure results by time range and hands searching, viewing, importing, exporting
// and deleting to m_model. OnInitDialog makes the date pickers, sets them to the past month and
// runs the first search. Handlers that change the rows do so in the model and then call FillList,
// which rebuilds the list from it. List row i is therefore model row i, and viewing, exporting and
// deleting rely on this when they pass on the selected row.
const char* const kCaption = "Procedure Result Manager";
const char* const kPickerFormat = "yyyy-MM-dd hh:mm:ss ";
const char* const kFilter = "Procedure Result File (*.pes)|*.pes||";
const char* const kDeleteQuestion = "Are you sure you want to delete the selected results?";
constexpr DWORD kEnableSizing = 0x00800000;
const char* const kColumns[] = {"No.", "Task Name", "Running Time", "Finished Time"};

bool ShowInPane(PESTaskResult* result) {
    return ScriptbenchCenter::Instance()->ShowTaskResult(result);
}

// The output pane forgets a result that is about to be deleted.
void ForgetInPane(PESTaskResult* result) {
    // The cast gives null when there is no pane or it is of another type. The comparison leaves a
    // pane alone that shows some other result.
    auto* pane =
        dynamic_cast<CProcedureOutputPaneDlg*>(ScriptbenchCenter::Instance()->GetOutputPane(nullptr));
    if (pane && pane->GetCurrentResult() == result)
        pane->ResetContents();
}
} // namespace

BEGIN_MESSAGE_MAP(CDlgResultManager, CDialog)
ON_BN_CLICKED(IDC_SEARCH, &CDlgResultManager::OnSearch)
ON_BN_CLICKED(IDC_VIEW, &CDlgResultManager::OnView)
ON_BN_CLICKED(IDC_IMPORT, &CDlgResultManager::OnImport)
ON_BN_CLICKED(IDC_EXPORT, &CDlgResultManager::OnExport)
ON_BN_CLICKED(IDC_DELETE, &CDlgResultManager::OnDelete)
END_MESSAGE_MAP()

CDlgResultManager::CDlgResultManager(CWnd* parent) : CDialog(0, parent), m_model(ShowInPane, ForgetInPane) {}

void CDlgResultManager::BuildLayout() {
    SetWindowText(kCaption);
    SetDialogSize(600, 340);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    m_fromLabel.Create("search from:", child, RECT{10, 14, 90, 32}, this);
    m_toLabel.Create("To:", child, RECT{270, 14, 300, 32}, this);
    m_search.Create("Search", child, RECT{500, 10, 590, 36}, this, IDC_SEARCH);
    // With single selection, the first selected item that SelectedRow finds is the only one.
    m_list.Create(child | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL, RECT{10, 46, 590, 290},
                  this, IDC_LIST);
    m_view.Create("View", child, RECT{10, 302, 100, 330}, this, IDC_VIEW);
    m_import.Create("Import", child, RECT{105, 302, 195, 330}, this, IDC_IMPORT);
    m_export.Create("Export", child, RECT{200, 302, 290, 330}, this, IDC_EXPORT);
    m_delete.Create("Delete", child, RECT{295, 302, 385, 330}, this, IDC_DELETE);
    // Close carries IDCANCEL and so ends up in OnCancel, which hides the window.
    m_close.Create("Close", child, RECT{500, 302, 590, 330}, this, IDCANCEL);
}

BOOL CDlgResultManager::OnInitDialog() {
    CDialog::OnInitDialog();
    // The pickers are plain Qt children of the dialog's widget, which owns and deletes them.
    // SetRange and OnSearch test them for null because they are made only when that widget exists.
    if (QWidget* w = GetWidget()) {
        m_from = new QDateTimeEdit(w);
        m_to = new QDateTimeEdit(w);
        m_from->setObjectName("from");
        m_to->setObjectName("to");
        m_from->setGeometry(95, 10, 165, 26);
        m_to->setGeometry(305, 10, 165, 26);
        for (QDateTimeEdit* picker : {m_from, m_to}) {
            picker->setDisplayFormat(kPickerFormat);
            picker->setCalendarPopup(true);
            picker->show();
        }
    }
    const std::int64_t now = QDateTime::currentSecsSinceEpoch();
    SetRange(QDateTime::fromSecsSinceEpoch(ResultManagerModel::MonthBefore(now)),
             QDateTime::fromSecsSinceEpoch(now));
    // Columns 2 and 3 hold times and are measured by a sample time, the others by their titles,
    // each with 24 pixels to spare. The name column gets at least 200.
    for (int i = 0; i < 4; ++i) {
        // Each column as wide as its title, the times as wide as a time.
        int width = 24;
        if (QWidget* w = m_list.GetWidget())
            width += QFontMetrics(w->font()).horizontalAdvance(i >= 2 ? "0000-00-00 00:00:00" : kColumns[i]);
        m_list.InsertColumn(i, kColumns[i], LVCFMT_LEFT, i == 1 ? std::max(width, 200) : width);
    }
    OnSearch();
    return TRUE;
}

void CDlgResultManager::SetRange(const QDateTime& from, const QDateTime& to) {
    if (m_from)
        m_from->setDateTime(from);
    if (m_to)
        m_to->setDateTime(to);
}

void CDlgResultManager::OnSearch() {
    if (!m_from || !m_to)
        return;
    // The model works in whole seconds since the epoch, so the pickers' values are converted here.
    m_model.Search(m_from->dateTime().toSecsSinceEpoch(), m_to->dateTime().toSecsSinceEpoch());
    FillList();
}

// Clears and refills the whole list, so its order cannot drift from the model's. The selection
// goes with the old items.
void CDlgResultManager::FillList() {
    m_list.DeleteAllItems();
    for (std::size_t i = 0; i < m_model.Rows().size(); ++i) {
        const ResultRow& row = m_model.Rows()[i];
        const int item = m_list.InsertItem(static_cast<int>(i), row.number.c_str());
        m_list.SetItemText(item, 1, row.name.c_str());
        m_list.SetItemText(item, 2, row.started.c_str());
        m_list.SetItemText(item, 3, row.finished.c_str());
    }
}

// A negative row from the model means there is nothing to show, and the list stays as it is.
// Otherwise the list is rebuilt first, since the row must exist before it can be scrolled to.
void CDlgResultManager::AddResultRow(PESTaskResult* result) {
    const int row = m_model.AddRow(result);
    if (row < 0)
        return;
    FillList();
    m_list.EnsureVisible(row, FALSE);
}

// Gives -1 when nothing is selected; callers must test for that before indexing the model's rows.
int CDlgResultManager::SelectedRow() const {
    return m_list.GetNextItem(-1, LVNI_SELECTED);
}

void CDlgResultManager::SelectRow(int row) {
    // The last argument is the mask of the states to change, the one before it their new values.
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CDlgResultManager::OnView() {
    const int row = SelectedRow();
    if (row < 0)
        return;
    if (!m_model.View(row))
        Warn("The result \"" + m_model.Rows()[row].name + "\" could not be read from its folder.");
}

void CDlgResultManager::OnImport() {
    CFileDialog dlg(TRUE, "pes", nullptr, OFN_HIDEREADONLY | kEnableSizing, kFilter, this);
    if (dlg.DoModal() != IDOK)
        return;
    // An empty string means success, here and in Export; anything else is the text to show.
    const std::string error = m_model.Import(dlg.GetPathName().str());
    if (!error.empty()) {
        Warn(error);
        return;
    }
    FillList();
    // Scrolls to the last row of the refilled list.
    m_list.EnsureVisible(RowCount() - 1, FALSE);
}

void CDlgResultManager::OnExport() {
    const int row = SelectedRow();
    if (row < 0)
        return;
    // The result's name is proposed as the file name.
    CFileDialog dlg(FALSE, "pes", m_model.Rows()[row].name.c_str(), 0x406, kFilter, this);
    if (dlg.DoModal() != IDOK)
        return;
    const std::string error = m_model.Export(row, dlg.GetPathName().str());
    if (!error.empty())
        Warn(error);
}

void CDlgResultManager::OnDelete() {
    const int row = SelectedRow();
    if (row < 0)
        return;
    // A stored result and its folder do not come back: ask first.
    if (MessageBox(kDeleteQuestion, kCaption, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Copied before the delete, because a reference into the model's rows need not outlive it and
    // the warning needs the name.
    const std::string name = m_model.Rows()[row].name;
    if (!m_model.Delete(row)) {
        Warn("The result \"" + name + "\" could not be deleted.");
        return;
    }
    FillList();
}

void CDlgResultManager::OnCancel() {
    // Hiding instead of ending the dialog keeps its rows and its time range for the next time it
    // is shown.
    ShowWindow(SW_HIDE);
}

void CDlgResultManager::Warn(const std::string& text) {
    MessageBox(text.c_str(), kCaption, MB_OK | MB_ICONWARNING);
}

} // namespace scriptbench
