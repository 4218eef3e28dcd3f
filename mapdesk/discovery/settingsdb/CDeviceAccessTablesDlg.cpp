// The device access tables dialog: a tab bar over one grid of the selected
// table, Add, Delete and Save below. The grid's editor commits through the
// table model, which checks every value; secrets are edited in a password
// field that starts empty and are shown masked.
#include "discovery/CDeviceAccessTablesDlg.h"

#include "discovery/SettingsDbAccessTables.h"
#include "discovery/SettingsDbIds.h"

#include "dataport/KOMPlus.h"
#include "mfc/CFileDialog.h"
#include "mfc/CMenu.h"
#include "mfc/CWinApp.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace discovery {

namespace {

// The grid widget with a way to end the edit under way.
class AccessGridWidget : public QTableWidget {
public:
    using QTableWidget::QTableWidget;
    void SetEditor(QWidget* editor) { m_editor = editor; }
    // Commits the open editor to the model (which checks it) and closes it.
    void EndEditing() {
        if (state() != EditingState || !m_editor)
            return;
        QWidget* editor = m_editor;
        m_editor = nullptr;
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }

private:
    QPointer<QWidget> m_editor;
};

// Edits go to the dialog's table model instead of the widget's items.
class CommitDelegate : public QStyledItemDelegate {
public:
    CommitDelegate(CRtGridDlg* dlg, QObject* parent) : QStyledItemDelegate(parent), m_dlg(dlg) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        auto* edit = new QLineEdit(parent);
        SettingsDbTable* t = m_dlg->Table(m_dlg->CurrentTableId());
        const int field = index.column() - 1;
        if (t && field >= 0 && t->Fields()[field].secret && !t->IsRevealed(index.row(), field))
            edit->setEchoMode(QLineEdit::Password);
        if (auto* grid = dynamic_cast<AccessGridWidget*>(parent ? parent->parentWidget() : nullptr))
            grid->SetEditor(edit);
        return edit;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        SettingsDbTable* t = m_dlg->Table(m_dlg->CurrentTableId());
        if (t && index.column() > 0)
            static_cast<QLineEdit*>(editor)->setText(
                QString::fromStdString(t->EditText(index.row(), index.column() - 1)));
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        const std::string text = static_cast<QLineEdit*>(editor)->text().toStdString();
        SettingsDbTable* t = m_dlg->Table(m_dlg->CurrentTableId());
        const int field = index.column() - 1;
        // A secret editor left empty keeps the secret.
        if (t && field >= 0 && t->Fields()[field].secret && text.empty() &&
            !t->IsRevealed(index.row(), field))
            return;
        m_dlg->CommitEdit(index.row(), field, text);
    }

private:
    CRtGridDlg* m_dlg;
};

void EndEditing(QTableWidget* grid) {
    if (grid)
        static_cast<AccessGridWidget*>(grid)->EndEditing();
}

} // namespace

BEGIN_MESSAGE_MAP(CRtGridDlg, CDialog)
ON_BN_CLICKED(IDC_RT_ADD, &CRtGridDlg::OnAdd)
ON_BN_CLICKED(IDC_RT_DELETE, &CRtGridDlg::OnDelete)
ON_BN_CLICKED(IDC_RT_SAVE, &CRtGridDlg::OnOK)
ON_COMMAND(ID_RT_ADD_RECORD, &CRtGridDlg::OnAdd)
ON_COMMAND(ID_RT_REMOVE_RECORD, &CRtGridDlg::OnDelete)
ON_COMMAND(ID_RT_SAVE_CSV, &CRtGridDlg::OnSaveCsv)
ON_COMMAND(ID_RT_SAVE_TABLE, &CRtGridDlg::OnSaveTable)
ON_COMMAND(ID_RT_REVEAL, &CRtGridDlg::OnReveal)
ON_COMMAND(ID_RT_REFRESH, &CRtGridDlg::OnRefresh)
ON_COMMAND(ID_RT_SORT_UP, &CRtGridDlg::OnSortUp)
ON_COMMAND(ID_RT_SORT_DOWN, &CRtGridDlg::OnSortDown)
END_MESSAGE_MAP()

CRtGridDlg::CRtGridDlg(CWnd* parent) : CDialog(IDD_RT_GRID, parent) {}

