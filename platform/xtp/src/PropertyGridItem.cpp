// The items of the property grid and their value editors. Every connection
// of an editor is made in the item's guard object, so nothing reaches an
// item once it is taken out of its grid.
#include "xtp/PropertyGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>

#include <climits>

// Keeps property values as text and shows them through editors in the second column of the tree: a
// line edit, spin box or check box, or a combo box once the item has constraints. A user's edit
// runs from the widget's signal through OnValueChanged to SetValue and then to the grid's parent,
// while a value set by code goes through SetValue alone. Place builds the row and editor,
// RebuildEditor replaces the editor when constraints or buttons change, and Unplace cuts the item
// off. The guard must exist before an editor is created, since the editor's connections are made
// in it.
void CXTPPropertyGridInplaceEdit::SetLimitText(int nMax) {
    if (edit_)
        edit_->setMaxLength(nMax > 0 ? nMax : 32767);
}

void CXTPPropertyGridInplaceButton::OnClick() {
    if (item_ && item_->GetGrid())
        item_->GetGrid()->NotifyData(XTP_PGN_INPLACEBUTTONDOWN, reinterpret_cast<LPARAM>(this));
}

// Takes ownership of the button. The item pointer is set first, as OnClick needs it to reach the
// grid; the rebuild then shows the button at once if the item has a row.
CXTPPropertyGridInplaceButton*
CXTPPropertyGridInplaceButtons::AddButton(CXTPPropertyGridInplaceButton* button) {
    button->item_ = item_;
    buttons_.emplace_back(button);
    item_->RebuildEditor();
    return button;
}

CXTPPropertyGridInplaceButton* CXTPPropertyGridInplaceButtons::Find(UINT id) const {
    for (const auto& b : buttons_)
        if (b->GetID() == id)
            return b.get();
    return nullptr;
}

// Duplicates are kept, and FindConstraint then returns the first of them. The result is the index
// of the new value.
int CXTPPropertyGridItemConstraints::AddConstraint(LPCTSTR value) {
    values_.emplace_back(value);
    item_->RebuildEditor();
    return GetCount() - 1;
}

int CXTPPropertyGridItemConstraints::FindConstraint(LPCTSTR value) const {
    for (size_t i = 0; i < values_.size(); ++i)
        if (values_[i].str() == value)
            return static_cast<int>(i);
    return -1;
}

void CXTPPropertyGridItemConstraints::RemoveAll() {
    values_.clear();
    item_->RebuildEditor();
}

CXTPPropertyGridItem::CXTPPropertyGridItem(LPCTSTR caption, LPCTSTR value)
    : value_(value), caption_(caption) {}

// An item destroyed while still placed may be the selected one, so the grid has to drop its
// pointer. After Unplace there is no grid to tell.
CXTPPropertyGridItem::~CXTPPropertyGridItem() {
    if (grid_)
        grid_->ForgetItem(this);
}

// Brings the editor in line with the new value without notifying the parent. The value is stored
// before a widget is touched, so a change signal raised by ShowValue finds nothing different and
// stops there.
void CXTPPropertyGridItem::SetValue(LPCTSTR value) {
    value_ = value;
    if (control_)
        control_->setToolTip(value_.ToQString()); // the whole value, however narrow the column
    // Equal text is left alone, because setText would move the cursor.
    if (auto* edit = qobject_cast<QLineEdit*>(control_.data()); edit && edit->text() != value_.ToQString()) {
        edit->setText(value_.ToQString());
        if (!edit->hasFocus())
            edit->setCursorPosition(0); // a long value shows its beginning
    }
    if (auto* list = qobject_cast<QComboBox*>(control_.data())) {
        int i = list->findText(value_.ToQString());
        // A value outside the constraints is added to the combo box but not to constraints_. With
        // A and B listed and the value C, findText gives -1, C is appended as index 2, and 2 is
        // selected.
        if (i < 0) {
            list->addItem(value_.ToQString());
            i = list->count() - 1;
        }
        list->setCurrentIndex(i);
    }
    ShowValue();
}

