// The property grid over a two-column tree with persistent editors.
#include "xtp/PropertyGrid.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <climits>

void CXTPPropertyGridInplaceEdit::SetLimitText(int nMax) {
    if (edit_)
        edit_->setMaxLength(nMax > 0 ? nMax : 32767);
}

CXTPPropertyGridItem::CXTPPropertyGridItem(LPCTSTR caption, LPCTSTR value)
    : value_(value), caption_(caption) {}

CXTPPropertyGridItem::~CXTPPropertyGridItem() = default;

void CXTPPropertyGridItem::SetValue(LPCTSTR value) {
    value_ = value;
    if (auto* edit = qobject_cast<QLineEdit*>(editor_.data()); edit && edit->text() != value_.ToQString())
        edit->setText(value_.ToQString());
    ShowValue();
}

void CXTPPropertyGridItem::OnValueChanged(LPCTSTR value) {
    SetValue(value);
    if (grid_)
        grid_->Notify(XTP_PGN_ITEMVALUE_CHANGED, this);
}

CXTPPropertyGridItem* CXTPPropertyGridItem::AddChildItem(CXTPPropertyGridItem* item) {
    children_.emplace_back(item);
    if (grid_ && row_) {
        auto* row = new QTreeWidgetItem(row_);
        item->Place(grid_, row);
    }
    return item;
}

void CXTPPropertyGridItem::Expand() {
    if (row_)
        row_->setExpanded(true);
}

BOOL CXTPPropertyGridItem::IsExpanded() const {
    return row_ && row_->isExpanded();
}

QWidget* CXTPPropertyGridItem::CreateEditor(QWidget* parent) {
    auto* edit = new QLineEdit(value_.ToQString(), parent);
    inplace_.SetEdit(edit);
    // The edit begins when the editor takes the focus: the owner may limit it.
    struct FocusWatch : QObject {
        CXTPPropertyGridItem* item;
        explicit FocusWatch(CXTPPropertyGridItem* i, QObject* p) : QObject(p), item(i) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::FocusIn && item->grid_)
                item->grid_->Notify(XTP_PGN_EDIT_CHANGED, item);
            return false;
        }
    };
    edit->installEventFilter(new FocusWatch(this, edit));
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [this, edit] {
        if (edit->text() != value_.ToQString())
            OnValueChanged(edit->text().toUtf8().constData());
    });
    return edit;
}

void CXTPPropertyGridItem::Place(CXTPPropertyGrid* grid, QTreeWidgetItem* row) {
    grid_ = grid;
    row_ = row;
    row->setText(0, caption_.ToQString());
    row->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(this)));
    if (row->parent() != nullptr) {
        editor_ = CreateEditor(grid->tree_);
        grid->tree_->setItemWidget(row, 1, editor_);
        ShowValue();
    } else {
        QFont f = row->font(0);
        f.setBold(true);
        row->setFont(0, f);
        row->setFirstColumnSpanned(true);
    }
    for (auto& child : children_)
        child->Place(grid, new QTreeWidgetItem(row));
}

CXTPPropertyGridItemNumber::CXTPPropertyGridItemNumber(LPCTSTR caption, long value)
    : CXTPPropertyGridItem(caption, std::to_string(value).c_str()) {}

long CXTPPropertyGridItemNumber::GetNumber() const {
    return std::atol(value_.GetString());
}

void CXTPPropertyGridItemNumber::SetNumber(long value) {
    SetValue(std::to_string(value).c_str());
}

QWidget* CXTPPropertyGridItemNumber::CreateEditor(QWidget* parent) {
    auto* spin = new QSpinBox(parent);
    spin->setRange(INT_MIN, INT_MAX);
    QObject::connect(spin, &QSpinBox::valueChanged, spin, [this](int v) {
        if (v != GetNumber())
            OnValueChanged(std::to_string(v).c_str());
    });
    return spin;
}

