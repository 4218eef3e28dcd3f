// The drag sources of the two trees: the drag-item text of the dragged
// items, carried as plain text with copy and move allowed.
#include "browser/ObjectBrowser.h"

#include "TreeWalk.h"
#include "browser/BrowserGroups.h"
#include "browser/DragRecords.h"

#include "xtp/TreeCtrl.h"

#include <QDrag>
#include <QMimeData>
#include <QWidget>

using namespace browser;

// A starter set in m_dragStarter takes over the whole drag, and no Qt drag is built.
void ObjectBrowser::StartDrag(CTreeCtrl& tree, const std::string& text) {
    if (m_dragStarter) {
        m_dragStarter(tree, text);
        return;
    }
    QWidget* widget = tree.GetWidget();
    if (!widget)
        return;
    // The drag takes ownership of this data in setMimeData, and Qt deletes the drag itself when it
    // is over, so neither is deleted here.
    auto* data = new QMimeData;
    data->setText(QString::fromStdString(text));
    auto* drag = new QDrag(widget);
    drag->setMimeData(data);
    // Returns only after the drop or a cancel; copy is the default action.
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

void ObjectBrowser::OnDeviceTreeBeginDrag(NMHDR* notify, LRESULT* result) {
    if (result)
        *result = 0;
    if (!m_deviceTree)
        return;
    std::vector<DragItemFacts> facts;
    for (HTREEITEM item = m_deviceTree->GetFirstSelectedItem(); item;
         item = m_deviceTree->GetNextSelectedItem(item)) {
        // Casting through a signed type keeps negative item data negative: -1 stays -1.
        DragItemFacts fact{
            TextOf(*m_deviceTree, item),
            static_cast<std::int64_t>(static_cast<std::intptr_t>(m_deviceTree->GetItemData(item))),
            ImageOf(*m_deviceTree, item)};
        // Needed because BuildDeviceDragRecords drops an item without a parent and takes numbers
        // and names for interfaces and ports from it.
        if (HTREEITEM parent = m_deviceTree->GetParentItem(item)) {
            fact.hasParent = true;
            fact.parentText = TextOf(*m_deviceTree, parent);
            fact.parentData =
                static_cast<std::int64_t>(static_cast<std::intptr_t>(m_deviceTree->GetItemData(parent)));
            fact.parentImage = ImageOf(*m_deviceTree, parent);
        }
        facts.push_back(std::move(fact));
    }
    const auto records = BuildDeviceDragRecords(facts, m_deviceImageBase, m_ownImageBase);
    // A selection of top-level items alone yields no record, so no drag starts.
    if (!records.empty())
        StartDrag(*m_deviceTree, maps::FormatDragItems(records));
}

void ObjectBrowser::OnGroupTreeBeginDrag(NMHDR* notify, LRESULT* result) {
    if (result)
        *result = 0;
    if (!m_groupTree)
        return;
    // The notification names the dragged item, which need not be the selected one; the selection
    // is only the fallback.
    HTREEITEM item = notify ? reinterpret_cast<const NMTREEVIEW*>(notify)->itemNew.hItem : nullptr;
    if (!item)
        item = m_groupTree->GetSelectedItem();
    const int type = ItemTypeOf(item);
    // The group's identifier and name, never its address.
    QVGuid2 id;
    std::string name;
    if (const Site* site = SiteOfItem(item)) {
        id = site->GetGuid();
        name = site->GetName();
    } else if (const DeviceList* group = DeviceGroupOfItem(item)) {
        id = group->GetGuid();
        name = group->GetName();
    }
    // A link group fills neither id nor name above, so it gives no record and cannot be dragged.
    if (const auto record =
            BuildGroupDragRecord(type, id, ImageOf(*m_groupTree, item), m_deviceImageBase, name))
        StartDrag(*m_groupTree, maps::FormatDragItems({*record}));
}