void CXTPPropertyGridItem::OnValueChanged(LPCTSTR value) {
    SetValue(value);
    // Last: the receiver may rebuild the grid and so delete this item.
    if (grid_)
        grid_->Notify(XTP_PGN_ITEMVALUE_CHANGED, this);
}

// Asks the parent for leave to edit. A read-only item refuses without asking, and an item outside
// a grid agrees because there is nobody to ask. Otherwise the parent refuses by setting bCancel in
// the structure, which lives only for the duration of the message.
bool CXTPPropertyGridItem::OnEditBegins() {
    if (readOnly_)
        return false;
    if (!grid_)
        return true;
    XTP_PROPERTYGRID_NOTIFYEDIT edit;
    edit.strValue = value_;
    edit.pItem = this;
    grid_->NotifyData(XTP_PGN_EDIT_CHANGED, reinterpret_cast<LPARAM>(&edit));
    return edit.bCancel == FALSE;
}

void CXTPPropertyGridItem::SetReadOnly(BOOL readOnly) {
    readOnly_ = readOnly;
    ApplyReadOnly();
}

// Must run again after an editor is built, since a new widget knows nothing of readOnly_. Editors
// other than a line edit are disabled as a whole.
void CXTPPropertyGridItem::ApplyReadOnly() {
    if (auto* edit = qobject_cast<QLineEdit*>(control_.data())) {
        // A value that takes no edit reads as plain text.
        edit->setReadOnly(readOnly_ != FALSE);
        edit->setFrame(readOnly_ == FALSE);
    } else if (control_)
        control_->setEnabled(readOnly_ == FALSE);
}

// Takes ownership of the item. Under a parent that has no row yet, the child waits and gets its
// row when the parent is placed.
CXTPPropertyGridItem* CXTPPropertyGridItem::AddChildItem(CXTPPropertyGridItem* item) {
    item->parent_ = this;
    children_.emplace_back(item);
    if (grid_ && row_)
        item->Place(grid_, new QTreeWidgetItem(row_));
    return item;
}

// Compares the direct children first and only then searches below them, so of two equal captions a
// direct child wins over a deeper item.
CXTPPropertyGridItem* CXTPPropertyGridItem::FindItem(LPCTSTR caption) const {
    for (const auto& child : children_)
        if (child->caption_.str() == caption)
            return child.get();
    for (const auto& child : children_)
        if (CXTPPropertyGridItem* found = child->FindItem(caption))
            return found;
    return nullptr;
}

void CXTPPropertyGridItem::Expand() {
    expandWanted_ = true;
    if (row_)
        row_->setExpanded(true);
}

void CXTPPropertyGridItem::Collapse() {
    expandWanted_ = false;
    if (row_)
        row_->setExpanded(false);
}

// Once there is a row it is asked directly, as the user can open or close it without expandWanted_
// changing.
BOOL CXTPPropertyGridItem::IsExpanded() const {
    return row_ ? row_->isExpanded() : expandWanted_;
}

// Making the row current raises the tree's signal, so selecting from code updates the help text
// and notifies the parent just as a click does.
void CXTPPropertyGridItem::Select() {
    if (grid_ && row_ && grid_->tree_)
        grid_->tree_->setCurrentItem(row_);
}

QWidget* CXTPPropertyGridItem::CreateEditor(QWidget* parent) {
    auto* edit = new QLineEdit(value_.ToQString(), parent);
    edit->setCursorPosition(0);
    inplace_.SetEdit(edit);
    // The edit begins when the editor takes the focus: the owner may limit
    // or refuse it; a refused edit leaves the editor read-only until it
    // loses the focus.
    struct FocusWatch : QObject {
        CXTPPropertyGridItem* item;
        QLineEdit* edit;
        FocusWatch(CXTPPropertyGridItem* i, QLineEdit* e, QObject* p) : QObject(p), item(i), edit(e) {}
        bool eventFilter(QObject*, QEvent* e) override {
            // A read-only item is skipped here, so focusing it sends the parent no request.
            if (e->type() == QEvent::FocusIn && !item->readOnly_)
                edit->setReadOnly(!item->OnEditBegins());
            else if (e->type() == QEvent::FocusOut)
                edit->setReadOnly(item->readOnly_ != FALSE);
            return false;
        }
    };
    // The guard is the filter's parent, so replacing or resetting the guard also removes the
    // filter with its plain pointer to this item.
    edit->installEventFilter(new FocusWatch(this, edit, guard_.get()));
    // This signal comes on Enter and again when the focus leaves. Comparing with value_ lets the
    // first one commit and makes the second do nothing.
    QObject::connect(edit, &QLineEdit::editingFinished, guard_.get(), [this, edit] {
        if (!edit->isReadOnly() && edit->text() != value_.ToQString())
            OnValueChanged(edit->text().toUtf8().constData());
    });
    return edit;
}

