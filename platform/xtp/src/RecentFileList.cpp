// The system menu's recent-file list over a QMenu: a hidden marker action
// holds the control's place; the items are the bars' command actions.
#include "xtp/RecentFileList.h"

#include "xtp/CommandBars.h"

#include <QAction>
#include <QMenu>

namespace {
// Keeps a run of recent-file actions inside a menu, directly behind an invisible marker that takes
// the place of the original entry. This property tags the actions in the run: AddItem sets it,
// GetItems reads the run by it, and RemoveItemsAfter clears it again. The list is recalculated
// whenever the menu is about to show.
constexpr const char* kItemProperty = "xtpRecentFileCommand";
}

CXTPRibbonControlSystemRecentFileList::CXTPRibbonControlSystemRecentFileList(CXTPCommandBars* bars,
                                                                             QMenu* menu, UINT id)
    : bars_(bars), menu_(menu), firstId_(id) {
    // If the entry is missing from the bars or the menu, marker_ stays null, and GetItems and
    // AddItem then do nothing.
    if (!bars_ || !menu_ || !bars_->HasAction(id))
        return;
    QAction* entry = bars_->GetAction(id);
    if (!menu_->actions().contains(entry))
        return;
    menu_->setToolTipsVisible(true);
    marker_ = new QAction(menu_);
    marker_->setVisible(false);
    // The marker goes in before the entry comes out, since the entry is what fixes the position.
    menu_->insertAction(entry, marker_);
    menu_->removeAction(entry);
    QObject::connect(menu_, &QMenu::aboutToShow, marker_, [this] { OnCalcDynamicSize(); });
}

CXTPRibbonControlSystemRecentFileList::~CXTPRibbonControlSystemRecentFileList() {
    delete marker_.data();
}

CRecentFileList* CXTPRibbonControlSystemRecentFileList::GetRecentFileList() {
    CWinApp* app = AfxGetApp();
    return app ? app->m_pRecentFileList : nullptr;
}

// The run ends at the first action without the tag, so entries further down the menu are not
// touched.
std::vector<QAction*> CXTPRibbonControlSystemRecentFileList::GetItems() const {
    std::vector<QAction*> items;
    if (!menu_ || !marker_)
        return items;
    const QList<QAction*> all = menu_->actions();
    for (qsizetype i = all.indexOf(marker_.data()) + 1; i < all.size(); ++i) {
        if (!all[i]->property(kItemProperty).isValid())
            break;
        items.push_back(all[i]);
    }
    return items;
}

void CXTPRibbonControlSystemRecentFileList::RemoveItemsAfter(UINT first, UINT last) {
    for (QAction* item : GetItems()) {
        const UINT id = item->property(kItemProperty).toUInt();
        // The range excludes last: for ids 10, 11 and 12, the call (10, 12) removes 10 and 11.
        if (id < first || id >= last)
            break;
        menu_->removeAction(item);
        // An invalid value deletes the property. The action itself belongs to the bars and is kept
        // for reuse.
        item->setProperty(kItemProperty, QVariant());
    }
}

void CXTPRibbonControlSystemRecentFileList::AddItem(UINT id, const std::string& caption,
                                                    const std::string& tooltip) {
    if (!menu_ || !marker_)
        return;
    QAction* item = bars_->GetAction(id);
    item->setText(QString::fromStdString(caption));
    item->setToolTip(QString::fromStdString(tooltip));
    item->setStatusTip(QString());
    item->setProperty(kItemProperty, id);
    const std::vector<QAction*> items = GetItems();
    const QList<QAction*> all = menu_->actions();
    const qsizetype after = all.indexOf(items.empty() ? marker_.data() : items.back());
    // Inserting before null appends, which is the case when the run ends the menu.
    menu_->insertAction(after + 1 < all.size() ? all[after + 1] : nullptr, item);
}
