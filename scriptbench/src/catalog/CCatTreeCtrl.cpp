// The library tree of every catalog view: the catalog nodes of a document,
// their procedures on demand, the filter by target kind, and the walks that
// select a procedure and find the next one.
#include "scriptbench/CCatTreeCtrl.h"

#include "scriptbench/CatalogDoc.h"

#include "taskcore/QVPESAnchor.h"
#include "taskcore/QVPESComponent.h"
#include "taskcore/QVPESSingle.h"

#include <QApplication>
#include <QIcon>
#include <QString>
#include <QStyle>

#include <algorithm>

namespace scriptbench {

namespace {
// Item data: a catalog item holds its CatalogNode, a procedure item its entry.
template <class T> T* DataAs(DWORD_PTR data) {
    return reinterpret_cast<T*>(data);
}
} // namespace

// A group needs the inputs of the script stored at the same location: that script is read first,
// with only the type changed, and its inputs are handed over before the group loads itself. A
// script that cannot be read is tolerated; only a group or single procedure that fails its own
// load gives null.
std::unique_ptr<QVPESBase> LoadProcedureDocument(const QVPESLocation& location) {
    if (location.GetType() == enumQVPESTypeComponent) {
        auto group = std::make_unique<QVPESComponent>();
        QVPESLocation script = location;
        script.SetType(enumQVPESTypeProcedure);
        QVPESSingle generated;
        if (generated.Load(script))
            group->SetInputs(generated.GetInputs());
        if (!group->Load(location))
            return nullptr;
        return group;
    }
    auto single = std::make_unique<QVPESSingle>();
    if (!single->Load(location))
        return nullptr;
    return single;
}

CCatTreeCtrl::CCatTreeCtrl() = default;

CCatTreeCtrl::~CCatTreeCtrl() = default;

void CCatTreeCtrl::InitImageList() {
    // The list is filled once, so a second call only attaches it again. The order of the icons
    // matters: KindOf takes images 2 and 3, the file and the file link, for procedures.
    if (m_images.GetImageCount() == 0) {
        m_images.Create(16, 16, 0, 3, 2);
        QStyle* style = QApplication::style();
        for (QStyle::StandardPixmap icon :
             {QStyle::SP_DriveHDIcon, QStyle::SP_DirIcon, QStyle::SP_FileIcon, QStyle::SP_FileLinkIcon})
            m_images.Add(style->standardIcon(icon));
    }
    SetImageList(&m_images, TVSIL_NORMAL);
}

// Inserts the node and then its children, depth first; procedures are left to LoadProcedures. The
// item keeps the bare node pointer, so the node must outlive the item. A null parent puts the
// branch at the top level.
HTREEITEM CCatTreeCtrl::InsertCatalogBranch(CatalogNode* node, int image, int selectedImage,
                                            HTREEITEM parent) {
    if (!node)
        return nullptr;
    HTREEITEM item = InsertItem(node->name.c_str(), image, selectedImage, parent ? parent : TVI_ROOT);
    SetItemData(item, reinterpret_cast<DWORD_PTR>(node));
    for (CatalogNode* child : node->children)
        InsertCatalogBranch(child, image, selectedImage, item);
    return item;
}

// The kind is read from the image, and an item without data has none. Changing an item's image
// therefore changes how its data is cast by NodeOf and EntryOf.
CCatTreeCtrl::Kind CCatTreeCtrl::KindOf(HTREEITEM item) const {
    int image = 0, selected = 0;
    if (!item || !GetItemImage(item, image, selected) || GetItemData(item) == 0)
        return kNone;
    if (image == kImageCatalog)
        return kCatalog;
    return image == 2 || image == 3 ? kProcedure : kNone;
}

// Item data has no type of its own, so the kind is checked before the cast; a null item or a
// procedure gives null.
CatalogNode* CCatTreeCtrl::NodeOf(HTREEITEM item) const {
    return KindOf(item) == kCatalog ? DataAs<CatalogNode>(GetItemData(item)) : nullptr;
}

const QVPESCatalogName* CCatTreeCtrl::CatalogOf(HTREEITEM item) const {
    const CatalogNode* node = NodeOf(item);
    return node ? &node->catalog.GetName() : nullptr;
}

const ProcedureEntry* CCatTreeCtrl::EntryOf(HTREEITEM item) const {
    return KindOf(item) == kProcedure ? DataAs<ProcedureEntry>(GetItemData(item)) : nullptr;
}

// Counts direct children only. Whatever is not a catalog counts, an item without data too, which
// is the same test that RemoveProcedureItems and the forced reload use.
int CCatTreeCtrl::CountProcedureItems(HTREEITEM item) const {
    int n = 0;
    for (HTREEITEM c = item ? GetChildItem(item) : nullptr; c; c = GetNextSiblingItem(c))
        n += KindOf(c) != kCatalog ? 1 : 0;
    return n;
}

void CCatTreeCtrl::RemoveProcedureItems(HTREEITEM item) {
    for (HTREEITEM c = item ? GetChildItem(item) : nullptr; c;) {
        // The next sibling is fetched first, because a deleted item can no longer be asked for it.
        HTREEITEM next = GetNextSiblingItem(c);
        if (KindOf(c) != kCatalog)
            DeleteItem(c);
        c = next;
    }
}

// With a filter set, each question reads the whole procedure document, since the target type is
// known only from there. A procedure that cannot be read is not offered.
bool CCatTreeCtrl::PassesFilter(const QVPESLocation& location) const {
    if (targetFilter.empty())
        return true;
    const std::unique_ptr<QVPESBase> doc = LoadProcedureDocument(location);
    if (!doc)
        return false;
    // A procedure without a target input is offered only where "none" is
    // accepted (a map and what it holds): a device run has nothing to give it.
    return targetFilter.count(doc->GetTargetType()) != 0;
}

// Brings the procedure items of one catalog in line with what the catalog reports. Without force,
// a catalog that shows procedure items already is left alone, while one that shows none is asked
// again on each call. Child catalogs are not touched.
void CCatTreeCtrl::LoadProcedures(HTREEITEM item, bool force) {
    const CatalogNode* node = NodeOf(item);
    if (!item || (!force && CountProcedureItems(item) > 0))
        return;
    std::vector<QVPESLocation> found;
    std::set<std::string> seen, duplicates;
    if (node)
        for (const QVPESLocation& loc : node->catalog.GetPESLocations()) {
            if (!showGroups && loc.GetType() == enumQVPESTypeComponent)
                continue;
            const std::string name = loc.GetName().GetName();
            // Collected before any label is made, so that the first of two equal names is marked
            // as well: Ping from anchors A and B becomes Ping(A) and Ping(B).
            if (!seen.insert(name).second)
                duplicates.insert(name);
            found.push_back(loc);
        }
    // Items of procedures still there stay where they are (a selected one
    // stays selected); the others go.
    std::vector<HTREEITEM> kept(found.size(), nullptr);
    // kept runs parallel to found: kept[i] is the item that already shows found[i], or null when
    // one must be inserted.
    if (force)
        for (HTREEITEM c = GetChildItem(item); c;) {
            HTREEITEM next = GetNextSiblingItem(c);
            if (KindOf(c) != kCatalog) {
                const ProcedureEntry* entry = EntryOf(c);
                const auto match =
                    entry ? std::find(found.begin(), found.end(), entry->location) : found.end();
                const size_t at = static_cast<size_t>(match - found.begin());
                // An item goes when its procedure is gone, when another item already stands for
                // the same location, or when the location now has a different type.
                if (match == found.end() || kept[at] || match->GetType() != entry->location.GetType())
                    DeleteItem(c);
                else
                    kept[at] = c;
            }
            c = next;
        }
    // A new item goes after the one before it in the engine's order, or in
    // front of the procedures kept when it comes first, as a fresh load
    // would place it.
    HTREEITEM after = TVI_LAST;
    for (HTREEITEM c = GetChildItem(item); c; c = GetNextSiblingItem(c))
        if (KindOf(c) != kCatalog) {
            // For children Sub, A, C and a reported order A, B, C this starts at Sub; A is kept
            // and becomes the place to insert after, B is inserted behind A, and C stays behind B.
            HTREEITEM before = GetPrevSiblingItem(c);
            after = before ? before : TVI_FIRST;
            break;
        }
    for (size_t i = 0; i < found.size(); ++i) {
        const QVPESLocation& loc = found[i];
        std::string label = loc.GetName().GetName();
        if (duplicates.count(label) && loc.GetAnchor())
            label += "(" + loc.GetAnchor()->GetName() + ")";
        auto entry = std::make_unique<ProcedureEntry>();
        entry->name = loc.GetName().GetName();
        entry->catalogName = node->catalog.GetName().GetName();
        entry->location = loc;
        ProcedureEntry* made = entry.get();
        // The entries are held by pointer, so the address stored in an item stays valid when the
        // vector grows.
        m_entries.push_back(std::move(entry));
        // A kept item takes its label again, because a duplicate may have come or gone, and points
        // to the new entry. The filter is asked only for new items.
        if (HTREEITEM c = kept[i]) {
            SetItemText(c, label.c_str());
            SetItemData(c, reinterpret_cast<DWORD_PTR>(made));
            after = c;
            continue;
        }
        if (!PassesFilter(loc))
            continue;
        HTREEITEM child = InsertItem(label.c_str(), kImageProcedure, kImageProcedure, item, after);
        SetItemData(child, reinterpret_cast<DWORD_PTR>(made));
        after = child;
    }
}

// Reaches the catalog and its direct child catalogs, no deeper. The procedures of the catalog
// itself are settled before the walk over its children starts; loading a child changes only what
// lies below that child.
void CCatTreeCtrl::LoadBelow(HTREEITEM item, bool force) {
    if (KindOf(item) != kCatalog)
        return;
    LoadProcedures(item, force);
    for (HTREEITEM c = GetChildItem(item); c; c = GetNextSiblingItem(c))
        if (KindOf(c) == kCatalog)
            LoadProcedures(c, force);
}

// Gives the start item and all below it in display order. Children go on the stack in reverse so
// that the first is popped first: a root with A (holding a1) and B yields root, A, a1, B. A null
// start gives an empty list.
std::vector<HTREEITEM> CCatTreeCtrl::AllItems(HTREEITEM start) const {
    std::vector<HTREEITEM> out;
    std::vector<HTREEITEM> stack;
    if (start)
        stack.push_back(start);
    while (!stack.empty()) {
        HTREEITEM item = stack.back();
        stack.pop_back();
        out.push_back(item);
        std::vector<HTREEITEM> children;
        for (HTREEITEM c = GetChildItem(item); c; c = GetNextSiblingItem(c))
            children.push_back(c);
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return out;
}

// The start item keeps its own check; only what lies below it is changed.
void CCatTreeCtrl::CheckBelow(HTREEITEM item, bool checked) {
    for (HTREEITEM c : AllItems(item))
        if (c != item)
            SetCheck(c, checked);
}

HTREEITEM CCatTreeCtrl::FindCatalogItemByText(HTREEITEM start, const std::string& text) const {
    if (!start)
        start = GetRootItem();
    if (!start)
        return nullptr;
    if (KindOf(start) == kCatalog && GetItemText(start).str() == text)
        return start;
    for (HTREEITEM c = GetChildItem(start); c; c = GetNextSiblingItem(c)) {
        if (KindOf(c) == kProcedure)
            continue;
        if (GetItemText(c).str() == text)
            return c;
        if (HTREEITEM found = FindCatalogItemByText(c, text))
            return found;
    }
    return nullptr;
}

// Compares catalog names and not item texts, so a label changed only on screen, as the root's can
// be, does not hide a catalog. A null start means the root.
HTREEITEM CCatTreeCtrl::FindCatalogItem(HTREEITEM start, const QVPESCatalog& catalog) const {
    if (!start)
        start = GetRootItem();
    if (!start)
        return nullptr;
    if (const CatalogNode* node = NodeOf(start); node && node->catalog.GetName() == catalog.GetName())
        return start;
    for (HTREEITEM c = GetChildItem(start); c; c = GetNextSiblingItem(c)) {
        if (KindOf(c) == kProcedure)
            continue;
        if (HTREEITEM found = FindCatalogItem(c, catalog))
            return found;
    }
    return nullptr;
}

// Sees only items that are loaded; callers load the catalogs on the way first, as SelectProcedure
// does.
HTREEITEM CCatTreeCtrl::FindProcedureItem(HTREEITEM start, const QVPESLocation& location) const {
    if (!start)
        start = GetRootItem();
    for (HTREEITEM c = start ? GetChildItem(start) : nullptr; c; c = GetNextSiblingItem(c)) {
        if (const ProcedureEntry* entry = EntryOf(c)) {
            if (entry->location == location)
                return c;
        } else if (HTREEITEM found = FindProcedureItem(c, location)) {
            return found;
        }
    }
    return nullptr;
}

void CCatTreeCtrl::SelectProcedure(const QVPESLocation& location) {
    if (location.GetName().GetName().empty())
        return;
    HTREEITEM current = nullptr;
    const std::vector<std::string>& layers = location.GetCatalogName().GetLayers();
    if (layers.empty()) {
        current = GetRootItem();
        LoadProcedures(current, true);
    }
    // Each layer is looked for from the catalog found for the one before, the first from the root,
    // and each catalog found is reloaded so that its procedures have items.
    for (const std::string& layer : layers) {
        if (HTREEITEM found = FindCatalogItemByText(current, layer)) {
            current = found;
            LoadProcedures(current, true);
        }
    }
    if (!current)
        return;
    // Expanding may reload the catalog's items (the single selection does):
    // the item is looked for after it.
    Expand(current, TVE_EXPAND);
    // The full location is compared, so the selection moves only when that very procedure has an
    // item; one hidden by the filter leaves it as it was.
    if (HTREEITEM item = FindProcedureItem(current, location)) {
        SelectItem(item);
        EnsureVisible(item);
    }
}

// Only the label is lowered: without matchCase the caller must pass text that is in lower case
// already. The label BGP is found by bgp but not by BGP.
bool CCatTreeCtrl::Matches(HTREEITEM item, const std::string& text, bool matchCase) const {
    if (KindOf(item) != kProcedure)
        return false;
    const std::string label = GetItemText(item).str();
    const std::string compared = matchCase ? label : QString::fromStdString(label).toLower().toStdString();
    return compared.find(text) != std::string::npos;
}

// Searches the loaded items below the catalog in display order and loads nothing itself.
HTREEITEM CCatTreeCtrl::FindInside(HTREEITEM catalog, const std::string& text, bool matchCase) const {
    for (HTREEITEM c = GetChildItem(catalog); c; c = GetNextSiblingItem(c)) {
        if (Matches(c, text, matchCase))
            return c;
        if (KindOf(c) == kCatalog)
            if (HTREEITEM found = FindInside(c, text, matchCase))
                return found;
    }
    return nullptr;
}

// Looks inside the start item when it is a catalog, then at the siblings after it. A procedure
// given as start is not tested itself, so a search repeated from the last hit moves on. Null means
// nothing was found; the search does not wrap around.
HTREEITEM CCatTreeCtrl::FindNextItem(HTREEITEM start, const std::string& text, bool matchCase) {
    for (HTREEITEM item = start; item;) {
        if (KindOf(item) == kCatalog) {
            LoadProcedures(item, false);
            if (HTREEITEM found = FindInside(item, text, matchCase))
                return found;
        }
        for (HTREEITEM s = GetNextSiblingItem(item); s; s = GetNextSiblingItem(s)) {
            if (Matches(s, text, matchCase))
                return s;
            if (KindOf(s) == kCatalog) {
                // Loading adds items below s only, so the walk over its siblings is not disturbed.
                LoadProcedures(s, false);
                if (HTREEITEM found = FindInside(s, text, matchCase))
                    return found;
            }
        }
        // One level up only: the parent's next sibling starts the next round.
        HTREEITEM parent = GetParentItem(item);
        item = parent ? GetNextSiblingItem(parent) : nullptr;
    }
    return nullptr;
}

} // namespace scriptbench