CRtGridDlg::~CRtGridDlg() {
    if (m_tabs)
        QObject::disconnect(m_tabs, nullptr, nullptr, nullptr);
    if (m_grid)
        QObject::disconnect(m_grid, nullptr, nullptr, nullptr);
}

void CRtGridDlg::BuildLayout() {
    SetWindowText(kRtGridCaption);
    const RECT none{0, 0, 0, 0};
    const DWORD child = WS_CHILD | WS_VISIBLE;
    auto* outer = new QVBoxLayout(GetWidget());

    auto* tabs = new QTabBar(GetWidget());
    tabs->setObjectName("AccessTableTabs");
    tabs->setExpanding(false);
    tabs->setUsesScrollButtons(true);
    for (const AccessTableTab& tab : AccessTableTabs())
        tabs->addTab(tab.caption);
    QObject::connect(tabs, &QTabBar::currentChanged, tabs, [this](int tab) { OnTabChanged(tab); });
    outer->addWidget(tabs);
    m_tabs = tabs;

    m_notice.Create(kRtNotYet, WS_CHILD, none, this, 0);
    outer->addWidget(m_notice.GetWidget());

    auto* grid = new AccessGridWidget(GetWidget());
    grid->setObjectName("AccessTableGrid");
    grid->verticalHeader()->hide();
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    grid->setItemDelegate(new CommitDelegate(this, grid));
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grid, &QWidget::customContextMenuRequested, grid, [this](const QPoint& at) {
        const QModelIndex index = m_grid->indexAt(at);
        if (index.isValid())
            m_grid->setCurrentIndex(index);
        ShowContextMenu(index.row(), index.column());
    });
    outer->addWidget(grid, 1);
    m_grid = grid;

    m_btnAdd.Create("Add", child | WS_TABSTOP, none, this, IDC_RT_ADD);
    m_btnDelete.Create("Delete", child | WS_TABSTOP, none, this, IDC_RT_DELETE);
    m_btnSave.Create("Save", child | WS_TABSTOP | BS_DEFPUSHBUTTON, none, this, IDC_RT_SAVE);
    auto* bottom = new QHBoxLayout;
    for (CButton* b : {&m_btnAdd, &m_btnDelete, &m_btnSave}) {
        bottom->addStretch(1);
        bottom->addWidget(b->GetWidget());
    }
    bottom->addStretch(1);
    outer->addLayout(bottom);
    SetDialogSize(720, 440);
}

QTableWidget* CRtGridDlg::Grid() const {
    return m_grid;
}

BOOL CRtGridDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SelectTable(kTableTelnetInfo);
    return TRUE;
}

SettingsDbTable* CRtGridDlg::Table(int tableId) {
    auto it = m_tables.find(tableId);
    if (it != m_tables.end())
        return it->second.get();
    auto table = MakeAccessTable(tableId);
    if (!table)
        return nullptr;
    std::string error;
    // Without a workspace the tables stay empty; the notice says why.
    if (KOMPlus::Instance()->IsAttached() && !LoadAccessTable(*KOMPlus::Instance(), *table, error))
        AfxMessageBox(error.c_str());
    return m_tables.emplace(tableId, std::move(table)).first->second.get();
}

void CRtGridDlg::SelectTable(int tableId) {
    const auto& tabs = AccessTableTabs();
    for (int i = 0; i < static_cast<int>(tabs.size()); ++i)
        if (tabs[i].tableId == tableId) {
            const QSignalBlocker quiet(m_tabs);
            m_tabs->setCurrentIndex(i);
            OnTabChanged(i);
        }
}

void CRtGridDlg::OnTabChanged(int tab) {
    // An edit under way is committed to the table it was made in.
    EndEditing(m_grid);
    const auto& tabs = AccessTableTabs();
    if (tab < 0 || tab >= static_cast<int>(tabs.size()))
        return;
    m_tableId = tabs[tab].tableId;
    Fill();
}