void CXTPPropertyGridItemNumber::ShowValue() {
    if (auto* spin = qobject_cast<QSpinBox*>(editor_.data()); spin && spin->value() != GetNumber())
        spin->setValue(static_cast<int>(GetNumber()));
}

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
    QObject::connect(spin, &QDoubleSpinBox::valueChanged, spin, [this](double v) {
        if (v != GetDouble())
            OnValueChanged(QString::number(v, 'g', 15).toUtf8().constData());
    });
    return spin;
}

void CXTPPropertyGridItemDouble::ShowValue() {
    if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor_.data()); spin && spin->value() != GetDouble())
        spin->setValue(GetDouble());
}

CXTPPropertyGridItemBool::CXTPPropertyGridItemBool(LPCTSTR caption, BOOL value)
    : CXTPPropertyGridItem(caption, value ? "True" : "False") {}

BOOL CXTPPropertyGridItemBool::GetBool() const {
    return value_ == "True";
}

void CXTPPropertyGridItemBool::SetBool(BOOL value) {
    SetValue(value ? "True" : "False");
}

QWidget* CXTPPropertyGridItemBool::CreateEditor(QWidget* parent) {
    auto* box = new QCheckBox(parent);
    QObject::connect(box, &QCheckBox::toggled, box, [this](bool on) {
        if (on != (GetBool() != FALSE))
            OnValueChanged(on ? "True" : "False");
    });
    return box;
}

void CXTPPropertyGridItemBool::ShowValue() {
    if (auto* box = qobject_cast<QCheckBox*>(editor_.data()); box && box->isChecked() != (GetBool() != FALSE))
        box->setChecked(GetBool() != FALSE);
}

CXTPPropertyGrid::CXTPPropertyGrid() = default;
CXTPPropertyGrid::~CXTPPropertyGrid() = default;

QWidget* CXTPPropertyGrid::CreateWidget(QWidget* parent, DWORD) {
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    tree_ = new QTreeWidget(box);
    tree_->setColumnCount(2);
    tree_->header()->hide();
    tree_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    tree_->header()->setStretchLastSection(true);
    help_ = new QLabel(box);
    help_->setWordWrap(true);
    help_->setMinimumHeight(40);
    help_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    help_->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(tree_, 1);
    layout->addWidget(help_);
    QObject::connect(tree_, &QTreeWidget::currentItemChanged, tree_, [this](QTreeWidgetItem* row) {
        auto* item =
            row ? reinterpret_cast<CXTPPropertyGridItem*>(row->data(0, Qt::UserRole).value<quintptr>())
                : nullptr;
        help_->setText(item ? QString("<b>%1</b><br>%2")
                                  .arg(item->GetCaption().ToQString().toHtmlEscaped(),
                                       item->GetDescription().ToQString().toHtmlEscaped())
                            : QString());
    });
    return box;
}

BOOL CXTPPropertyGrid::Create(const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, pParentWnd, nID);
}

void CXTPPropertyGrid::ShowHelp(BOOL bShow) {
    if (help_)
        help_->setVisible(bShow != FALSE);
}

CXTPPropertyGridItem* CXTPPropertyGrid::AddCategory(LPCTSTR caption) {
    categories_.push_back(std::make_unique<CXTPPropertyGridItem>(caption));
    CXTPPropertyGridItem* category = categories_.back().get();
    if (tree_)
        category->Place(this, new QTreeWidgetItem(tree_));
    return category;
}

namespace {
CXTPPropertyGridItem* Find(const std::vector<std::unique_ptr<CXTPPropertyGridItem>>& items, UINT id) {
    for (const auto& item : items) {
        if (item->GetID() == id && id != 0)
            return item.get();
        if (CXTPPropertyGridItem* found = Find(item->GetChilds(), id))
            return found;
    }
    return nullptr;
}
} // namespace

CXTPPropertyGridItem* CXTPPropertyGrid::FindItem(UINT id) const {
    return Find(categories_, id);
}

void CXTPPropertyGrid::Notify(WPARAM code, CXTPPropertyGridItem* item) {
    if (CWnd* parent = GetParent())
        parent->SendMessage(XTPWM_PROPERTYGRID_NOTIFY, code, reinterpret_cast<LPARAM>(item));
}
