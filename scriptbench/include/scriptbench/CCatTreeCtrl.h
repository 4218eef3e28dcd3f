// The tree of the procedure library that the selection dialogs show: one item
// per catalog (the folders of every anchor, merged by name), the procedures
// and procedure groups of a catalog loaded when it is expanded, names held by
// several anchors labelled with their anchor, and a filter by target kind.
#pragma once

#include "mfc/AfxCtrls.h"
#include "taskcore/QVPESBase.h"
#include "taskcore/QVPESCatalog.h"
#include "taskcore/QVPESLocation.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace scriptbench {

// The document of a procedure or group as a run sees it: a group's file names
// no input types, so its inputs are those of the module generated beside it.
// Null when the file does not load.
std::unique_ptr<QVPESBase> LoadProcedureDocument(const QVPESLocation& location);

// What an item of the tree stands for.
struct ProcedureEntry {
    std::string name;
    std::string catalogName;
    QVPESLocation location;
};

class CCatTreeCtrl : public CTreeCtrl {
public:
    enum Kind { kNone, kCatalog, kProcedure };

    // Inserts the root "Catalog" with every catalog below it; returns the root.
    HTREEITEM InsertCatalogBranch();
    // Fills a catalog item with its procedures; without force a catalog that
    // already shows procedures is left as it is.
    void LoadProcedures(HTREEITEM item, bool force);
    // The catalog item and its catalog children, loaded (an expanding item).
    void LoadBelow(HTREEITEM item);
    bool PassesFilter(const QVPESLocation& location) const;

    Kind KindOf(HTREEITEM item) const;
    const ProcedureEntry* EntryOf(HTREEITEM item) const;
    const QVPESCatalogName* CatalogOf(HTREEITEM item) const;
    // Every item below (and with) the start item, depth first.
    std::vector<HTREEITEM> AllItems(HTREEITEM start) const;
    // Gives every loaded item below a catalog its check state.
    void CheckBelow(HTREEITEM item, bool checked);

    // The catalog item labelled `text` at or below start (the root when null).
    HTREEITEM FindCatalogItemByText(HTREEITEM start, const std::string& text) const;
    // The procedure item of the location below start (the root when null).
    HTREEITEM FindProcedureItem(HTREEITEM start, const QVPESLocation& location) const;
    // Loads the catalogs on the way to the location and selects its item;
    // an empty location selects nothing.
    void SelectProcedure(const QVPESLocation& location);
    // The next procedure item after start whose label contains text (already
    // lower-cased unless the case is to be matched): inside start when it is
    // a catalog, then its following siblings, then those of its parent's
    // next sibling; null when none.
    HTREEITEM FindNextItem(HTREEITEM start, const std::string& text, bool matchCase);

    // Target kinds offered (empty: everything); a procedure without a target
    // input has the kind "none" and passes only when that is offered.
    std::set<int> targetFilter;
    // The locations the caller had chosen already; the control only keeps them.
    std::vector<QVPESLocation> preChosen;
    bool showGroups = true;

private:
    HTREEITEM InsertCatalog(HTREEITEM parent, const QVPESCatalogName& name, int depth);
    int CountProcedureItems(HTREEITEM item) const;
    bool Matches(HTREEITEM item, const std::string& text, bool matchCase) const;
    // Depth first below a catalog item, as far as its catalogs are loaded.
    HTREEITEM FindInside(HTREEITEM catalog, const std::string& text, bool matchCase) const;
    void RemoveProcedureItems(HTREEITEM item);

    // Item data: 1-based index into one of these, catalogs odd, entries even.
    std::vector<QVPESCatalogName> m_catalogs;
    std::vector<std::unique_ptr<ProcedureEntry>> m_entries;
};

} // namespace scriptbench