QWidget* CXTPPropertyGridItem::CreateListEditor(QWidget* parent) {
    auto* list = new QComboBox(parent);
    for (int i = 0; i < constraints_.GetCount(); ++i)
        list->addItem(constraints_.GetAt(i).ToQString());
    // Unlike currentIndexChanged, activated is raised by the user's choice alone, so the
    // setCurrentIndex call in SetValue does not come back here.
    QObject::connect(list, &QComboBox::activated, guard_.get(), [this, list](int i) {
        const QString text = list->itemText(i);
        if (text != value_.ToQString() && OnEditBegins())
            OnValueChanged(text.toUtf8().constData());
        else if (text != value_.ToQString())
            SetValue(value_); // refused: the list shows the value again
    });
    return list;
}

QWidget* CXTPPropertyGridItem::CreateCell(QWidget* parent) {
    // Constraints take precedence over the item's own editor type: a number with constraints gets
    // a combo box too.
    QWidget* control = constraints_.GetCount() > 0 ? CreateListEditor(parent) : CreateEditor(parent);
    // Keeps the value editor itself, not the cell around it, because SetValue and ApplyReadOnly
    // cast control_ to the concrete widget type.
    control_ = control;
    if (buttons_.GetCount() == 0)
        return control;
    auto* cell = new QWidget(parent);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    control->setParent(cell);
    row->addWidget(control, 1);
    for (int i = 0; i < buttons_.GetCount(); ++i) {
        CXTPPropertyGridInplaceButton* button = buttons_.GetAt(i);
        auto* press = new QToolButton(cell);
        press->setText(button->GetCaption().ToQString());
        press->setObjectName(QString("inplace%1").arg(button->GetID()));
        QObject::connect(press, &QToolButton::clicked, guard_.get(), [button] { button->OnClick(); });
        row->addWidget(press);
    }
    return cell;
}

// Without a row there is nothing to rebuild; Place creates the editor later from the constraints
// and buttons gathered by then.
void CXTPPropertyGridItem::RebuildEditor() {
    if (!grid_ || !row_ || IsCategory() || !grid_->tree_)
        return;
    // A new guard drops the old editor's connections.
    guard_ = std::make_unique<QObject>();
    editor_ = CreateCell(grid_->tree_);
    // The tree owns the cell and deletes the one it replaces. The old connections are already
    // gone, so an editor closed here commits nothing.
    grid_->tree_->setItemWidget(row_, 1, editor_);
    SetValue(value_);
    ApplyReadOnly();
}

// Gives the item and its descendants their rows. The guard comes before CreateCell, which connects
// to it, and the value and read-only state are applied once the editor exists.
void CXTPPropertyGridItem::Place(CXTPPropertyGrid* grid, QTreeWidgetItem* row) {
    grid_ = grid;
    row_ = row;
    guard_ = std::make_unique<QObject>();
    row->setText(0, caption_.ToQString());
    row->setToolTip(0, caption_.ToQString());
    row->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(this)));
    if (!IsCategory()) {
        editor_ = CreateCell(grid->tree_);
        grid->tree_->setItemWidget(row, 1, editor_);
        SetValue(value_);
        ApplyReadOnly();
    } else {
        QFont f = row->font(0);
        f.setBold(true);
        row->setFont(0, f);
        row->setFirstColumnSpanned(true);
    }
    for (auto& child : children_)
        child->Place(grid, new QTreeWidgetItem(row));
    // Carries out an Expand that was called before there was a row.
    if (expandWanted_)
        row->setExpanded(true);
}

