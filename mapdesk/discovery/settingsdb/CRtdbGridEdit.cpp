// Editing in the settings-database grid: the table widget's editors report
// the begin and end of an edit to the grid's parent, which hands them back to
// OnCellNotify; the end converts the text by the field's type and stores it
// in the record, or puts the text before the edit back.
#include "CRtdbGridWidget.h"

#include "discovery/SettingsDbIds.h"

#include "mfc/CWinApp.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

namespace discovery {

namespace {

// True while a cell shows the mask in place of its secret. The delegate asks this at each stage of
// an edit, so that the mask is neither offered for editing nor taken for typed text.
bool IsMaskedSecret(CRtdbGrid* grid, int row, int col) {
    return grid->CanReveal(row, col) && !grid->IsRevealed(row, col);
}

// The editor of a cell as its column kind asks, reporting the edit's begin
// and end; secrets are typed into a password field that starts empty.
class RtdbCellDelegate : public QStyledItemDelegate {
public:
    explicit RtdbCellDelegate(RtdbGridWidget* widget) : QStyledItemDelegate(widget), m_widget(widget) {}

    // Chooses the editor by the column's edit kind. Returning null opens none, so no end of edit
    // follows from the delegate. Widget rows start at 0 below the header, so the grid's row is one
    // higher.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        CRtdbGrid* grid = m_widget->Grid();
        const int row = index.row() + 1, col = index.column();
        const RtdbColumnEdit& edit = grid->GetColumnEditInfo(col);
        if (edit.kind == 6) {
            // The picker runs inside this call and stores its own result, so no editor is needed.
            m_widget->Notify(kRtGridPickReference, row, col);
            return nullptr;
        }
        if (grid->GetColumnValueType(col) == 3)
            return nullptr; // a check box toggles in place
        // Sent before the editor exists, while the cell still holds its old text: BeginCellEdit
        // saves that text for the comparison and for a possible rollback.
        m_widget->Notify(kRtGridBeginEdit, row, col);
        QWidget* editor = nullptr;
        if (edit.kind == 2 || edit.kind == 5) {
            auto* combo = new QComboBox(parent);
            combo->setEditable(edit.kind == 5);
            const std::vector<std::string> members = edit.list.empty() ? SplitRtdbList(edit.data) : edit.list;
            // A drop-down offers the texts; an open list its values.
            const size_t first = edit.kind == 2 ? 1 : 0, step = edit.list.empty() ? 1 : 2;
            // A ready list holds value and text in turn: from a, b, c, d a drop-down offers b and
            // d, an open list a and c. A list split from the data advances by one: from a, b, c a
            // drop-down offers b and c, an open list all three.
            for (size_t i = first; i < members.size(); i += step)
                combo->addItem(QString::fromStdString(members[i]));
            editor = combo;
        } else {
            auto* line = new QLineEdit(parent);
            if (edit.kind == 3 && !edit.data.empty()) {
                const QRegularExpression re(QString::fromStdString(edit.data));
                // With a pattern that does not compile the editor gets no validator, and the text
                // is checked only when the edit ends.
                if (re.isValid())
                    line->setValidator(new QRegularExpressionValidator(re, line));
            } else if (edit.kind == 4 && !edit.data.empty()) {
                line->setInputMask(QString::fromStdString(edit.data));
            }
            if (IsMaskedSecret(grid, row, col))
                line->setEchoMode(QLineEdit::Password);
            editor = line;
        }
        // Remembered so that EndEditing can commit this editor from outside the delegate.
        m_widget->SetEditor(editor);
        return editor;
    }

    // Fills the editor from the grid's cell. For a masked secret the line stays empty, since
    // showing the mask would let it be edited and stored as the secret.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        CRtdbGrid* grid = m_widget->Grid();
        const int row = index.row() + 1, col = index.column();
        const QString text = QString::fromStdString(grid->GetItemText(row, col));
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            combo->setCurrentText(text);
            return;
        }
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setText(IsMaskedSecret(grid, row, col) ? QString() : text);
    }

    // Puts the editor's text into the cell first and reports the end afterwards, because
    // EndCellEdit reads the new text from the cell. When a masked secret's editor is left empty
    // the cell keeps its mask, so EndCellEdit sees no change and stores nothing.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        CRtdbGrid* grid = m_widget->Grid();
        const int row = index.row() + 1, col = index.column();
        QString text;
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            text = combo->currentText();
        else if (auto* line = qobject_cast<QLineEdit*>(editor))
            text = line->text();
        // A secret's editor left empty keeps the secret.
        if (!(text.isEmpty() && IsMaskedSecret(grid, row, col)))
            grid->SetItemText(row, col, text.toStdString());
        m_widget->Notify(kRtGridEndEdit, row, col);
    }

