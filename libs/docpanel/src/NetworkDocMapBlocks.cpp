// The blocks made of the opened maps: the maps with their pictures, paths
// and drawings, the route propagation, the switch ports with the layer-2
// tables, and the end systems.
#include "docpanel/NetworkDocGenerator.h"

#include "NetworkDocColumns.h"
#include "docpanel/DocpanelTexts.h"

namespace docpanel {

namespace {

// Keeps the entries' order and drops each entry's key, so it suits tables whose rows are complete
// without it (layer-2 connections, end systems). SwitchPorts needs the key as its first cell and
// builds its rows itself.
std::vector<DocRow> EntryRows(const EntryTable& entries) {
    std::vector<DocRow> rows;
    for (const TableEntry& e : entries)
        rows.push_back(e.row);
    return rows;
}

} // namespace

// MapPage does the work for one map and returns nothing, so the loop asks LeftOut before each map:
// once the block has been left out, the remaining maps are not tried.
void NetworkDocGenerator::Maps(DocumentModel& m) {
    m.AddHeading(1, BlockCaption(DocBlock::Maps));
    const int maps = static_cast<int>(action_.GetMapNames().size());
    if (maps == 0) {
        m.AddParagraph(kNoMaps);
        return;
    }
    // Comes after the empty check, so a workspace without maps gets its paragraph and the export
    // time is not asked for.
    AskExportTime();
    for (int n = 0; n < maps && !LeftOut(DocBlock::Maps); ++n)
        MapPage(m, n, MapTitle(n));
}

// Builds one map's page in a fixed order: picture, protocol picture, notes, device table, paths,
// drawing. A failure of the main picture or the notes that NotIncluded accepts ends the page at
// once. The protocol picture and the drawing are single items, and the page goes on without them.
void NetworkDocGenerator::MapPage(DocumentModel& m, int n, const std::string& title) {
    const DocBlock b = DocBlock::Maps;
    const std::string what = "map " + title;
    Step("Maps: " + title);
    int iconIndex = -1;
    const bool hasIcon = action_.GetMapTypeIconId(n, iconIndex);
    m.AddHeading(2, title, Icon(hasIcon, iconIndex));
    std::string png;
    if (!action_.ExportMapPng(n, png, 0)) {
        if (NotIncluded(b, what))
            return;
        Fail(b, what, "");
    }
    m.AddPicture(png, "Map " + title);
    // A layer-2 map has no routing protocols: false without a text.
    std::string protocols;
    // The error text decides below between "nothing to draw" and a real failure, so a text left by
    // an earlier call must be gone first.
    ClearError();
    if (action_.ExportMapPngByProtocol(n, protocols, true))
        m.AddPicture(protocols, kProtocolPicture + title);
    else
        ItemNotIncluded(b, kProtocolPicture + title, what);
    std::vector<std::string> texts, files;
    ClearError();
    // NotIncluded is asked only when the call fails. If it returns false, the page goes on with
    // whatever texts were filled in.
    if (!action_.GetMapNotes(n, texts, files) && NotIncluded(b, what))
        return;
    for (const std::string& t : texts)
        if (!t.empty())
            m.AddParagraph(t);
    const std::vector<std::string> devices = action_.GetMapDeviceNames(n);
    std::vector<DocRow> rows;
    for (const std::string& d : devices)
        rows.push_back({d});
    m.AddTable("Devices on " + title, {"Device"}, rows);
    MapPaths(m, n, title);
    // MapPaths returns nothing, so a block that ended inside it shows only through LeftOut;
    // without this check the drawing would still be exported.
    if (!LeftOut(b))
        MapDrawing(m, n, title);
}

// The routing paths drawn on the map, a hop table each. The objects are the
// generator's once handed over: they go back to the action however the
// block ends.
void NetworkDocGenerator::MapPaths(DocumentModel& m, int n, const std::string& title) {
    const DocBlock b = DocBlock::Maps;
    const std::string what = "map " + title;
    ObjectList objects;
    // Hands the objects back on each way out of the method, including the early returns and an
    // exception. It holds references, so it sees the list as filled later, and it must be declared
    // after objects so that it is destroyed before them. An empty list is not handed back.
    struct DeleteLast {
        INetworkDocAction& action;
        const ObjectList& objects;
        ~DeleteLast() {
            if (!objects.empty())
                action.DeleteObjects(objects);
        }
    } deleteLast{action_, objects};
    ClearError();
    // A count of 0 means either a map without objects or a failed call; only the error text tells
    // them apart, hence the ClearError before it.
    if (action_.GetMapObjectList(n, objects, 0) == 0) {
        if (!LastError().empty())
            NotIncluded(b, what);
        return;
    }
    int number = 0;
    for (DocObject* object : objects) {
        // Counts each object, not just the paths, so an unnamed path is numbered by its place in
        // the list: if the first object is something else and the second an unnamed path, its name
        // is "Path 2".
        ++number;
        const auto* path = dynamic_cast<const DocPathObject*>(object);
        if (!path)
            continue;
        const std::string name = path->GetName().empty() ? "Path " + std::to_string(number) : path->GetName();
        HopTable hops;
        ClearError();
        // The returned count is not used; whether the call failed is left to NotIncluded, which is
        // why the error is cleared first.
        action_.GetRoutingPathHopTable(path->GetPath(), hops);
        if (NotIncluded(b, what + ", path " + name))
            return;
        m.AddTable("Hop table of " + name + " on " + title, kHopHeader, HopRows(hops));
    }
}

// The map as a drawing, attached; a drawing that cannot be made yet is
// named among what is not included and the map's page stays.
void NetworkDocGenerator::MapDrawing(DocumentModel& m, int n, const std::string& title) {
    const DocBlock b = DocBlock::Maps;
    std::string drawing;
    ClearError();
    if (action_.ExportMapVisio(n, drawing)) {
        int icon = -1;
        const bool found = action_.GetVisioIconId(icon);
        m.AddAttachment({drawing, title + ".vsd", kDrawingCaption + title, Icon(found, icon)});
        return;
    }
    // When ItemNotIncluded returns false, nothing has named the drawing yet, so Omit does it with
    // the general text.
    if (!ItemNotIncluded(b, kDrawingCaption + title, "map " + title))
        Omit(b, kDrawingCaption + title + ": " + kDrawingNotMade, false);
}

// Needs a destination and at least one map; without either, a paragraph takes the place of the
// pictures. NotIncluded is not asked here, so a map that fails costs only its own picture and the
// loop goes on to the next.
void NetworkDocGenerator::RoutePropagation(DocumentModel& m) {
    const DocOptions& o = request_.options;
    m.AddHeading(1, BlockCaption(DocBlock::RoutePropagation));
    if (o.destination.empty()) {
        m.AddParagraph(kNoDestination);
        return;
    }
    const std::vector<std::string> names = action_.GetMapNames();
    if (names.empty()) {
        m.AddParagraph(kNoMaps);
        return;
    }
    AskExportTime();
    for (int n = 0; n < static_cast<int>(names.size()); ++n) {
        const std::string title = MapTitle(n);
        Step("Route propagation: " + title);
        std::string png;
        m.AddHeading(2, title);
        if (action_.ExportRoutePropagationPng(n, o.destination, o.firstFolder.path, o.secondFolder.path,
                                              png)) {
            // What the second folder could not give comes with the picture.
            const std::string note = LastError();
            // A text can be present although the export succeeded; it then goes into the caption
            // in parentheses, and without one the caption ends at the map's title.
            m.AddPicture(png, "Route propagation of " + o.destination + " on " + title +
                                  (note.empty() ? std::string() : " (" + note + ")"));
            continue;
        }
        // A layer-2 map draws none (false without a text); an analysis that
        // cannot run on this map says why, and the other maps still come.
        const std::string reason = LastError();
        m.AddParagraph(reason.empty() ? std::string(kNoPropagation)
                                      : std::string(kNoPropagation) + " " + reason);
    }
}

// Works in two passes: the selected devices give port counts and port tables, then the maps give
// their layer-2 connections. The second pass runs even when no device has switch ports.
void NetworkDocGenerator::SwitchPorts(DocumentModel& m) {
    const DocBlock b = DocBlock::SwitchPorts;
    const DocOptions& o = request_.options;
    m.AddHeading(1, BlockCaption(b));
    // Ticks each column of the set; the column ids must be consecutive from
    // kSwitchPortFirstColumn. The same object goes to both calls for each device, so it has to
    // outlive the loop.
    BlockParamBase columns(kSwitchPortColumnSet, BlockParamBase::Kind::Group);
    for (int i = 0; i < kSwitchPortColumnCount; ++i)
        columns.AddItem(std::make_unique<BlockParam_Check>(kSwitchPortFirstColumn + i, true));
    // The count of each device's ports heads the block; its tables follow.
    std::vector<DocRow> counts;
    // Collected apart because the count table must stand first but is complete only after the last
    // device. An early return from the loop drops these tables, leaving only the block's heading
    // in m.
    DocumentModel tables;
    for (const std::string& d : devices_) {
        const std::string what = "device " + d;
        Step("Switch ports: " + d);
        std::vector<std::string> names;
        if (!action_.GetDeviceSwitchPorts(d, names, &columns, o.allPorts, o.portsOnMaps, o.lanPorts,
                                          o.portPrefixes)) {
            if (NotIncluded(b, what))
                return;
            Fail(b, what, "");
        }
        EntryTable ports;
        ClearError();
        // Takes the same filters as the call for the names above; change them together, or the
        // count and the table would cover different ports.
        if (!action_.GetSwitchPortTable(d, ports, &columns, o.allPorts, o.portsOnMaps, o.lanPorts,
                                        o.portPrefixes)) {
            if (NotIncluded(b, what))
                return;
            Fail(b, what, "");
        }
        if (!names.empty())
            counts.push_back({d, std::to_string(names.size())});
        if (ports.empty())
            continue;
        std::vector<DocRow> rows;
        for (const TableEntry& e : ports) {
            // The key becomes the first cell, less one leading space: " Gi0/1" gives "Gi0/1",
            // while a key that is a single space stays. The entry's own cells follow, so
            // kSwitchPortHeader must name the key's column first.
            DocRow row{e.key.size() > 1 && e.key[0] == ' ' ? e.key.substr(1) : e.key};
            row.insert(row.end(), e.row.begin(), e.row.end());
            rows.push_back(std::move(row));
        }
        tables.AddHeading(2, d);
        tables.AddTable("Switch ports of " + d, kSwitchPortHeader, rows);
    }
    // The paragraph appears only when both are empty. If there are tables but no counts, the count
    // table is added without rows.
    if (counts.empty() && tables.Items().empty())
        m.AddParagraph(kNoSwitchPorts);
    else
        m.AddTable("Switch ports of the selected devices", kSwitchPortCountHeader, counts);
    m.Append(tables);
    const std::vector<std::string>& names = action_.GetMapNames();
    for (int n = 0; n < static_cast<int>(names.size()); ++n) {
        const std::string title = MapTitle(n);
        Step("Layer-2 connections: " + title);
        EntryTable links;
        if (!action_.GetL2MapConnectionTable(n, links)) {
            // A layer-3 map has no layer-2 table: false without a text.
            if (NotIncluded(b, "map " + title))
                return;
            continue;
        }
        // Added only after the call succeeded, so a map without a layer-2 table leaves no empty
        // heading.
        m.AddHeading(2, "Layer-2 Connections of " + title);
        m.AddTable("Layer-2 connections of " + title, kL2Header, EntryRows(links));
    }
}

void NetworkDocGenerator::EndSystems(DocumentModel& m) {
    const DocBlock b = DocBlock::EndSystems;
    m.AddHeading(1, BlockCaption(b));
    const std::vector<std::string>& names = action_.GetMapNames();
    if (names.empty())
        m.AddParagraph(kNoMaps);
    for (int n = 0; n < static_cast<int>(names.size()); ++n) {
        const std::string title = MapTitle(n);
        Step("End systems: " + title);
        EntryTable systems;
        // Unlike the layer-2 table above, a false without a text is not passed over here: it goes
        // to Fail, with a hint about the workspace.
        if (!action_.GetMapOneIpTable(n, systems)) {
            if (NotIncluded(b, "map " + title))
                return;
            Fail(b, "map " + title, "The workspace needs to be open.");
        }
        m.AddHeading(2, "Map " + title);
        m.AddTable("End systems on " + title, kEndSystemHeader, EntryRows(systems));
    }
}

} // namespace docpanel
