// The fake documentation action of the generator's tests: it records every
// call in order and answers from tables the test fills.
#pragma once

#include "docpanel/INetworkDocAction.h"
#include "docpanel/NetworkDocGenerator.h"

#include "corelib/QVLastError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

namespace docpanel_test {

using namespace docpanel;

// A path object that counts its destruction.
class CountedPath : public DocPathObject {
public:
    // `deleted` is kept by reference, so the counter must outlive the path object. The tests pass
    // FakeAction::deleted, which means no path object may be destroyed after its action.
    CountedPath(std::string name, int& deleted)
        : DocPathObject(std::move(name), nullptr), deleted_(deleted) {}
    // `override` compiles only because the base destructor is virtual, so a delete through a base
    // pointer still lands here and raises the count.
    ~CountedPath() override { ++deleted_; }

private:
    int& deleted_;
};

// An action over two maps and two devices that records every call. An
// operation named in `notYet` says it is not in this version yet; one named
// in `failing` fails with a text of its own.
class FakeAction : public INetworkDocAction {
public:
    // Names in call order. Op() adds a name before it decides the answer, so an operation set to
    // fail is listed too. The map name getters and the NoOpSlot methods leave no entry.
    std::vector<std::string> calls;
    // Looked up before `failing`: a name in both sets gets the "not in this version yet" text.
    std::set<std::string> notYet;
    // Operation name to error text. The operation answers false and the text becomes the last
    // error.
    std::map<std::string, std::string> failing;
    // What LoadMaps received, kept as given; Reset() does not clear these two, so a test can read
    // them after the run.
    std::vector<std::string> loadedMaps, loadedGroups;
    // What the run's parameters asked of LoadMaps beside maps and groups.
    bool groupMaps = false;
    // Stays empty when the run sent no data folder parameter.
    std::string dataFolder;
    std::vector<std::string> commands;
    // Arguments the new operations were given.
    std::vector<std::string> args;
    // Path objects drawn on each map (GetMapObjectList), and how many of
    // them DeleteObjects destroyed.
    int objectsPerMap = 0;
    // Raised by ~CountedPath, not by DeleteObjects itself, so it counts real destructions, whoever
    // does the delete.
    int deleted = 0;
    // True: GetRoutingPathTitle gives one titled route and GetPathHopTableByName answers with that
    // route's R1 and R2 hops. False: no titled route, and the by-name table is the single R9 hop.
    bool titledRoutes = true;
    // With 5 here each map lists 6 devices, so the two maps together list 12.
    std::size_t manyDevices = 0; // devices on each map beyond its one

    // The common end of nearly every operation: record the name, then choose the answer. Most
    // operations fill their out parameters before they call it, so those values are set even when
    // the answer is false.
    bool Op(const std::string& name) {
        calls.push_back(name);
        if (notYet.count(name))
            return SetQVErrorFalse(name + " is not in this version yet.");
        if (auto it = failing.find(name); it != failing.end())
            return SetQVErrorFalse(it->second);
        return true;
    }