void CRtGridDlg::Fill() {
    SettingsDbTable* t = Table(m_tableId);
    const bool available = IsAccessTableAvailable(m_tableId) && KOMPlus::Instance()->IsAttached();
    m_notice.SetWindowText(KOMPlus::Instance()->IsAttached() ? kRtNotYet : kRtNoWorkspace);
    m_notice.ShowWindow(available ? SW_HIDE : SW_SHOW);
    m_btnAdd.EnableWindow(available);
    m_btnDelete.EnableWindow(available);
    m_grid->setVisible(available);
    const QSignalBlocker quiet(m_grid);
    m_grid->clear();
    m_grid->setEditTriggers(available ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                            QAbstractItemView::AnyKeyPressed
                                      : QAbstractItemView::NoEditTriggers);
    if (!t)
        return;
    // The caption names the table shown, as the grid's owner does.
    SetWindowText(t->CName().c_str());
    const auto& fields = t->Fields();
    m_grid->setColumnCount(static_cast<int>(fields.size()) + 1);
    QStringList headers{"No."};
    for (const auto& f : fields)
        headers << QString::fromStdString(f.cName);
    m_grid->setHorizontalHeaderLabels(headers);
    m_grid->setRowCount(t->RowCount());
    for (int row = 0; row < t->RowCount(); ++row)
        FillRow(row);
    m_grid->setColumnHidden(1, true); // the record id
    m_grid->resizeColumnsToContents();
}

void CRtGridDlg::FillRow(int row) {
    SettingsDbTable* t = Table(m_tableId);
    const QSignalBlocker quiet(m_grid);
    auto* number = new QTableWidgetItem(QString::number(row));
    number->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    m_grid->setItem(row, 0, number);
    for (int field = 0; field < static_cast<int>(t->Fields().size()); ++field) {
        auto* item = new QTableWidgetItem(QString::fromStdString(t->CellText(row, field)));
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (field > 0 && t->Fields()[field].editable)
            flags |= Qt::ItemIsEditable;
        item->setFlags(flags);
        m_grid->setItem(row, field + 1, item);
    }
}

bool CRtGridDlg::CommitEdit(int row, int field, const std::string& text) {
    SettingsDbTable* t = Table(m_tableId);
    if (!t || row < 0 || row >= t->RowCount() || field < 0)
        return false;
    std::string error;
    const bool ok = t->SetCell(row, field, text, error);
    FillRow(row); // the stored text, the cut text, or the old text again
    if (!ok)
        AfxMessageBox(error.c_str(), MB_OK | MB_ICONWARNING);
    return ok;
}

int CRtGridDlg::FocusRow() const {
    return m_grid ? m_grid->currentRow() : -1;
}
int CRtGridDlg::FocusField() const {
    return m_grid ? m_grid->currentColumn() - 1 : -1;
}

void CRtGridDlg::OnAdd() {
    SettingsDbTable* t = Table(m_tableId);
    if (!t || !IsAccessTableAvailable(m_tableId) || !KOMPlus::Instance()->IsAttached())
        return;
    const int row = t->AddRecord();
    {
        const QSignalBlocker quiet(m_grid);
        m_grid->setRowCount(t->RowCount());
    }
    FillRow(row);
    m_grid->setCurrentCell(row, 2);
    m_grid->scrollToItem(m_grid->item(row, 0));
}

void CRtGridDlg::OnDelete() {
    SettingsDbTable* t = Table(m_tableId);
    if (!t || !m_grid->selectionModel())
        return;
    std::vector<int> rows;
    for (const QModelIndex& i : m_grid->selectionModel()->selectedRows())
        rows.push_back(i.row());
    std::sort(rows.rbegin(), rows.rend());
    for (int row : rows)
        t->RemoveRow(row);
    if (!rows.empty())
        Fill();
}

void CRtGridDlg::OnReveal() {
    SettingsDbTable* t = Table(m_tableId);
    const int row = FocusRow(), field = FocusField();
    if (!t || row < 0 || field < 0 || row >= t->RowCount() || !t->Fields()[field].secret)
        return;
    t->Reveal(row, field, !t->IsRevealed(row, field));
    FillRow(row);
}

void CRtGridDlg::OnSaveCsv() {
    SettingsDbTable* t = Table(m_tableId);
    if (!t)
        return;
    const std::string name = t->CName() + ".csv";
    CFileDialog dlg(FALSE, "csv", name.c_str(), OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT,
                    kRtCsvFilter, this);
    if (dlg.DoModal() != IDOK)
        return;
    std::string error;
    if (!t->ExportCsv(dlg.GetPathName().str(), error))
        AfxMessageBox(error.c_str(), MB_OK | MB_ICONWARNING);
}

void CRtGridDlg::OnRefresh() {
    SettingsDbTable* t = Table(m_tableId);
    if (!t)
        return;
    if (t->IsModified() && AfxMessageBox(kRtAskSave, MB_YESNO | MB_ICONQUESTION) == IDYES && !Save())
        return;
    std::string error;
    if (!LoadAccessTable(*KOMPlus::Instance(), *t, error))
        AfxMessageBox(error.c_str());
    Fill();
}

