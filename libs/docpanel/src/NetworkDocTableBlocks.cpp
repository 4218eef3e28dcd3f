// The blocks of device tables (properties, interfaces, notes; the first two
// attached as CSV too) and the block of the workspace's paths.
#include "docpanel/NetworkDocGenerator.h"

#include "NetworkDocColumns.h"

#include <algorithm>

namespace docpanel {

// Runs through the device groups first and then the maps, giving each a heading, a table and a CSV
// attachment made from the same rows. The first group or map that NotIncluded reports ends the
// block, maps still to come included.
void NetworkDocGenerator::DeviceProperties(DocumentModel& m) {
    const DocBlock b = DocBlock::DeviceProperties;
    const char* what = BlockCaption(b);
    m.AddHeading(1, what);
    for (const std::string& g : request_.groups) {
        Step("Device properties: " + g);
        Table rows;
        action_.GetDeviceGroupPropertyTable(g, kPropertyColumns, rows);
        // The table call's result is not looked at, so this check decides. It stands before the
        // heading, so a group that fails leaves no heading without a table.
        if (NotIncluded(b, "device group " + g))
            return;
        m.AddHeading(2, "Device Group " + g);
        m.AddTable("Device properties of " + g, kPropertyHeader, rows);
        // The flag tells AttachCsv where the rows come from: false for a device group, true for a
        // map.
        AttachCsv(m, b, false, g, what, kPropertyHeader, rows);
    }
    const std::vector<std::string>& names = action_.GetMapNames();
    for (int n = 0; n < static_cast<int>(names.size()); ++n) {
        const std::string title = MapTitle(n);
        Step("Device properties: " + title);
        // Step has already run, so a group map is still announced as a step although it gets no
        // table.
        if (IsGroupMap(n))
            continue;
        Table rows;
        action_.GetMapPropertyTable(n, kPropertyColumns, rows);
        if (NotIncluded(b, "map " + title))
            return;
        m.AddHeading(2, "Map " + title);
        m.AddTable("Device properties of " + title, kPropertyHeader, rows);
        AttachCsv(m, b, true, title, what, kPropertyHeader, rows);
    }
}

// Follows the same two passes as DeviceProperties, with its own columns and header.
// kInterfaceColumns picks the cells and kInterfaceHeader names them, so the two must stay in step.
void NetworkDocGenerator::Interfaces(DocumentModel& m) {
    const DocBlock b = DocBlock::Interfaces;
    const char* what = BlockCaption(b);
    m.AddHeading(1, what);
    for (const std::string& g : request_.groups) {
        Step("Interfaces: " + g);
        Table rows;
        // Passes 0 where the map call below passes 1: a group has no map to limit its interfaces
        // to.
        action_.GetDeviceGroupInterfaceTable(g, kInterfaceColumns, 0, "", rows);
        if (NotIncluded(b, "device group " + g))
            return;
        m.AddHeading(2, "Device Group " + g);
        m.AddTable("Interfaces of " + g, kInterfaceHeader, rows);
        AttachCsv(m, b, false, g, what, kInterfaceHeader, rows);
    }
    const std::vector<std::string>& names = action_.GetMapNames();
    for (int n = 0; n < static_cast<int>(names.size()); ++n) {
        const std::string title = MapTitle(n);
        Step("Interfaces: " + title);
        if (IsGroupMap(n))
            continue;
        Table rows;
        // Bit 0: the interfaces that the map shows.
        action_.GetMapInterfaceTable(n, kInterfaceColumns, 1, "", rows);
        if (NotIncluded(b, "map " + title))
            return;
        m.AddHeading(2, "Map " + title);
        m.AddTable("Interfaces on " + title, kInterfaceHeader, rows);
        AttachCsv(m, b, true, title, what, kInterfaceHeader, rows);
    }
}

void NetworkDocGenerator::DeviceNotes(DocumentModel& m) {
    const DocBlock b = DocBlock::DeviceNotes;
    m.AddHeading(1, BlockCaption(b));
    // Gives one row per device, with its texts joined by line breaks in a single cell: the texts
    // "a" and "b" become two lines of one cell. A device without texts keeps its row. Both loops
    // below share it, so groups and maps look alike.
    auto table = [](const std::vector<NoteRow>& notes) {
        std::vector<DocRow> rows;
        for (const NoteRow& r : notes)
            rows.push_back({r.device, Join(r.texts, "\n")});
        return rows;
    };
    for (const std::string& g : request_.groups) {
        Step("Device notes: " + g);
        std::vector<NoteRow> notes;
        action_.GetDeviceGroupDeviceDetails(g, notes);
        if (NotIncluded(b, "device group " + g))
            return;
        m.AddHeading(2, "Device Group " + g);
        m.AddTable("Device notes of " + g, kNoteHeader, table(notes));
    }
    const std::vector<std::string>& names = action_.GetMapNames();
    for (int n = 0; n < static_cast<int>(names.size()); ++n) {
        const std::string title = MapTitle(n);
        Step("Device notes: " + title);
        if (IsGroupMap(n))
            continue;
        std::vector<NoteRow> notes;
        action_.GetMapDeviceDetails(n, notes);
        if (NotIncluded(b, "map " + title))
            return;
        m.AddHeading(2, "Map " + title);
        m.AddTable("Device notes of " + title, kNoteHeader, table(notes));
    }
}

// Writes for each path its from-to text, its picture if there is one, and its hop tables. The
// error is cleared before each call on a path, so that NotIncluded judges that call alone. The
// first failure it reports ends the whole block, not just that path.
void NetworkDocGenerator::Paths(DocumentModel& m) {
    const DocBlock b = DocBlock::Paths;
    m.AddHeading(1, BlockCaption(b));
    Step("Paths");
    std::vector<std::string> paths;
    action_.GetPathNames(paths);
    if (NotIncluded(b, "the workspace's paths"))
        return;
    if (paths.empty())
        m.AddParagraph("The workspace has no path with a verified result.");
    for (const std::string& p : paths) {
        const std::string what = "path " + p;
        m.AddHeading(2, p);
        std::string fromTo;
        ClearError();
        action_.GetPathFromToText(p, fromTo);
        if (NotIncluded(b, what))
            return;
        m.AddParagraph(fromTo);
        std::string picture, text;
        ClearError();
        // A false that NotIncluded does not report just means no picture, and the path goes on to
        // its hop tables.
        if (action_.GetPathSourceDestinationText(p, picture, text))
            m.AddPicture(picture, text);
        else if (NotIncluded(b, what))
            return;
        std::vector<TitledRoutingPath> routes;
        ClearError();
        action_.GetRoutingPathTitle(p, routes);
        if (NotIncluded(b, what))
            return;
        // The first routing path's table is the path's own (by its name);
        // the others follow with their titles.
        const std::size_t tables = std::max<std::size_t>(routes.size(), 1);
        for (std::size_t i = 0; i < tables; ++i) {
            HopTable hops;
            ClearError();
            const int count = i == 0 ? action_.GetPathHopTableByName(p, hops)
                                     : action_.GetRoutingPathHopTable(routes[i].path, hops);
            if (NotIncluded(b, what))
                return;
            // A table without hops is passed over silently. The title falls back to the path's
            // name when routes is empty.
            if (count > 0 && !hops.empty())
                m.AddTable("Hop table of " + (i < routes.size() ? routes[i].title : p), kHopHeader,
                           HopRows(hops));
        }
    }
}

} // namespace docpanel
