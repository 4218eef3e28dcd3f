// The property grid over a two-column tree with persistent editors: the
// caption column always shows whole captions.
#include "xtp/PropertyGrid.h"

#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

// Shows properties in a two-column tree with a help pane below it and reports events to the parent
// window as messages. The categories live in categories_ whether or not the window exists; placing
// one gives it and its descendants rows in the tree. A row carries the address of its item, and
// that is how a change of the current row leads to selected_, the help text and a notification.
// Both ResetContent and the destructor unplace the items before anything is destroyed.
CXTPPropertyGrid::CXTPPropertyGrid() = default;

// Unplacing clears the grid pointer of the items, so their destructors, which run after this body,
// no longer call ForgetItem on a grid that is being torn down.
CXTPPropertyGrid::~CXTPPropertyGrid() {
    selected_ = nullptr;
    for (auto& category : categories_)
        category->Unplace();
}

QWidget* CXTPPropertyGrid::CreateWidget(QWidget* parent, DWORD) {
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    tree_ = new QTreeWidget(box);
    tree_->setColumnCount(2);
    tree_->header()->hide();
    tree_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    tree_->header()->setMinimumSectionSize(60);
    tree_->header()->setStretchLastSection(true);
    tree_->setTextElideMode(Qt::ElideNone);
    help_ = new QLabel(box);
    help_->setWordWrap(true);
    help_->setMinimumHeight(40);
    help_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    help_->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(tree_, 1);
    layout->addWidget(help_);
    QObject::connect(tree_, &QTreeWidget::currentItemChanged, tree_,
                     [this](QTreeWidgetItem* row) { OnCurrentRowChanged(row); });
    // Items added before the window existed.
    for (auto& category : categories_)
        category->Place(this, new QTreeWidgetItem(tree_));
    return box;
}

void CXTPPropertyGrid::OnCurrentRowChanged(QTreeWidgetItem* row) {
    // Place stored the item's address in the row. A null row means nothing is current: the help
    // pane is emptied and no message goes out.
    auto* item =
        row ? reinterpret_cast<CXTPPropertyGridItem*>(row->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
    selected_ = item;
    if (help_)
        help_->setText(item ? QString("<b>%1</b><br>%2")
                                  .arg(item->GetCaption().ToQString().toHtmlEscaped(),
                                       item->GetDescription().ToQString().toHtmlEscaped())
                            : QString());
    if (item)
        Notify(XTP_PGN_SELECTION_CHANGED, item);
}

BOOL CXTPPropertyGrid::Create(const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, pParentWnd, nID);
}

void CXTPPropertyGrid::ShowHelp(BOOL bShow) {
    if (help_)
        help_->setVisible(bShow != FALSE);
}

BOOL CXTPPropertyGrid::IsHelpVisible() const {
    return help_ && !help_->isHidden();
}

void CXTPPropertyGrid::ResetContent() {
    selected_ = nullptr;
    // Editors lose their connections first, so that closing a focused editor
    // commits nothing into items that are going away.
    for (auto& category : categories_)
        category->Unplace();
    if (tree_) {
        // Clearing the tree can change its current row; with signals blocked, that cannot reach
        // OnCurrentRowChanged in the middle of the reset.
        QSignalBlocker block(tree_);
        tree_->clear();
    }
    if (help_)
        help_->clear();
    // Freed last, because the rows held plain addresses of these items.
    categories_.clear();
}

CXTPPropertyGridItem* CXTPPropertyGrid::AddCategory(LPCTSTR caption) {
    categories_.push_back(std::make_unique<CXTPPropertyGridItem>(caption));
    CXTPPropertyGridItem* category = categories_.back().get();
    category->Expand();
    if (tree_)
        category->Place(this, new QTreeWidgetItem(tree_));
    return category;
}

namespace {
CXTPPropertyGridItem* Find(const std::vector<std::unique_ptr<CXTPPropertyGridItem>>& items, UINT id) {
    for (const auto& item : items) {
        // An id of 0 never matches, so a search for it walks the whole tree and returns null.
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

// The categories are compared before any of their items, so a category wins over an item with the
// same caption, even one in an earlier category.
CXTPPropertyGridItem* CXTPPropertyGrid::FindItem(LPCTSTR caption) const {
    for (const auto& category : categories_)
        if (category->GetCaption().str() == caption)
            return category.get();
    for (const auto& category : categories_)
        if (CXTPPropertyGridItem* found = category->FindItem(caption))
            return found;
    return nullptr;
}

void CXTPPropertyGrid::ForgetItem(CXTPPropertyGridItem* item) {
    if (selected_ == item)
        selected_ = nullptr;
}

LRESULT CXTPPropertyGrid::Notify(WPARAM code, CXTPPropertyGridItem* item) {
    return NotifyData(code, reinterpret_cast<LPARAM>(item));
}

// The result is the parent's own answer, or 0 when there is no parent to ask.
LRESULT CXTPPropertyGrid::NotifyData(WPARAM code, LPARAM data) {
    if (CWnd* parent = GetParent())
        return parent->SendMessage(XTPWM_PROPERTYGRID_NOTIFY, code, data);
    return 0;
}