private:
    RtdbGridWidget* m_widget;
};

} // namespace

RtdbGridWidget::RtdbGridWidget(CRtdbGrid* grid, QWidget* parent) : QTableWidget(parent), m_owner(grid) {
    setObjectName("RtdbGrid");
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed); // no row resizing
    horizontalHeader()->setSortIndicatorShown(false);           // no sorting by header click
    horizontalHeader()->setMinimumSectionSize(8);
    // Rows are reordered only by the grid's own sort commands.
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    // A view does not take ownership of its delegate; the widget passed as parent deletes it.
    setItemDelegate(new RtdbCellDelegate(this));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // A click outside the selection selects the clicked cell. A click inside it moves only the
        // focus and keeps the selection, which the row and fill items of the context menu depend
        // on.
        const QModelIndex index = indexAt(at);
        if (index.isValid() && !selectionModel()->isSelected(index))
            setCurrentIndex(index);
        else if (index.isValid())
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        Notify(kRtGridRightClick, index.isValid() ? index.row() + 1 : -1,
               index.isValid() ? index.column() : -1);
    });
    horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(horizontalHeader(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const int col = horizontalHeader()->logicalIndexAt(at);
        // The sort and fixed column commands act on the focus column, so it moves to the clicked
        // header while the row and the selection stay. Without rows there is no cell that could
        // take the focus.
        if (col >= 0 && rowCount() > 0)
            setCurrentCell(currentRow() < 0 ? 0 : currentRow(), col, QItemSelectionModel::NoUpdate);
        Notify(kRtGridRightClick, col >= 0 ? 0 : -1, col);
    });
    // A click into a fixed column selects its row as a whole.
    connect(this, &QTableWidget::cellPressed, this, [this](int row, int col) {
        // Adds the row without clearing what is already selected; the context menu offers its
        // record commands for rows selected this way.
        if (col < m_owner->GetFixedColumnCount())
            selectionModel()->select(model()->index(row, col),
                                     QItemSelectionModel::Rows | QItemSelectionModel::Select);
    });
    // This signal also fires for changes made by code, so OnWidgetCellChanged has to filter out
    // all but check box clicks.
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        m_owner->OnWidgetCellChanged(item->row() + 1, item->column());
    });
}

// Reports a grid event to the parent as WM_NOTIFY. SendMessage returns only after the parent has
// handled it, so the structure can live on the stack. Without a parent or a window handle the
// event is dropped and the result is 0.
LRESULT RtdbGridWidget::Notify(int code, int row, int col) {
    CWnd* parent = m_owner->GetParent();
    if (!parent || !m_owner->m_hWnd)
        return 0;
    NM_RTGRIDVIEW nm;
    nm.hdr.hwndFrom = m_owner->m_hWnd;
    nm.hdr.idFrom = static_cast<UINT_PTR>(m_owner->GetDlgCtrlID());
    nm.hdr.code = static_cast<UINT>(code);
    nm.iRow = row;
    nm.iColumn = col;
    return parent->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm.hdr));
}

