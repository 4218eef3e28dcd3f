// The off-screen map view: the base view's initial update, then the
// document's map bound to the view and its edit control; and what the
// documentation reads of such a view: its notes and its paths.
#include "maps/CTempTopoView.h"

#include "maps/CDropAssistant.h"
#include "maps/HyperlinkAction.h"

#include "canvas/CDGraphFileSystem.h"
#include "canvas/CNetMap.h"
#include "canvas/CompPath.h"
#include "chartroom/CTopologyBaseDoc.h"
#include "chartroom/MapPathDrawing.h"
#include "netprims/RoutingPath.h"

#include "mfc/CDC.h"

// Prepares a map view for a hidden frame and offers static helpers that work on a view's map. Two
// of them read the map's component list, skip deleted components and append notes or routing paths
// to the caller's lists. The other two draw a route propagation and remove such drawings, the
// first calling the second so that an old result does not mix with a new one. The helpers accept a
// null view or a view without a map and then do nothing.
IMPLEMENT_DYNCREATE(CTempTopoView, CTopologyView)

BEGIN_MESSAGE_MAP(CTempTopoView, CTopologyView)
END_MESSAGE_MAP()

CTempTopoView::CTempTopoView() = default;
CTempTopoView::~CTempTopoView() = default;

void CTempTopoView::OnInitialUpdate() {
    // The base view's update, not the map view's: a hidden frame has no
    // user to give tips, a zoom box or drops to.
    CTopologyBaseView::OnInitialUpdate();
    CTopologyBaseDoc* doc = GetDocument();
    AttachNetMap(doc ? doc->GetNetMap() : nullptr);
    SetScrollSizes(MM_TEXT, CSize(1000, 1000));
    SyncScrollBar();
}

// Each item in notes has its path at the same index in paths, so the two lists must be passed in
// with equal length. The result tells whether the map has a note at all: a map whose only note is
// empty gives true and adds nothing.
bool CTempTopoView::CollectMapNotes(CTopologyBaseView* view, std::vector<MapNoteItem>& notes,
                                    std::vector<std::string>& paths) {
    canvas::CNetMap* map = view ? view->GetNetMap() : nullptr;
    if (!map)
        return false;
    const canvas::CDGraphFileSystem files(map->GetFullName());
    bool hasNotes = false;
    for (const auto& comp : map->GetComponentList()) {
        if (comp->IsDeleted())
            continue;
        MapNoteItem item;
        std::filesystem::path path;
        if (comp->GetType() == canvas::kTypeMapNote) {
            item.text = static_cast<const canvas::CCompText&>(*comp).GetText();
        } else if (comp->GetType() == canvas::kTypeNoteHyperlink) {
            const auto& note = static_cast<const canvas::CCompRichTextHyperlink&>(*comp);
            item.text = note.GetPlainText();
            canvas::HyperlinkParams params;
            int kind = maps::kLinkNone;
            std::string linkText;
            note.GetLinkFunPara(params, kind, linkText);
            if (kind == maps::kLinkAttachment) {
                using maps::HyperlinkAction;
                item.file = HyperlinkAction::Value(params, HyperlinkAction::kKeyAttachment);
                // A missing key counts as "1", the page's own folder; only "0" selects the folder
                // of the package.
                const bool ofPackage =
                    HyperlinkAction::Value(params, HyperlinkAction::kKeyMapOrPage, "1") == "0";
                // Only a file inside the page's folders: a map from elsewhere
                // must not hand any other file of the machine to a document.
                const std::filesystem::path folder =
                    ofPackage ? files.GetExtDocFolder(false) : files.GetSub_ExtDocFolder(false);
                // A refused file keeps its name in the item, but its path is empty.
                if (!item.file.empty() && !maps::HyperlinkAction::ResolveInside(folder, item.file, path))
                    path.clear();
            }
        } else {
            continue;
        }
        // Set before the test for empty content, so that an empty note still counts.
        hasNotes = true;
        if (item.text.empty() && item.file.empty())
            continue;
        notes.push_back(std::move(item));
        paths.push_back(path.string());
    }
    return hasNotes;
}

// Reads the map without changing it. The new paths are appended to items, which owns them, and the
// result counts only those added by this call.
int CTempTopoView::AddPathsToMap(CTopologyBaseView* view, std::vector<std::unique_ptr<RoutingPath>>& items) {
    canvas::CNetMap* map = view ? view->GetNetMap() : nullptr;
    if (!map)
        return 0;
    int added = 0;
    for (const auto& comp : map->GetComponentList()) {
        if (comp->IsDeleted() || comp->GetType() != canvas::kTypePathLink)
            continue;
        const auto* link = dynamic_cast<const canvas::CPathLinkBezier*>(comp.get());
        if (!link || link->GetHops().empty())
            continue;
        auto path = std::make_unique<RoutingPath>(chartroom::RoutingPathOf(*link));
        // Whether a path is L2 is asked of the converted path, so this test can only follow the
        // conversion.
        if (path->isL2Path())
            continue;
        items.push_back(std::move(path));
        ++added;
    }
    return added;
}

// The old highlight and curves are cleared before the run, so they are gone even when the run
// fails. The destination is set first because the request carries only the two folders.
bool CTempTopoView::ShowRoutePropagation(CTopologyView* view, const std::string& first,
                                         const std::string& second, const std::string& destination) {
    if (!view || !view->GetNetMap())
        return false;
    view->ClearAllHighlight();
    ClearPropagationDrawings(view);
    maps::RoutePropagationRequest request;
    request.firstFolder = first;
    request.secondFolder = second;
    maps::CDropAssistantForDocument assistant(*view);
    assistant.SetDestination(destination);
    return assistant.RunRoutePropagation(request);
}

void CTempTopoView::ClearPropagationDrawings(CTopologyView* view) {
    canvas::CNetMap* map = view ? view->GetNetMap() : nullptr;
    if (!map)
        return;
    // Repaints only when the map reports that curves were deleted.
    if (map->DeleteIllustrativeCurves())
        view->Invalidate(TRUE);
}
