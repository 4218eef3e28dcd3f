// The map view of hidden frames: a map file opened without a visible window
// so that the program can read, decorate and export it. It handles every
// message and command the map view does, but its initial update only binds
// the document's map: no tips, zoom box, drop target or monitor.
#pragma once

#include "maps/CTopologyView.h"

#include <memory>
#include <string>
#include <vector>

class RoutingPath;

// A note of a map page as the documentation reads it: its text and the name
// of the file attached to it (either may be empty, not both).
struct MapNoteItem {
    std::string text;
    std::string file;
};

class CTempTopoView : public CTopologyView {
    DECLARE_DYNCREATE(CTempTopoView)
public:
    CTempTopoView();
    ~CTempTopoView() override;

    void OnInitialUpdate() override;

    // The notes of the view's map that carry a text or an attached file, and
    // beside each the path of its file in the page's folders (empty when the
    // note has none, or names one outside them). False when the view has no
    // map or the map has no notes.
    static bool CollectMapNotes(CTopologyBaseView* view, std::vector<MapNoteItem>& notes,
                                std::vector<std::string>& paths);
    // A copy of every path drawn on the view's map that is not a layer-2
    // path, appended to items; the number appended.
    static int AddPathsToMap(CTopologyBaseView* view, std::vector<std::unique_ptr<RoutingPath>>& items);
    // A route propagation to the destination ("address" or "address/length")
    // drawn on the view without a dialog, over the two data folders (first
    // and second run): earlier path and propagation drawings and highlights
    // are cleared first. False when nothing was drawn.
    static bool ShowRoutePropagation(CTopologyView* view, const std::string& first, const std::string& second,
                                     const std::string& destination);
    // Removes the route-propagation and illustrative-link curves of the
    // view's map, as one command that is not kept for undo.
    static void ClearPropagationDrawings(CTopologyView* view);

protected:
    DECLARE_MESSAGE_MAP()
};
