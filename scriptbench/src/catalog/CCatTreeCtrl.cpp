// The library tree of the selection dialogs: catalogs read from the engine
// once, their procedures on demand, the filter by target kind, and the walks
// that select a procedure and find the next one.
#include "scriptbench/CCatTreeCtrl.h"

#include "taskcore/QVPESAnchor.h"
#include "taskcore/QVPESComponent.h"
#include "taskcore/QVPESSingle.h"

#include <QString>

namespace scriptbench {

namespace {
// Catalogs nest no deeper than this (a guard against folder loops).
constexpr int kMaxDepth = 16;

// Item data: catalogs odd, procedure entries even, 0 for none.
DWORD_PTR CatalogData(size_t index) {
    return index * 2 + 1;
}
DWORD_PTR EntryData(size_t index) {
    return index * 2 + 2;
}
} // namespace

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

HTREEITEM CCatTreeCtrl::InsertCatalogBranch() {
    m_catalogs.clear();
    return InsertCatalog(TVI_ROOT, QVPESCatalogName(), 0);
}

HTREEITEM CCatTreeCtrl::InsertCatalog(HTREEITEM parent, const QVPESCatalogName& name, int depth) {
    HTREEITEM item = InsertItem(name.IsRoot() ? "Catalog" : name.GetLastName().c_str(), parent);
    SetItemData(item, CatalogData(m_catalogs.size()));
    m_catalogs.push_back(name);
    if (depth < kMaxDepth)
        for (const QVPESCatalogName& sub : QVPESCatalog(name).GetSubCatalogs())
            InsertCatalog(item, sub, depth + 1);
    return item;
}

CCatTreeCtrl::Kind CCatTreeCtrl::KindOf(HTREEITEM item) const {
    const DWORD_PTR data = item ? GetItemData(item) : 0;
    if (data == 0)
        return kNone;
    return data % 2 == 1 ? kCatalog : kProcedure;
}

const QVPESCatalogName* CCatTreeCtrl::CatalogOf(HTREEITEM item) const {
    if (KindOf(item) != kCatalog)
        return nullptr;
    const size_t index = (GetItemData(item) - 1) / 2;
    return index < m_catalogs.size() ? &m_catalogs[index] : nullptr;
}

const ProcedureEntry* CCatTreeCtrl::EntryOf(HTREEITEM item) const {
    if (KindOf(item) != kProcedure)
        return nullptr;
    const size_t index = (GetItemData(item) - 2) / 2;
    return index < m_entries.size() ? m_entries[index].get() : nullptr;
}

int CCatTreeCtrl::CountProcedureItems(HTREEITEM item) const {
    int n = 0;
    for (HTREEITEM c = item ? GetChildItem(item) : nullptr; c; c = GetNextSiblingItem(c))
        n += KindOf(c) == kProcedure ? 1 : 0;
    return n;
}

void CCatTreeCtrl::RemoveProcedureItems(HTREEITEM item) {
    for (HTREEITEM c = item ? GetChildItem(item) : nullptr; c;) {
        HTREEITEM next = GetNextSiblingItem(c);
        if (KindOf(c) == kProcedure)
            DeleteItem(c);
        c = next;
    }
}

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

void CCatTreeCtrl::LoadProcedures(HTREEITEM item, bool force) {
    const QVPESCatalogName* catalog = CatalogOf(item);
    if (!catalog || (!force && CountProcedureItems(item) > 0))
        return;
    std::vector<QVPESLocation> found;
    std::set<std::string> seen, duplicates;
    for (const QVPESLocation& loc : QVPESCatalog(*catalog).GetPESLocations()) {
        if (!showGroups && loc.GetType() == enumQVPESTypeComponent)
            continue;
        const std::string name = loc.GetName().GetName();
        if (!seen.insert(name).second)
            duplicates.insert(name);
        found.push_back(loc);
    }
    if (force)
        RemoveProcedureItems(item);
    for (const QVPESLocation& loc : found) {
        std::string label = loc.GetName().GetName();
        if (duplicates.count(label) && loc.GetAnchor())
            label += "(" + loc.GetAnchor()->GetName() + ")";
        if (!PassesFilter(loc))
            continue;
        auto entry = std::make_unique<ProcedureEntry>();
        entry->name = loc.GetName().GetName();
        entry->catalogName = catalog->GetName();
        entry->location = loc;
        HTREEITEM child = InsertItem(label.c_str(), item);
        SetItemData(child, EntryData(m_entries.size()));
        m_entries.push_back(std::move(entry));
    }
}

void CCatTreeCtrl::LoadBelow(HTREEITEM item) {
    if (KindOf(item) != kCatalog)
        return;
    LoadProcedures(item, false);
    for (HTREEITEM c = GetChildItem(item); c; c = GetNextSiblingItem(c))
        if (KindOf(c) == kCatalog)
            LoadProcedures(c, false);
}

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
    if (HTREEITEM item = FindProcedureItem(current, location)) {
        SelectItem(item);
        EnsureVisible(item);
    }
}

bool CCatTreeCtrl::Matches(HTREEITEM item, const std::string& text, bool matchCase) const {
    if (KindOf(item) != kProcedure)
        return false;
    const std::string label = GetItemText(item).str();
    const std::string compared = matchCase ? label : QString::fromStdString(label).toLower().toStdString();
    return compared.find(text) != std::string::npos;
}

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