void CRtGridDlg::OnSortUp() {
    Sort(true);
}
void CRtGridDlg::OnSortDown() {
    Sort(false);
}

void CRtGridDlg::Sort(bool ascending) {
    SettingsDbTable* t = Table(m_tableId);
    const int field = FocusField();
    if (!t || field < 0 || field >= static_cast<int>(t->Fields().size()))
        return;
    EndEditing(m_grid);
    t->SortBy(field, ascending);
    Fill();
    m_grid->setCurrentCell(0, field + 1);
}

void CRtGridDlg::ShowContextMenu(int row, int column) {
    SettingsDbTable* t = Table(m_tableId);
    if (!t)
        return;
    const bool editable = IsAccessTableAvailable(m_tableId) && KOMPlus::Instance()->IsAttached();
    CMenu menu;
    menu.CreatePopupMenu();
    const int field = column - 1;
    if (row >= 0 && field >= 0 && row < t->RowCount() && t->Fields()[field].secret) {
        menu.AppendMenu(MF_STRING, ID_RT_REVEAL,
                        t->IsRevealed(row, field) ? kRtHidePassword : kRtShowPassword);
        menu.AppendMenu(MF_SEPARATOR);
    }
    if (editable) {
        menu.AppendMenu(MF_STRING, ID_RT_ADD_RECORD, "Add record");
        if (row >= 0)
            menu.AppendMenu(MF_STRING, ID_RT_REMOVE_RECORD, "Remove record");
        menu.AppendMenu(MF_SEPARATOR);
    }
    if (column > 0) {
        menu.AppendMenu(MF_STRING, ID_RT_SORT_UP, "Sort up");
        menu.AppendMenu(MF_STRING, ID_RT_SORT_DOWN, "Sort down");
        menu.AppendMenu(MF_SEPARATOR);
    }
    menu.AppendMenu(MF_STRING, ID_RT_SAVE_TABLE, "Save table data");
    menu.AppendMenu(MF_STRING, ID_RT_SAVE_CSV, "Save as csv file");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, ID_RT_REFRESH, "Refresh");
    const QPoint at = QCursor::pos();
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x(), at.y(), this);
}

bool CRtGridDlg::IsModified() const {
    for (const auto& [id, t] : m_tables)
        if (t->IsModified())
            return true;
    return false;
}

bool CRtGridDlg::Save() {
    std::vector<SettingsDbTable*> tables;
    for (auto& [id, t] : m_tables)
        tables.push_back(t.get());
    return Save(tables);
}

void CRtGridDlg::OnSaveTable() {
    SettingsDbTable* t = Table(m_tableId);
    if (!t)
        return;
    if (!KOMPlus::Instance()->IsAttached()) {
        MessageBox(kRtNoWorkspace, kRtNoWorkspaceCaption, MB_OK);
        return;
    }
    EndEditing(m_grid);
    std::string error;
    const bool saved =
        IsAccessTableAvailable(m_tableId) && SaveAccessTables(*KOMPlus::Instance(), {t}, error);
    const std::string text = (saved ? "Successfully saved '" : "Failed to save '") + t->CName() + "' data." +
                             (error.empty() ? "" : "\n" + error);
    AfxMessageBox(text.c_str(), saved ? MB_OK : MB_OK | MB_ICONWARNING);
    Fill();
}

bool CRtGridDlg::Save(const std::vector<SettingsDbTable*>& tables) {
    std::string error;
    if (!SaveAccessTables(*KOMPlus::Instance(), tables, error) || !KOMPlus::Instance()->Save()) {
        AfxMessageBox(error.empty() ? "Failed to save the device access tables." : error.c_str(),
                      MB_OK | MB_ICONWARNING);
        Fill();
        return false;
    }
    return true;
}

void CRtGridDlg::OnOK() {
    EndEditing(m_grid); // the edit under way is part of what is saved
    if (!KOMPlus::Instance()->IsAttached() || Save())
        EndDialog(IDOK);
}

void CRtGridDlg::OnCancel() {
    EndEditing(m_grid);
    if (IsModified()) {
        const int answer = AfxMessageBox(kRtAskSave, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL || (answer == IDYES && !Save()))
            return;
    }
    EndDialog(IDCANCEL);
}

} // namespace discovery