// Commits an open editor as if the user had finished it: commitData leads through setModelData to
// EndCellEdit, which stores the text or puts the old one back. The editor closes in both cases.
void RtdbGridWidget::EndEditing() {
    if (state() != EditingState || !m_editor)
        return;
    QWidget* editor = m_editor;
    // Cleared before the commit, which may open a message box, so that a nested call finds no
    // editor and does not commit twice.
    m_editor = nullptr;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void CRtdbGrid::EndEditing() {
    if (m_grid)
        static_cast<RtdbGridWidget*>(m_grid.data())->EndEditing();
}

// Receives the notifications that the parent passes back. For the end of an edit the result tells
// whether the text was accepted; for the other codes, whether the event was used up.
bool CRtdbGrid::OnCellNotify(UINT controlId, NMHDR* notify) {
    if (controlId != IDC_RT_GRID || !notify)
        return false;
    const auto* nm = reinterpret_cast<const NM_RTGRIDVIEW*>(notify);
    switch (static_cast<int>(notify->code)) {
    case kRtGridBeginEdit:
        BeginCellEdit(nm->iRow, nm->iColumn);
        return false;
    case kRtGridEndEdit:
        return EndCellEdit(nm->iRow, nm->iColumn);
    case kRtGridRightClick:
        if (nm->iRow < 0 || nm->iColumn < 0)
            return false;
        ShowContextMenu(nm->iRow, nm->iColumn);
        return true;
    case kRtGridPickReference:
        PickReference(nm->iRow, nm->iColumn);
        return false;
    default:
        return false;
    }
}

// There is room for one old text only, so a second edit begun before the first has ended would
// overwrite it. OnReplace therefore ends any open edit before its dialog runs.
void CRtdbGrid::BeginCellEdit(int row, int col) {
    m_textBeforeEdit = GetItemText(row, col);
}

void CRtdbGrid::RejectEdit(int row, int col) {
    SetItemText(row, col, m_textBeforeEdit);
    Redraw();
}

// Turns the cell's text into the field's bytes, stores them and marks the record. Each failure
// puts the old text back and returns false. The order matters: the record is marked only after the
// table has taken the bytes.
bool CRtdbGrid::EndCellEdit(int row, int col) {
    const std::string typed = GetItemText(row, col);
    // Unchanged text counts as success but leaves the record unmarked.
    if (typed == m_textBeforeEdit)
        return true;
    const int field = col - m_numberColumn;
    if (!m_table || row < 1 || field < 0 || field >= static_cast<int>(m_table->Fields().size())) {
        RejectEdit(row, col);
        return false;
    }
    const SettingsDbField& f = m_table->Fields()[field];
    // With translation on, the cell shows a text that stands for a value, and the field needs the
    // value.
    const std::string value = m_translate ? GetValueString(col, typed) : typed;
    std::vector<unsigned char> bytes;
    std::string shown;
    if (!ParseFieldText(f.type, f.size, value, bytes, shown)) {
        // The old text returns before the message box opens, so the refused text is not left in
        // the grid behind it.
        RejectEdit(row, col);
        AfxMessageBox(("'" + typed + "' is not a valid value of '" + f.cName + "'.").c_str(),
                      MB_OK | MB_ICONWARNING);
        return false;
    }
    // The record is looked up by its id rather than by the grid row, and ids below 1 are refused.
    const int id = RecordIdOfRow(row);
    if (id < 1) {
        RejectEdit(row, col);
        AfxMessageBox(kRtRowDataError, MB_OK);
        return false;
    }
    const int tableRow = m_table->FindIDExclusive(id);
    std::string error;
    if (tableRow < 0 || !m_table->SetFieldDataAt(tableRow, field, bytes, error)) {
        RejectEdit(row, col);
        if (!error.empty())
            AfxMessageBox(error.c_str(), MB_OK | MB_ICONWARNING);
        return false;
    }
    m_table->SetRecordVersionInfo(tableRow);
    // A cut text is shown cut; a secret is shown masked again.
    if (f.secret)
        SetItemText(row, col, RawCellText(tableRow, field));
    else if (shown != value)
        SetItemText(row, col, shown);
    Redraw();
    return true;
}

// Turns a click on a check box into a complete edit. The item's text still holds the old value: if
// it is 0 and the box is now checked, the begin saves 0, the cell becomes 1 and the end stores it.
// When state and text agree there is nothing to do, which also stops the signal caused by writing
// the text.
void CRtdbGrid::OnWidgetCellChanged(int row, int col) {
    if (m_filling || !m_grid || GetColumnValueType(col) != 3 || row < 1)
        return;
    QTableWidgetItem* item = m_grid->item(row - 1, col);
    if (!item || !(item->flags() & Qt::ItemIsUserCheckable))
        return;
    const std::string now = item->checkState() == Qt::Checked ? "1" : "0";
    if (now == item->text().toStdString())
        return;
    auto* widget = static_cast<RtdbGridWidget*>(m_grid.data());
    widget->Notify(kRtGridBeginEdit, row, col);
    SetItemText(row, col, now);
    widget->Notify(kRtGridEndEdit, row, col);
}

// Tells whether the cell belongs to a secret field of an existing record, revealed or not. With
// the number column shown, column 3 is field 2; the bounds are tested before the field is read.
bool CRtdbGrid::CanReveal(int row, int col) const {
    const int field = col - m_numberColumn;
    return m_table && row >= 1 && field >= 0 && field < static_cast<int>(m_table->Fields().size()) &&
           m_table->Fields()[field].secret && TableRowOfGridRow(row) >= 0;
}

bool CRtdbGrid::IsRevealed(int row, int col) const {
    return CanReveal(row, col) && m_table->IsRevealed(TableRowOfGridRow(row), col - m_numberColumn);
}

void CRtdbGrid::OnRevealSecret() {
    const int row = FocusRow(), col = FocusColumn();
    if (!CanReveal(row, col))
        return;
    // The edit must end before the state flips. An empty password editor means that the secret is
    // kept only while it is masked; after the flip the same empty text would be stored as the new
    // value.
    EndEditing();
    const int tableRow = TableRowOfGridRow(row), field = col - m_numberColumn;
    m_table->Reveal(tableRow, field, !m_table->IsRevealed(tableRow, field));
    // Read again after the flip, so the cell changes between the mask and the secret's text.
    SetItemText(row, col, RawCellText(tableRow, field));
    Redraw();
}

} // namespace discovery