    // The parameters are copied out before Op() is asked, so a test sees what the run requested
    // even when LoadMaps is set to fail.
    bool LoadMaps(UseBlockParam* params) override {
        loadedMaps = params->StrListValue(kParamMapFiles);
        loadedGroups = params->StrListValue(kParamDeviceGroups);
        // The checkbox may be missing from the block, so the pointer is tested before its value is
        // read; a missing one counts as false.
        groupMaps = params->FindCheck(kParamGroupMaps) && params->FindCheck(kParamGroupMaps)->GetValue();
        dataFolder =
            params->FindInput(kParamDataFolder) ? params->FindInput(kParamDataFolder)->GetValue() : "";
        commands = params->StrListValue(kParamShowCommands);
        // The names do not follow the files: one requested file or five give the same two maps,
        // and no file gives no map, even when device groups were asked for.
        names_ = loadedMaps.empty() ? std::vector<std::string>{} : std::vector<std::string>{"Core", "Access"};
        return Op("LoadMaps");
    }
    // After this the run has no maps. The tests expect it as the last recorded call, however the
    // run ended.
    bool Reset() override {
        names_.clear();
        return Op("Reset");
    }
    // File names and map names are the same list. Neither getter goes through Op(), so they cannot
    // be made to fail and do not show in `calls`.
    const std::vector<std::string>& GetMapFileNames() override { return names_; }
    const std::vector<std::string>& GetMapNames() override { return names_; }
    // `n` counts from zero: map 0 gives "R1" and map 1 gives "R2". With manyDevices = 2, map 0
    // gives R1, X, X; the repeated X entries are separate list entries with one name.
    std::vector<std::string> GetMapDeviceNames(int n) override {
        std::vector<std::string> names(manyDevices, "X");
        names.insert(names.begin(), "R" + std::to_string(n + 1));
        return names;
    }
    // Only a path is handed out; no picture is written. The model can therefore be checked for the
    // path, but nothing can be read from it.
    bool ExportMapPng(int n, std::string& path, int) override {
        path = "/nonexistent/map" + std::to_string(n) + ".png";
        return Op("ExportMapPng");
    }
    bool GetMapNotes(int, std::vector<std::string>& texts, std::vector<std::string>&) override {
        texts = {"a note"};
        return Op("GetMapNotes");
    }
    // The icon operations answer with different numbers (4 here, 5 for the zip, 3 or 2 for a map,
    // 6 for the title page), so a test can tell from the index alone which operation an icon came
    // from.
    bool GetVisioIconId(int& index) override {
        index = 4;
        return Op("GetVisioIconId");
    }
    bool GetZipIconId(int& index) override {
        index = 5;
        return Op("GetZipIconId");
    }
    // Map 0 plays the layer-3 map and map 1 the layer-2 map, here as in GetL2MapConnectionTable
    // and ExportMapPngByProtocol; the three must agree.
    bool GetMapTypeIconId(int n, int& index) override {
        index = n == 0 ? 3 : 2;
        return Op("GetMapTypeIconId");
    }
    bool GetResourceModuleName(std::string& out) override {
        out = "/opt/mapdesk/bin/mapdesk";
        return Op("GetResourceModuleName");
    }
    bool ExportMapVisio(int n, std::string& path) override {
        path = "/tmp/NDO" + std::to_string(n) + ".vsd";
        return Op("ExportMapVisio");
    }
    // The size of the table goes into the file name: 13 header cells and 1 row give
    // "/tmp/NDO-group-13x1.csv". A test can check the table that was passed without any file being
    // written.
    bool WriteCsvTable(const std::vector<std::string>& header, const Table& rows,
                       std::string& path) override {
        path = "/tmp/NDO-group-" + std::to_string(header.size()) + "x" + std::to_string(rows.size()) + ".csv";
        return Op("WriteCsvTable");
    }
    // Same naming with "map" in place of "group", which shows which of the two writers a table
    // went to.
    bool WriteCsvTable2(const std::vector<std::string>& header, const Table& rows,
                        std::string& path) override {
        path = "/tmp/NDO-map-" + std::to_string(header.size()) + "x" + std::to_string(rows.size()) + ".csv";
        return Op("WriteCsvTable2");
    }
    void GetSelectedDeviceNames(std::vector<std::string>& out) override {
        out = {"R1", "R2"};
        Op("GetSelectedDeviceNames");
    }
    // Rows are filled only on success. Group "Edge" gives one row, "Edge-R1" and "Gi0/0", so the
    // group's name can be followed into the document.
    void GetDeviceGroupPropertyTable(const std::string& g, const std::vector<int>&, Table& rows) override {
        if (Op("GetDeviceGroupPropertyTable"))
            rows = {{g + "-R1", "Gi0/0"}};
    }
    void GetDeviceGroupDeviceDetails(const std::string&, std::vector<NoteRow>&) override {
        Op("GetDeviceGroupDeviceDetails");
    }
    void GetDeviceGroupInterfaceTable(const std::string&, const std::vector<int>&, int, const std::string&,
                                      Table&) override {
        Op("GetDeviceGroupInterfaceTable");
    }
    bool NoOpSlot18(int, int) override { return true; }
    bool NoOpSlot19(int, int) override { return true; }
    // One row with one cell, "R1" for map 0 and "R2" for map 1, however many columns were asked
    // for.
    void GetMapPropertyTable(int n, const std::vector<int>&, Table& rows) override {
        if (Op("GetMapPropertyTable"))
            rows = {{"R" + std::to_string(n + 1)}};
    }
    void GetMapDeviceDetails(int, std::vector<NoteRow>& out) override {
        if (Op("GetMapDeviceDetails"))
            out = {{"R1", {"first", "second"}}};
    }
    void GetMapInterfaceTable(int, const std::vector<int>&, int, const std::string&, Table& rows) override {
        if (Op("GetMapInterfaceTable"))
            rows = {{"R1", "Gi0/1", "10.1.1.1/30"}};
    }
    bool NoOpSlot23(int, int) override { return true; }
    // Map 0 leaves `out` untouched; map 1 gives one link, from SW1 to SW2, keyed by SW1.
    bool GetL2MapConnectionTable(int n, EntryTable& out) override {
        Op("GetL2MapConnectionTable");
        if (n == 0)
            return false; // a layer-3 map: false without a text
        out = {{"SW1", {"SW1", "Gi1/0/1", "SW2", "Gi1/0/2"}}};
        return true;
    }
    bool GetMapOneIpTable(int, EntryTable& out) override { return Op("GetMapOneIpTable"); }
    // The argument is noted before the map is looked at, so the request for map 1 is on record
    // although that map has no protocol picture.
    bool ExportMapPngByProtocol(int n, std::string& path, bool highlight) override {
        args.push_back("protocols " + std::to_string(n) + (highlight ? " highlighted" : ""));
        // Op() stands on the left so that it runs: the call is recorded and a text set in `notYet`
        // or `failing` still reaches the last error. With nothing set, the result is false with no
        // text. The two cases differ for the generator: one is listed as not included, the other
        // is passed over.
        if (n == 1)
            return Op("ExportMapPngByProtocol") && false; // a layer-2 map: false without a text
        path = "/tmp/RTP" + std::to_string(n) + ".png";
        return Op("ExportMapPngByProtocol");
    }
    bool FillDesignReaderVariables(std::vector<std::string>& devices, std::vector<std::string>& results,
                                   std::vector<std::string>, bool) override {
        devices = {"R1", "R2"};
        results = {"hostname R1\ninterface Gi0/0\n", ""};
        return Op("FillDesignReaderVariables");
    }
    // Which source was asked for goes into `args`, since the archive's path is the same for both.
    bool ZipConfigFiles(std::string& path, bool fromBaseline) override {
        args.push_back(std::string("configurations from ") + (fromBaseline ? "baseline" : "data folder"));
        path = "/tmp/NDOconfigs.zip";
        return Op("ZipConfigFiles");
    }
    // Like the other int operations that return Op() directly, this gives 1 for success and 0 for
    // failure.
    int FillDevicePartTable2(const std::string& host, PartTable& table) override {
        table["Gi0/0"] = {host + "-peer.Gi0/1(10.0.0.2/30)"};
        return Op("FillDevicePartTable2");
    }
    int FillDevicePartTable0(const std::string& host, PartTable& table) override {
        table["Host Name"] = {host};
        table["Vendor"] = {"Acme"};
        return Op("FillDevicePartTable0");
    }
    // Two values under one interface; the document is expected to show them in one cell, one per
    // line.
    int FillDevicePartTable1(const std::string&, PartTable& table) override {
        table["Gi0/0"] = {"10.0.0.1/30", "uplink"};
        return Op("FillDevicePartTable1");
    }
    // Only R2 has a row, and only when a column block of exactly 9 items comes with the call. Any
    // other call succeeds with an empty table, so a wrong column count shows up as a missing row.
    bool GetSwitchPortTable(const std::string& device, EntryTable& out, BlockParamBase* columns, bool, bool,
                            bool, const std::string&) override {
        if (device == "R2" && columns && columns->GetItemCount() == 9)
            out = {{" Gi1/0/1", {"SW9:Gi0/1", "trunk"}}};
        return Op("GetSwitchPortTable");
    }
    // The chosen filters are written as words, and a false one leaves nothing: R2 with only `lan`
    // set and prefixes "Gi;Fa" gives "ports of R2: lan Gi;Fa". R1 succeeds with no ports, which is
    // the case of a device that has nothing to count.
    bool GetDeviceSwitchPorts(const std::string& host, std::vector<std::string>& ports, BlockParamBase* item,
                              bool all, bool onMaps, bool lan, const std::string& prefixes) override {
        args.push_back("ports of " + host + ": " + (all ? "all " : "") + (onMaps ? "on-maps " : "") +
                       (lan ? "lan " : "") + prefixes);
        if (host == "R2" && item)
            ports = {"Gi1/0/1", "Gi1/0/2"};
        return Op("GetDeviceSwitchPorts");
    }
    int GetPathNames(std::vector<std::string>& names) override {
        names = {"To Branch"};
        return Op("GetPathNames");
    }
    bool GetRoutingPathEndpointsText(PathletEntity*, std::string&, std::string&) override {
        return Op("GetRoutingPathEndpointsText");
    }
    // Records the name directly instead of through Op(), so the answer is false and no error text
    // is set, whatever the test's tables say.
    bool GetPathSourceDestinationText(const std::string&, std::string&, std::string&) override {
        calls.push_back("GetPathSourceDestinationText");
        return false; // no picture, no text
    }
    void GetPathFromToText(const std::string&, std::string& text) override {
        text = "From 10.0.0.1 To 10.9.9.9";
        Op("GetPathFromToText");
    }
    // The first routing path's table, through the action's own slot as the
    // workspace's action gives it; a path without titled routes has one of
    // its own.
    int GetPathHopTableByName(const std::string&, HopTable& out) override {
        // Zero means no hop table and leaves `out` as it was.
        if (!Op("GetPathHopTableByName"))
            return 0;
        // Goes through the virtual slot, so GetRoutingPathHopTable is recorded as well and can
        // fail on its own. The null route is fine here because the fake never looks at it.
        if (titledRoutes)
            return GetRoutingPathHopTable(nullptr, out);
        out = {{"R9", {{"[Out]", "Gi0/3(10.0.9.1/30)", "static"}}}};
        return 1;
    }
    // Op() comes first in the return, so the call is recorded even when there is no titled route.
    // The result is 1 or 0, which matches the one title given. The title's route pointer is null.
    int GetRoutingPathTitle(const std::string&, std::vector<TitledRoutingPath>& out) override {
        if (titledRoutes)
            out = {{"Path[10.0.0.1-10.9.9.9](Forward)", nullptr}};
        return Op("GetRoutingPathTitle") && titledRoutes;
    }
    // The same two hops for whichever route is passed. The hops are set before Op() answers, and
    // the result is 1 for success, not the number of hops.
    int GetRoutingPathHopTable(const RoutingPath*, HopTable& out) override {
        out = {{"R1", {{"[Out]", "Gi0/0(10.0.0.1/30)", "ospf 1"}}},
               {"R2", {{"[In]", "Gi0/1(10.0.0.2/30)", "ospf 1"}}}};
        return Op("GetRoutingPathHopTable");
    }
    int GetLastResultHopTable(PathletEntity*, HopTable&) override { return Op("GetLastResultHopTable"); }
    int GetPathHopTable(PathletEntity*, HopTable&) override { return Op("GetPathHopTable"); }
    // Two rows but one changed device: R1 differs and R2 does not, whichever folders are passed.
    // The result is the number of rows, or 0 on failure.
    int CompareDeviceConfigs(const std::string& first, const std::string& second,
                             std::vector<CompareRow>& rows, std::vector<std::string>& changed) override {
        args.push_back("compare " + first + " " + second);
        rows = {{"R1", "Yes"}, {"R2", "No"}};
        changed = {"R1"};
        return Op("CompareDeviceConfigs") ? 2 : 0;
    }
    // The third argument is not recorded; only the folders and the fourth can be checked through
    // `args`.
    int GetRouteTableData(const std::string& first, const std::string& second, int, int fourth) override {
        args.push_back("route tables " + first + " " + second + " " + std::to_string(fourth));
        return Op("GetRouteTableData") ? 2 : 0;
    }
    bool GetNetworkDocBitmapId(int& index) override {
        index = 6;
        return Op("GetNetworkDocBitmapId");
    }
    // The objects are made with new and passed to the caller, who must give them back through
    // DeleteObjects. They are made even when Op() then fails and the result is 0. With
    // objectsPerMap = 2, map 0 gives "Path 0.0" and "Path 0.1".
    int GetMapObjectList(int n, ObjectList& out, int) override {
        for (int i = 0; i < objectsPerMap; ++i)
            out.push_back(new CountedPath("Path " + std::to_string(n) + "." + std::to_string(i), deleted));
        return Op("GetMapObjectList") ? static_cast<int>(out.size()) : 0;
    }
    bool GetShowCommandResults(ShowCommandMap& out, bool all, int) override {
        args.push_back(std::string("show results ") + (all ? "all" : "listed"));
        out = {{"R1", {"show ip route", "show version"}}};
        return Op("GetShowCommandResults");
    }
    bool ZipShowCommandResults(std::string& path, bool all, int) override {
        args.push_back(std::string("show archive ") + (all ? "all" : "listed"));
        path = "/tmp/NDOshow.zip";
        return Op("ZipShowCommandResults");
    }
    // The folder and device are simply joined, so "/ws/Config/Current" and "R1" give
    // "/ws/Config/Current/R1.cfg"; the file need not exist.
    std::string GetDeviceConfigFilePath(const std::string& folder, const std::string& device) override {
        Op("GetDeviceConfigFilePath");
        return folder + "/" + device + ".cfg";
    }
    bool ExportRoutePropagationPng(int n, const std::string& destination, const std::string& first,
                                   const std::string& second, std::string& path) override {
        args.push_back("propagation " + std::to_string(n) + " " + destination + " " + first + " " + second);
        path = "/tmp/NDOprop" + std::to_string(n) + ".png";
        return Op("ExportRoutePropagationPng");
    }
    // `a` belongs to the first folder and `b` to the second; the different names let a test notice
    // if the two are swapped.
    bool ZipFolder(const std::string& first, const std::string& second, std::string& a,
                   std::string& b) override {
        args.push_back("zip folders " + first + " " + second);
        a = "/tmp/NDOa.zip";
        b = "/tmp/NDOb.zip";
        return Op("ZipFolder");
    }
    // Op() only records here. The objects are destroyed whatever it answers, and must not be used
    // by the caller afterwards.
    void DeleteObjects(const ObjectList& objects) override {
        Op("DeleteObjects");
        for (DocObject* o : objects)
            delete o;
    }
    // True is the engineer's Yes. A test answers No by putting this name in `failing`.
    bool ShowExportTimeNotice(CWnd*) override { return Op("ShowExportTimeNotice"); }

private:
    // The maps of the current run: set by LoadMaps, emptied by Reset. The name getters return a
    // reference to it, so a caller's reference sees both changes.
    std::vector<std::string> names_;
};

// A request with two maps, one device group and every block of kAllBlocks. The two files match the
// names "Core" and "Access" that LoadMaps hands back.
inline DocRequest EveryBlock() {
    DocRequest r;
    r.title = "Core";
    r.maps = {"/maps/Core.map", "/maps/Access.map"};
    r.groups = {"Edge"};
    r.blocks.assign(std::begin(kAllBlocks), std::end(kAllBlocks));
    return r;
}

// Every text of the model (headings, paragraphs, captions and cells).
inline std::string AllText(const DocumentModel& m) {
    // Each item's text ends with a newline and each cell with "|", so a searched phrase cannot
    // match by accident across two neighbouring cells. Attachments and picture paths are not part
    // of the text.
    std::string out;
    for (const DocItem& item : m.Items()) {
        out += item.text + "\n";
        for (const std::string& h : item.table.header)
            out += h + "|";
        for (const DocRow& row : item.table.rows)
            for (const std::string& c : row)
                out += c + "|";
    }
    return out;
}

// An empty `part` is found in any text, so a caller with an optional phrase has to test for empty
// first.
inline bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace docpanel_test