// Dropping the guard ends the editor's connections and its focus filter. The row and widgets are
// left to the tree that owns them, and the children are cut off the same way.
void CXTPPropertyGridItem::Unplace() {
    guard_.reset();
    grid_ = nullptr;
    row_ = nullptr;
    for (auto& child : children_)
        child->Unplace();
}

CXTPPropertyGridItemNumber::CXTPPropertyGridItemNumber(LPCTSTR caption, long value)
    : CXTPPropertyGridItem(caption, std::to_string(value).c_str()) {}

// Text that does not start with a number reads as 0, and trailing text is ignored: "12 mm" gives
// 12.
long CXTPPropertyGridItemNumber::GetNumber() const {
    return std::atol(value_.GetString());
}

void CXTPPropertyGridItemNumber::SetNumber(long value) {
    SetValue(std::to_string(value).c_str());
}

QWidget* CXTPPropertyGridItemNumber::CreateEditor(QWidget* parent) {
    auto* spin = new QSpinBox(parent);
    // The default range of a spin box is 0 to 99, which would clamp other values.
    spin->setRange(INT_MIN, INT_MAX);
    QObject::connect(spin, &QSpinBox::valueChanged, guard_.get(), [this](int v) {
        // When SetNumber moves the spin box, value_ already holds the new number, so only a change
        // made in the box is announced.
        if (v != GetNumber())
            OnValueChanged(std::to_string(v).c_str());
    });
    return spin;
}

void CXTPPropertyGridItemNumber::ShowValue() {
    if (auto* spin = qobject_cast<QSpinBox*>(control_.data()); spin && spin->value() != GetNumber())
        spin->setValue(static_cast<int>(GetNumber()));
}

// Fifteen significant digits keep the text short: 0.1 is stored as "0.1" and not as
// 0.10000000000000001.
CXTPPropertyGridItemDouble::CXTPPropertyGridItemDouble(LPCTSTR caption, double value)
    : CXTPPropertyGridItem(caption, QString::number(value, 'g', 15).toUtf8().constData()) {}

double CXTPPropertyGridItemDouble::GetDouble() const {
    return std::atof(value_.GetString());
}

void CXTPPropertyGridItemDouble::SetDouble(double value) {
    SetValue(QString::number(value, 'g', 15).toUtf8().constData());
}

QWidget* CXTPPropertyGridItemDouble::CreateEditor(QWidget* parent) {
    auto* spin = new QDoubleSpinBox(parent);
    spin->setRange(-1e15, 1e15);
    spin->setDecimals(6);
    QObject::connect(spin, &QDoubleSpinBox::valueChanged, guard_.get(), [this](double v) {
        if (v != GetDouble())
            OnValueChanged(QString::number(v, 'g', 15).toUtf8().constData());
    });
    return spin;
}

void CXTPPropertyGridItemDouble::ShowValue() {
    if (auto* spin = qobject_cast<QDoubleSpinBox*>(control_.data()); spin && spin->value() != GetDouble())
        spin->setValue(GetDouble());
}

CXTPPropertyGridItemBool::CXTPPropertyGridItemBool(LPCTSTR caption, BOOL value)
    : CXTPPropertyGridItem(caption, value ? "True" : "False") {}

// The comparison is exact, so "true" or "1" counts as false.
BOOL CXTPPropertyGridItemBool::GetBool() const {
    return value_ == "True";
}

void CXTPPropertyGridItemBool::SetBool(BOOL value) {
    SetValue(value ? "True" : "False");
}

QWidget* CXTPPropertyGridItemBool::CreateEditor(QWidget* parent) {
    auto* box = new QCheckBox(parent);
    QObject::connect(box, &QCheckBox::toggled, guard_.get(), [this](bool on) {
        // A box that already agrees with the value was set by ShowValue and not by the user, so
        // nothing is announced.
        if (on != (GetBool() != FALSE))
            OnValueChanged(on ? "True" : "False");
    });
    return box;
}

void CXTPPropertyGridItemBool::ShowValue() {
    if (auto* box = qobject_cast<QCheckBox*>(control_.data());
        box && box->isChecked() != (GetBool() != FALSE))
        box->setChecked(GetBool() != FALSE);
}
