// The tree of the procedure library that every catalog view shows: one item
// per catalog node of a catalog document, the procedures and procedure groups
// of a catalog loaded from the engine when asked (names held by several
// anchors labelled with their anchor), a filter by target kind, and the walks
// that find and select items. Image 1 marks a catalog, images 2 and 3 a
// procedure; the containing window handles the tree's notifications.
#pragma once

#include "mfc/AfxCtrls.h"
#include "taskcore/QVPESBase.h"
#include "taskcore/QVPESCatalog.h"
#include "taskcore/QVPESLocation.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace scriptbench {

struct CatalogNode;

// The document of a procedure or group as a run sees it: a group's file names
// no input types, so its inputs are those of the module generated beside it.
// Null when the file does not load.
std::unique_ptr<QVPESBase> LoadProcedureDocument(const QVPESLocation& location);

// What a procedure item stands for.
struct ProcedureEntry {
    int kind = 12;
    std::string name;
    std::string catalogName; // the layered name of the catalog that holds it
    QVPESLocation location;
};

class CCatTreeCtrl : public CTreeCtrl {
public:
    enum Kind { kNone, kCatalog, kProcedure };
    enum : int { kImageCatalog = 1, kImageProcedure = 2 };

    CCatTreeCtrl();
    ~CCatTreeCtrl() override;

    // Four 16 x 16 images; 1 a catalog, 2 a procedure.
    void InitImageList();
    // Inserts the node as the last child of parent (the top level when null)
    // and its child nodes below it; returns the node's item.
    HTREEITEM InsertCatalogBranch(CatalogNode* node, int image, int selectedImage, HTREEITEM parent);
    // Direct children that are not catalogs.
    int CountProcedureItems(HTREEITEM item) const;
    void RemoveProcedureItems(HTREEITEM item);
    // Fills a catalog item with its procedures; without force a catalog that
    // already shows procedures is left as it is. With force the list is
    // read again: items of procedures that are gone are removed, new ones
    // added, and those still there keep their item (and its selection).
    void LoadProcedures(HTREEITEM item, bool force);
    // The catalog item and its catalog children, loaded (an expanding item).
    void LoadBelow(HTREEITEM item, bool force = false);
    bool PassesFilter(const QVPESLocation& location) const;

    Kind KindOf(HTREEITEM item) const;
    const ProcedureEntry* EntryOf(HTREEITEM item) const;
    ProcedureEntry* EntryOf(HTREEITEM item) {
        return const_cast<ProcedureEntry*>(static_cast<const CCatTreeCtrl*>(this)->EntryOf(item));
    }
    CatalogNode* NodeOf(HTREEITEM item) const;
    const QVPESCatalogName* CatalogOf(HTREEITEM item) const;
    // Every item below (and with) the start item, depth first.
    std::vector<HTREEITEM> AllItems(HTREEITEM start) const;
    // Gives every loaded item below a catalog its check state.
    void CheckBelow(HTREEITEM item, bool checked);

    // The catalog item labelled `text` at or below start (the root when null).
    HTREEITEM FindCatalogItemByText(HTREEITEM start, const std::string& text) const;
    // The catalog item whose node's catalog has the catalog's name.
    HTREEITEM FindCatalogItem(HTREEITEM start, const QVPESCatalog& catalog) const;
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
    bool Matches(HTREEITEM item, const std::string& text, bool matchCase) const;
    // Depth first below a catalog item, as far as its catalogs are loaded.
    HTREEITEM FindInside(HTREEITEM catalog, const std::string& text, bool matchCase) const;

    CImageList m_images;
    // Every entry made, shown or not, lives as long as the control.
    std::vector<std::unique_ptr<ProcedureEntry>> m_entries;
};

} // namespace scriptbench
