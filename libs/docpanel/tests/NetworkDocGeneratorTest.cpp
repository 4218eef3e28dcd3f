#include "docpanel/NetworkDocGenerator.h"
#include "docpanel/INetworkDocAction.h"

#include "corelib/QVLastError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

using namespace docpanel;

namespace {

// A path object that counts its destruction.
class CountedPath : public DocPathObject {
public:
    CountedPath(std::string name, int& deleted)
        : DocPathObject(std::move(name), nullptr), deleted_(deleted) {}
    ~CountedPath() override { ++deleted_; }

private:
    int& deleted_;
};

// An action over two maps and two devices that records every call. An
// operation named in `notYet` says it is not in this version yet; one named
// in `failing` fails with a text of its own.
class FakeAction : public INetworkDocAction {
public:
    std::vector<std::string> calls;
    std::set<std::string> notYet;
    std::map<std::string, std::string> failing;
    std::vector<std::string> loadedMaps, loadedGroups;
    // What the run's parameters asked of LoadMaps beside maps and groups.
    bool groupMaps = false;
    std::string dataFolder;
    std::vector<std::string> commands;
    // Arguments the new operations were given.
    std::vector<std::string> args;
    // Path objects drawn on each map (GetMapObjectList), and how many of
    // them DeleteObjects destroyed.
    int objectsPerMap = 0;
    int deleted = 0;
    bool titledRoutes = true;
    std::size_t manyDevices = 0; // devices on each map beyond its one

    bool Op(const std::string& name) {
        calls.push_back(name);
        if (notYet.count(name))
            return SetQVErrorFalse(name + " is not in this version yet.");
        if (auto it = failing.find(name); it != failing.end())
            return SetQVErrorFalse(it->second);
        return true;
    }

    bool LoadMaps(UseBlockParam* params) override {
        loadedMaps = params->StrListValue(kParamMapFiles);
        loadedGroups = params->StrListValue(kParamDeviceGroups);
        groupMaps = params->FindCheck(kParamGroupMaps) && params->FindCheck(kParamGroupMaps)->GetValue();
        dataFolder =
            params->FindInput(kParamDataFolder) ? params->FindInput(kParamDataFolder)->GetValue() : "";
        commands = params->StrListValue(kParamShowCommands);
        names_ = loadedMaps.empty() ? std::vector<std::string>{} : std::vector<std::string>{"Core", "Access"};
        return Op("LoadMaps");
    }
    bool Reset() override {
        names_.clear();
        return Op("Reset");
    }
    const std::vector<std::string>& GetMapFileNames() override { return names_; }
    const std::vector<std::string>& GetMapNames() override { return names_; }
    std::vector<std::string> GetMapDeviceNames(int n) override {
        std::vector<std::string> names(manyDevices, "X");
        names.insert(names.begin(), "R" + std::to_string(n + 1));
        return names;
    }
    bool ExportMapPng(int n, std::string& path, int) override {
        path = "/nonexistent/map" + std::to_string(n) + ".png";
        return Op("ExportMapPng");
    }
    bool GetMapNotes(int, std::vector<std::string>& texts, std::vector<std::string>&) override {
        texts = {"a note"};
        return Op("GetMapNotes");
    }
    bool GetVisioIconId(int& index) override {
        index = 4;
        return Op("GetVisioIconId");
    }
    bool GetZipIconId(int& index) override {
        index = 5;
        return Op("GetZipIconId");
    }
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
    bool WriteCsvTable(const std::vector<std::string>& header, const Table& rows,
                       std::string& path) override {
        path = "/tmp/NDO-group-" + std::to_string(header.size()) + "x" + std::to_string(rows.size()) + ".csv";
        return Op("WriteCsvTable");
    }
    bool WriteCsvTable2(const std::vector<std::string>& header, const Table& rows,
                        std::string& path) override {
        path = "/tmp/NDO-map-" + std::to_string(header.size()) + "x" + std::to_string(rows.size()) + ".csv";
        return Op("WriteCsvTable2");
    }
    void GetSelectedDeviceNames(std::vector<std::string>& out) override {
        out = {"R1", "R2"};
        Op("GetSelectedDeviceNames");
    }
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
    bool GetL2MapConnectionTable(int n, EntryTable& out) override {
        Op("GetL2MapConnectionTable");
        if (n == 0)
            return false; // a layer-3 map: false without a text
        out = {{"SW1", {"SW1", "Gi1/0/1", "SW2", "Gi1/0/2"}}};
        return true;
    }
    bool GetMapOneIpTable(int, EntryTable& out) override { return Op("GetMapOneIpTable"); }
    bool ExportMapPngByProtocol(int n, std::string& path, bool highlight) override {
        args.push_back("protocols " + std::to_string(n) + (highlight ? " highlighted" : ""));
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
    bool ZipConfigFiles(std::string& path, bool fromBaseline) override {
        args.push_back(std::string("configurations from ") + (fromBaseline ? "baseline" : "data folder"));
        path = "/tmp/NDOconfigs.zip";
        return Op("ZipConfigFiles");
    }
    int FillDevicePartTable2(const std::string& host, PartTable& table) override {
        table["Gi0/0"] = {host + "-peer.Gi0/1(10.0.0.2/30)"};
        return Op("FillDevicePartTable2");
    }
    int FillDevicePartTable0(const std::string& host, PartTable& table) override {
        table["Host Name"] = {host};
        table["Vendor"] = {"Acme"};
        return Op("FillDevicePartTable0");
    }
    int FillDevicePartTable1(const std::string&, PartTable& table) override {
        table["Gi0/0"] = {"10.0.0.1/30", "uplink"};
        return Op("FillDevicePartTable1");
    }
    bool GetSwitchPortTable(const std::string& device, EntryTable& out, BlockParamBase* columns, bool, bool,
                            bool, const std::string&) override {
        if (device == "R2" && columns && columns->GetItemCount() == 9)
            out = {{" Gi1/0/1", {"SW9:Gi0/1", "trunk"}}};
        return Op("GetSwitchPortTable");
    }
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
    bool GetPathSourceDestinationText(const std::string&, std::string&, std::string&) override {
        calls.push_back("GetPathSourceDestinationText");
        return false; // no picture, no text
    }
    void GetPathFromToText(const std::string&, std::string& text) override {
        text = "From 10.0.0.1 To 10.9.9.9";
        Op("GetPathFromToText");
    }
    int GetPathHopTableByName(const std::string&, HopTable& out) override {
        out = {{"R9", {{"[Out]", "Gi0/3(10.0.9.1/30)", "static"}}}};
        return Op("GetPathHopTableByName");
    }
    int GetRoutingPathTitle(const std::string&, std::vector<TitledRoutingPath>& out) override {
        if (titledRoutes)
            out = {{"Path[10.0.0.1-10.9.9.9](Forward)", nullptr}};
        return Op("GetRoutingPathTitle") && titledRoutes;
    }
    int GetRoutingPathHopTable(const RoutingPath*, HopTable& out) override {
        out = {{"R1", {{"[Out]", "Gi0/0(10.0.0.1/30)", "ospf 1"}}},
               {"R2", {{"[In]", "Gi0/1(10.0.0.2/30)", "ospf 1"}}}};
        return Op("GetRoutingPathHopTable");
    }
    int GetLastResultHopTable(PathletEntity*, HopTable&) override { return Op("GetLastResultHopTable"); }
    int GetPathHopTable(PathletEntity*, HopTable&) override { return Op("GetPathHopTable"); }
    int CompareDeviceConfigs(const std::string& first, const std::string& second,
                             std::vector<CompareRow>& rows, std::vector<std::string>& changed) override {
        args.push_back("compare " + first + " " + second);
        rows = {{"R1", "Yes"}, {"R2", "No"}};
        changed = {"R1"};
        return Op("CompareDeviceConfigs") ? 2 : 0;
    }
    int GetRouteTableData(const std::string& first, const std::string& second, int, int fourth) override {
        args.push_back("route tables " + first + " " + second + " " + std::to_string(fourth));
        return Op("GetRouteTableData") ? 2 : 0;
    }
    bool GetNetworkDocBitmapId(int& index) override {
        index = 6;
        return Op("GetNetworkDocBitmapId");
    }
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
    bool ZipFolder(const std::string& first, const std::string& second, std::string& a,
                   std::string& b) override {
        args.push_back("zip folders " + first + " " + second);
        a = "/tmp/NDOa.zip";
        b = "/tmp/NDOb.zip";
        return Op("ZipFolder");
    }
    void DeleteObjects(const ObjectList& objects) override {
        Op("DeleteObjects");
        for (DocObject* o : objects)
            delete o;
    }
    bool ShowExportTimeNotice(CWnd*) override { return Op("ShowExportTimeNotice"); }

private:
    std::vector<std::string> names_;
};

DocRequest EveryBlock() {
    DocRequest r;
    r.title = "Core";
    r.maps = {"/maps/Core.map", "/maps/Access.map"};
    r.groups = {"Edge"};
    r.blocks.assign(std::begin(kAllBlocks), std::end(kAllBlocks));
    return r;
}

// Every text of the model (headings, paragraphs, captions and cells).
std::string AllText(const DocumentModel& m) {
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

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace

// A run opens the maps first and resets last, exactly once, whatever it
// comes to; the document is written while the action still holds its files.
TEST(NetworkDocGeneratorTest, LoadMapsComesFirstAndResetLastHoweverTheRunEnds) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> failing;
        int cancelAtStep; // -1: never
        NetworkDocGenerator::Outcome outcome;
        bool written;
    };
    const Case cases[] = {
        {"done", {}, -1, NetworkDocGenerator::Outcome::Done, true},
        {"failed",
         {{"GetMapOneIpTable", "The baseline need be opened."}},
         -1,
         NetworkDocGenerator::Outcome::Failed,
         false},
        {"cancelled", {}, 3, NetworkDocGenerator::Outcome::Cancelled, false},
        {"maps do not open",
         {{"LoadMaps", "Failed to open the map file /maps/Core.map."}},
         -1,
         NetworkDocGenerator::Outcome::Failed,
         false},
    };
    for (const Case& c : cases) {
        FakeAction action;
        action.failing = c.failing;
        NetworkDocGenerator generator(action, EveryBlock());
        DocumentModel model;
        int steps = 0;
        bool written = false;
        const auto outcome = generator.Run(
            model, [&](const std::string&, int, int) { return steps++ != c.cancelAtStep; },
            [&](const DocumentModel&, std::string&) {
                action.calls.push_back("write");
                written = true;
                return true;
            });
        EXPECT_EQ(outcome, c.outcome) << c.name << ": " << generator.Error();
        EXPECT_EQ(written, c.written) << c.name;
        ASSERT_FALSE(action.calls.empty()) << c.name;
        EXPECT_EQ(action.calls.front(), "LoadMaps") << c.name;
        EXPECT_EQ(action.calls.back(), "Reset") << c.name;
        EXPECT_EQ(std::count(action.calls.begin(), action.calls.end(), "Reset"), 1) << c.name;
        if (c.written) {
            EXPECT_EQ(action.calls[action.calls.size() - 2], "write") << "written before the Reset";
        }
        EXPECT_EQ(action.loadedMaps, EveryBlock().maps) << c.name;
        EXPECT_EQ(action.loadedGroups, EveryBlock().groups) << c.name;
    }
}

// A failure names the block, the map or device it was documenting, and the
// action's last-error text; the maps' own failure says the maps did not open.
TEST(NetworkDocGeneratorTest, AFailureNamesTheBlockTheMapOrDeviceAndTheReason) {
    struct Case {
        std::string op, reason, expected;
    };
    const Case cases[] = {
        {"ExportMapPng", "Fialed to export png file.",
         "Failed to document Maps for map Core: Fialed to export png file."},
        {"GetSwitchPortTable", "The baseline need be opened.",
         "Failed to document Switch Ports and Layer-2 Tables for device R1: The baseline need be opened."},
        {"GetMapInterfaceTable", "The index is error.",
         "Failed to document Interfaces for map Core: The index is error."},
        {"LoadMaps", "Failed to open the map file /maps/Core.map.",
         "Failed to open the maps of the run: Failed to open the map file /maps/Core.map."},
    };
    for (const Case& c : cases) {
        FakeAction action;
        action.failing[c.op] = c.reason;
        NetworkDocGenerator generator(action, EveryBlock());
        DocumentModel model;
        EXPECT_EQ(generator.Run(model, {}, {}), NetworkDocGenerator::Outcome::Failed) << c.op;
        EXPECT_EQ(generator.Error(), c.expected);
    }
}

// An operation that is not built yet leaves its whole block out, and the
// document names the block with the reason; the other blocks are whole.
TEST(NetworkDocGeneratorTest, ABlockWhoseOperationIsNotBuiltIsReportedAsNotIncluded) {
    FakeAction action;
    action.notYet = {"GetMapDeviceDetails", "GetRoutingPathHopTable"};
    NetworkDocGenerator generator(action, EveryBlock());
    DocumentModel model;
    ASSERT_EQ(generator.Run(model, {}, {}), NetworkDocGenerator::Outcome::Done) << generator.Error();
    const std::string text = AllText(model);

    const DocItem* notIncluded = nullptr;
    for (const DocItem& item : model.Items())
        if (item.kind == DocItem::Kind::Table &&
            item.table.header == std::vector<std::string>{"Block", "Reason"})
            notIncluded = &item;
    ASSERT_NE(notIncluded, nullptr);
    EXPECT_EQ(notIncluded->table.rows,
              (std::vector<DocRow>{
                  {"Device Notes", "GetMapDeviceDetails is not in this version yet."},
                  {"Paths and Hop Tables", "GetRoutingPathHopTable is not in this version yet."}}));
    // Their partial content is not in the document: the group's notes came
    // before the map's failed, the path's text before its hop table.
    EXPECT_FALSE(Has(text, "Device notes of Edge"));
    EXPECT_FALSE(Has(text, "From 10.0.0.1 To 10.9.9.9"));
    // The rest is there, each table with its header.
    for (const char* part :
         {"Edge-R1", "Device properties of Core", "Gi0/1|10.1.1.1/30", "hostname R1",
          "Gi1/0/1|SW9:Gi0/1|trunk", "Layer-2 connections of Access", "SW1|Gi1/0/1|SW2",
          "End systems on Access", "Host Name|Management Interface|Management IP|Mask Length"})
        EXPECT_TRUE(Has(text, part)) << part;
    EXPECT_FALSE(Has(text, "Layer-2 connections of Core")) << "a layer-3 map has no layer-2 table";
    EXPECT_FALSE(Has(text, "Switch ports of R1")) << "a device without switch ports has no table";
}

// The paths' hop tables: one row per hop row, the device named on its first.
TEST(NetworkDocGeneratorTest, AHopTableListsEveryHopWithItsRows) {
    FakeAction action;
    DocRequest request = EveryBlock();
    request.blocks = {DocBlock::Paths};
    NetworkDocGenerator generator(action, request);
    DocumentModel model;
    ASSERT_EQ(generator.Run(model, {}, {}), NetworkDocGenerator::Outcome::Done) << generator.Error();
    const DocItem* hops = nullptr;
    for (const DocItem& item : model.Items())
        if (item.kind == DocItem::Kind::Table &&
            Has(item.text, "Hop table of Path[10.0.0.1-10.9.9.9](Forward)"))
            hops = &item;
    ASSERT_NE(hops, nullptr);
    EXPECT_EQ(hops->table.header, (std::vector<std::string>{"Device", "Direction", "Interface", "Protocol"}));
    EXPECT_EQ(hops->table.rows, (std::vector<DocRow>{{"R1", "[Out]", "Gi0/0(10.0.0.1/30)", "ospf 1"},
                                                     {"R2", "[In]", "Gi0/1(10.0.0.2/30)", "ospf 1"}}));
}

namespace {

const DocItem* FindTable(const DocumentModel& m, const std::string& caption) {
    for (const DocItem& item : m.Items())
        if (item.kind == DocItem::Kind::Table && item.text == caption)
            return &item;
    return nullptr;
}

const DocAttachment* FindAttachment(const DocumentModel& m, const std::string& name) {
    for (const DocAttachment& a : m.Attachments())
        if (a.name == name)
            return &a;
    return nullptr;
}

std::vector<DocRow> NotIncludedRows(const DocumentModel& m) {
    for (const DocItem& item : m.Items())
        if (item.kind == DocItem::Kind::Table &&
            item.table.header == std::vector<std::string>{"Block", "Reason"})
            return item.table.rows;
    return {};
}

bool Called(const FakeAction& a, const std::string& op) {
    return std::find(a.calls.begin(), a.calls.end(), op) != a.calls.end();
}

DocRequest OneBlock(DocBlock block) {
    DocRequest r = EveryBlock();
    r.blocks = {block};
    r.options.firstFolder = {"/ws/Config/Current", "Current"};
    r.options.secondFolder = {"/ws/DataSet/Last Week/Data", "Last Week"};
    r.options.showFolder = {"/ws/Config/Current", "Current"};
    r.options.destination = "10.9.9.0/24";
    return r;
}

} // namespace

// Each block reaches its operations with what the engineer chose, puts
// their results into the document (tables, pictures, attachments with
// their icons), and counts its steps right: the progress is told once per
// step and the last step is the writing.
TEST(NetworkDocGeneratorTest, EveryBlockCallsItsOperationsAndPlacesWhatTheyGive) {
    const DocIcon zip{"/opt/mapdesk/bin/mapdesk", 5};
    struct Case {
        DocBlock block;
        std::function<void(DocRequest&, FakeAction&)> setUp;
        std::vector<std::string> ops;
        std::vector<std::string> args; // of the operations, in order
        std::function<void(const DocumentModel&)> check;
    };
    const Case cases[] = {
        {DocBlock::Maps,
         [](DocRequest&, FakeAction& a) { a.objectsPerMap = 2; },
         {"GetResourceModuleName", "GetMapTypeIconId", "ExportMapPngByProtocol", "GetMapObjectList",
          "GetRoutingPathHopTable", "DeleteObjects", "ExportMapVisio", "GetVisioIconId"},
         {"protocols 0 highlighted", "protocols 1 highlighted"},
         [](const DocumentModel& m) {
             std::vector<std::string> pictures;
             for (const DocItem& item : m.Items()) {
                 if (item.kind == DocItem::Kind::Picture)
                     pictures.push_back(item.text);
                 if (item.kind == DocItem::Kind::Heading && item.level == 2) {
                     EXPECT_EQ(item.icon.index, item.text == "Core" ? 3 : 2) << item.text;
                 }
             }
             EXPECT_EQ(pictures,
                       (std::vector<std::string>{"Map Core", "Routing protocols on Core", "Map Access"}))
                 << "a layer-2 map has no protocol picture";
             const DocItem* hops = FindTable(m, "Hop table of Path 0.1 on Core");
             ASSERT_NE(hops, nullptr);
             EXPECT_EQ(hops->table.rows.front(), (DocRow{"R1", "[Out]", "Gi0/0(10.0.0.1/30)", "ospf 1"}));
             const DocAttachment* drawing = FindAttachment(m, "Access.vsd");
             ASSERT_NE(drawing, nullptr);
             EXPECT_EQ(drawing->file, "/tmp/NDO1.vsd");
             EXPECT_EQ(drawing->caption, "Drawing of Access");
             EXPECT_EQ(drawing->icon.index, 4);
             EXPECT_EQ(drawing->icon.module, "/opt/mapdesk/bin/mapdesk");
         }},
        {DocBlock::DeviceProperties,
         {},
         {"WriteCsvTable", "WriteCsvTable2"},
         {},
         [](const DocumentModel& m) {
             const DocAttachment* group = FindAttachment(m, "Edge Device Properties.csv");
             ASSERT_NE(group, nullptr);
             EXPECT_EQ(group->file, "/tmp/NDO-group-13x1.csv") << "the group's table, header and rows";
             const DocAttachment* map = FindAttachment(m, "Access Device Properties.csv");
             ASSERT_NE(map, nullptr);
             EXPECT_EQ(map->file, "/tmp/NDO-map-13x1.csv");
             EXPECT_EQ(m.Attachments().size(), 3u) << "a CSV per table";
         }},
        {DocBlock::Interfaces,
         {},
         {"WriteCsvTable", "WriteCsvTable2"},
         {},
         [](const DocumentModel& m) {
             EXPECT_NE(FindAttachment(m, "Edge Interfaces.csv"), nullptr);
             ASSERT_NE(FindAttachment(m, "Core Interfaces.csv"), nullptr);
             EXPECT_EQ(FindAttachment(m, "Core Interfaces.csv")->file, "/tmp/NDO-map-9x1.csv");
         }},
        {DocBlock::Configurations,
         {},
         {"ZipConfigFiles", "GetZipIconId"},
         {"configurations from baseline"},
         [zip](const DocumentModel& m) {
             const DocAttachment* a = FindAttachment(m, "Configurations.zip");
             ASSERT_NE(a, nullptr);
             EXPECT_EQ(a->file, "/tmp/NDOconfigs.zip");
             EXPECT_EQ(a->icon.index, zip.index);
         }},
        {DocBlock::DeviceDetails,
         {},
         {"FillDevicePartTable0", "FillDevicePartTable1", "FillDevicePartTable2"},
         {},
         [](const DocumentModel& m) {
             const DocItem* general = FindTable(m, "General information of R2");
             ASSERT_NE(general, nullptr);
             EXPECT_EQ(general->table.rows, (std::vector<DocRow>{{"Host Name", "R2"}, {"Vendor", "Acme"}}));
             const DocItem* interfaces = FindTable(m, "Interfaces of R1");
             ASSERT_NE(interfaces, nullptr);
             EXPECT_EQ(interfaces->table.rows, (std::vector<DocRow>{{"Gi0/0", "10.0.0.1/30\nuplink"}}));
             EXPECT_NE(FindTable(m, "Neighbours of R1"), nullptr);
         }},
        {DocBlock::ConfigChanges,
         {},
         {"CompareDeviceConfigs", "GetDeviceConfigFilePath", "ZipFolder", "GetZipIconId",
          "GetRouteTableData"},
         {"compare /ws/Config/Current /ws/DataSet/Last Week/Data",
          "zip folders /ws/Config/Current/ /ws/DataSet/Last Week/Data/",
          "route tables /ws/Config/Current /ws/DataSet/Last Week/Data 0"},
         [zip](const DocumentModel& m) {
             const DocItem* changes = FindTable(m, "Configuration changes from Current to Last Week");
             ASSERT_NE(changes, nullptr);
             EXPECT_EQ(changes->table.header, (std::vector<std::string>{"Device", "Changed"}));
             EXPECT_EQ(changes->table.rows, (std::vector<DocRow>{{"R1", "Yes"}, {"R2", "No"}}));
             const DocItem* files = FindTable(m, "Configuration files of the changed devices");
             ASSERT_NE(files, nullptr);
             EXPECT_EQ(files->table.rows, (std::vector<DocRow>{{"R1", "/ws/Config/Current/R1.cfg",
                                                                "/ws/DataSet/Last Week/Data/R1.cfg"}}));
             ASSERT_NE(FindAttachment(m, "Current.zip"), nullptr);
             ASSERT_NE(FindAttachment(m, "Last Week.zip"), nullptr);
             EXPECT_EQ(FindAttachment(m, "Last Week.zip")->file, "/tmp/NDOb.zip");
             EXPECT_EQ(FindAttachment(m, "Last Week.zip")->icon.index, zip.index);
         }},
        {DocBlock::ShowCommands,
         [](DocRequest& r, FakeAction&) { r.options.showCommands = "show version; show ip route"; },
         {"GetShowCommandResults", "ZipShowCommandResults", "GetZipIconId"},
         {"show results listed", "show archive listed"},
         [](const DocumentModel& m) {
             const DocItem* t = FindTable(m, "Show commands stored in Current");
             ASSERT_NE(t, nullptr);
             EXPECT_EQ(t->table.rows, (std::vector<DocRow>{{"R1", "show ip route\nshow version"}}));
             ASSERT_NE(FindAttachment(m, "Show Commands.zip"), nullptr);
             EXPECT_EQ(FindAttachment(m, "Show Commands.zip")->icon.index, 5);
         }},
        {DocBlock::SwitchPorts,
         [](DocRequest& r, FakeAction&) {
             r.options.allPorts = false;
             r.options.lanPorts = true;
             r.options.portPrefixes = "Gi;Fa";
         },
         {"GetDeviceSwitchPorts", "GetSwitchPortTable"},
         {"ports of R1: lan Gi;Fa", "ports of R2: lan Gi;Fa"},
         [](const DocumentModel& m) {
             const DocItem* counts = FindTable(m, "Switch ports of the selected devices");
             ASSERT_NE(counts, nullptr);
             EXPECT_EQ(counts->table.rows, (std::vector<DocRow>{{"R2", "2"}}));
             EXPECT_EQ(&m.Items()[1], counts) << "the count heads the block";
         }},
        {DocBlock::Paths,
         [](DocRequest&, FakeAction& a) { a.titledRoutes = false; },
         {"GetPathHopTableByName"},
         {},
         [](const DocumentModel& m) {
             const DocItem* hops = FindTable(m, "Hop table of To Branch");
             ASSERT_NE(hops, nullptr);
             EXPECT_EQ(hops->table.rows,
                       (std::vector<DocRow>{{"R9", "[Out]", "Gi0/3(10.0.9.1/30)", "static"}}));
         }},
        {DocBlock::RoutePropagation,
         {},
         {"ExportRoutePropagationPng"},
         {"propagation 0 10.9.9.0/24 /ws/Config/Current /ws/DataSet/Last Week/Data",
          "propagation 1 10.9.9.0/24 /ws/Config/Current /ws/DataSet/Last Week/Data"},
         [](const DocumentModel& m) {
             std::vector<std::string> pictures;
             for (const DocItem& item : m.Items())
                 if (item.kind == DocItem::Kind::Picture)
                     pictures.push_back(item.picture);
             EXPECT_EQ(pictures, (std::vector<std::string>{"/tmp/NDOprop0.png", "/tmp/NDOprop1.png"}));
         }},
    };
    for (const Case& c : cases) {
        FakeAction action;
        DocRequest request = OneBlock(c.block);
        if (c.setUp)
            c.setUp(request, action);
        NetworkDocGenerator generator(action, request);
        DocumentModel model;
        int told = 0, lastDone = -1, lastTotal = -1;
        std::string lastStep;
        ASSERT_EQ(generator.Run(model,
                                [&](const std::string& step, int done, int total) {
                                    ++told;
                                    lastDone = done;
                                    lastTotal = total;
                                    lastStep = step;
                                    return true;
                                },
                                {}),
                  NetworkDocGenerator::Outcome::Done)
            << BlockCaption(c.block) << ": " << generator.Error();
        const std::string caption = BlockCaption(c.block);
        for (const std::string& op : c.ops)
            EXPECT_TRUE(Called(action, op)) << caption << " calls " << op;
        for (const std::string& arg : c.args)
            EXPECT_NE(std::find(action.args.begin(), action.args.end(), arg), action.args.end())
                << caption << ": " << arg;
        EXPECT_EQ(told, lastTotal) << caption << ": every step counted";
        EXPECT_EQ(lastDone, lastTotal - 1) << caption;
        EXPECT_EQ(lastStep, "Writing the document") << caption;
        EXPECT_TRUE(NotIncludedRows(model).empty()) << caption;
        EXPECT_EQ(model.titleIcon.index, 6) << "the title page's icon";
        c.check(model);
    }
}

// Before LoadMaps the run's parameters carry the show commands' folder and
// commands, and the device groups' maps when the engineer asked for them.
TEST(NetworkDocGeneratorTest, TheChoicesReachLoadMapsAsBlockParameters) {
    struct Case {
        const char* name;
        std::vector<std::string> groups;
        bool groupMaps;
        std::string commands;
        bool expectGroupMaps;
        std::vector<std::string> expectCommands;
    };
    const Case cases[] = {
        {"groups with maps", {"Edge"}, true, "all", true, {"all"}},
        {"no groups: nothing to bring", {}, true, "", false, {"all"}},
        {"listed commands",
         {"Edge"},
         false,
         " show version ;show ip route,",
         false,
         {"show version", "show ip route"}},
    };
    for (const Case& c : cases) {
        FakeAction action;
        DocRequest request = OneBlock(DocBlock::ShowCommands);
        request.groups = c.groups;
        request.options.groupMaps = c.groupMaps;
        request.options.showCommands = c.commands;
        NetworkDocGenerator generator(action, request);
        DocumentModel model;
        ASSERT_EQ(generator.Run(model, {}, {}), NetworkDocGenerator::Outcome::Done) << c.name;
        EXPECT_EQ(action.groupMaps, c.expectGroupMaps) << c.name;
        EXPECT_EQ(action.dataFolder, "/ws/Config/Current") << c.name;
        EXPECT_EQ(action.commands, c.expectCommands) << c.name;
        const bool all = c.expectCommands == std::vector<std::string>{"all"};
        EXPECT_EQ(action.args.front(), all ? "show results all" : "show results listed") << c.name;
    }
}

// The path objects a map hands over go back to the action however the
// block ends: done, left out as not built, or failed.
TEST(NetworkDocGeneratorTest, ThePathObjectsOfAMapAreDeletedWhenTheBlockFails) {
    struct Case {
        const char* name;
        std::set<std::string> notYet;
        std::map<std::string, std::string> failing;
        NetworkDocGenerator::Outcome outcome;
    };
    const Case cases[] = {
        {"done", {}, {}, NetworkDocGenerator::Outcome::Done},
        {"not built", {"GetRoutingPathHopTable"}, {}, NetworkDocGenerator::Outcome::Done},
        {"failed",
         {},
         {{"GetRoutingPathHopTable", "The index is error."}},
         NetworkDocGenerator::Outcome::Failed},
    };
    for (const Case& c : cases) {
        FakeAction action;
        action.objectsPerMap = 3;
        action.notYet = c.notYet;
        action.failing = c.failing;
        NetworkDocGenerator generator(action, OneBlock(DocBlock::Maps));
        DocumentModel model;
        EXPECT_EQ(generator.Run(model, {}, {}), c.outcome) << c.name << ": " << generator.Error();
        const int maps = c.outcome == NetworkDocGenerator::Outcome::Done && c.notYet.empty() ? 2 : 1;
        EXPECT_EQ(action.deleted, 3 * maps) << c.name << ": every object handed over is deleted";
        EXPECT_EQ(action.calls.back(), "Reset") << c.name;
    }
}

// What one item of a block cannot give (a drawing not built yet, no
// configuration file to archive, a route-table module that is absent) is
// named among what is not included, or said in the block, and the block
// stays whole.
TEST(NetworkDocGeneratorTest, AnItemThatCannotBeMadeKeepsItsBlock) {
    struct Case {
        DocBlock block;
        std::set<std::string> notYet;
        std::map<std::string, std::string> failing;
        std::vector<DocRow> notIncluded;
        std::string kept; // a table or picture caption that stays
        std::string said; // a paragraph of the block, or empty
        std::size_t attachments;
    };
    const Case cases[] = {
        {DocBlock::Maps,
         {"ExportMapVisio"},
         {},
         {{"Maps", "Drawing of Core: ExportMapVisio is not in this version yet."},
          {"Maps", "Drawing of Access: ExportMapVisio is not in this version yet."}},
         "Devices on Access",
         "",
         0},
        {DocBlock::Maps,
         {"ExportMapPngByProtocol"},
         {},
         {{"Maps", "Routing protocols on Core: ExportMapPngByProtocol is not in this version yet."},
          {"Maps", "Routing protocols on Access: ExportMapPngByProtocol is not in this version yet."}},
         "Devices on Core",
         "",
         2},
        {DocBlock::Configurations,
         {},
         {{"ZipConfigFiles", "No Files."}},
         {},
         "Configuration files of the selected devices",
         "None of the selected devices has a configuration file.",
         0},
        {DocBlock::ConfigChanges,
         {},
         {{"GetRouteTableData", "Route tables are not available on this platform."}},
         {{"Configuration Changes",
           "Route tables of the two data folders: Route tables are not available on this platform."}},
         "Configuration changes from Current to Last Week",
         "",
         2},
        {DocBlock::ConfigChanges,
         {"ZipFolder"},
         {},
         {{"Configuration Changes",
           "Archives of Current and Last Week: ZipFolder is not in this version yet."}},
         "Configuration changes from Current to Last Week",
         "",
         0},
    };
    for (const Case& c : cases) {
        FakeAction action;
        action.notYet = c.notYet;
        action.failing = c.failing;
        NetworkDocGenerator generator(action, OneBlock(c.block));
        DocumentModel model;
        const std::string caption = BlockCaption(c.block);
        ASSERT_EQ(generator.Run(model, {}, {}), NetworkDocGenerator::Outcome::Done)
            << caption << generator.Error();
        EXPECT_EQ(NotIncludedRows(model), c.notIncluded) << caption;
        const std::string text = AllText(model);
        EXPECT_TRUE(Has(text, c.kept)) << caption << ": " << c.kept;
        if (!c.said.empty()) {
            EXPECT_TRUE(Has(text, c.said)) << caption;
        }
        EXPECT_EQ(model.Attachments().size(), c.attachments) << caption;
    }
}

// Many devices on the maps: the engineer is asked once before the first
// picture, and No stops the run as Cancel does; few devices ask nothing.
TEST(NetworkDocGeneratorTest, ManyDevicesAskOnceBeforeThePicturesAndNoCancels) {
    struct Case {
        const char* name;
        std::size_t devicesPerMap;
        bool answer;
        std::vector<DocBlock> blocks;
        int asked;
        NetworkDocGenerator::Outcome outcome;
    };
    const Case cases[] = {
        {"few devices",
         0,
         false,
         {DocBlock::Maps, DocBlock::RoutePropagation},
         0,
         NetworkDocGenerator::Outcome::Done},
        {"many, yes",
         5,
         true,
         {DocBlock::Maps, DocBlock::RoutePropagation},
         1,
         NetworkDocGenerator::Outcome::Done},
        {"many, no", 5, false, {DocBlock::Maps}, 1, NetworkDocGenerator::Outcome::Cancelled},
        {"many, no pictures", 5, false, {DocBlock::DeviceProperties}, 0, NetworkDocGenerator::Outcome::Done},
    };
    for (const Case& c : cases) {
        FakeAction action;
        action.manyDevices = c.devicesPerMap;
        if (!c.answer)
            action.failing["ShowExportTimeNotice"] = "";
        DocRequest request = OneBlock(DocBlock::Maps);
        request.blocks = c.blocks;
        request.options.manyDevices = 10;
        NetworkDocGenerator generator(action, request);
        DocumentModel model;
        EXPECT_EQ(generator.Run(model, {}, {}), c.outcome) << c.name;
        EXPECT_EQ(std::count(action.calls.begin(), action.calls.end(), "ShowExportTimeNotice"), c.asked)
            << c.name;
        const auto asked = std::find(action.calls.begin(), action.calls.end(), "ShowExportTimeNotice");
        if (asked != action.calls.end()) {
            EXPECT_EQ(std::find(action.calls.begin(), asked, "ExportMapPng"), asked)
                << "asked before the pictures";
        }
        EXPECT_EQ(action.calls.back(), "Reset") << c.name;
    }
}

// Blocks that need a choice the engineer did not make say what they need
// and stay; the map blocks of a run without maps say it has none.
TEST(NetworkDocGeneratorTest, ABlockWithoutWhatItNeedsSaysSo) {
    struct Case {
        DocBlock block;
        std::function<void(DocRequest&)> change;
        std::string said;
        std::string notCalled;
    };
    const Case cases[] = {
        {DocBlock::ConfigChanges, [](DocRequest& r) { r.options.secondFolder = {}; },
         "Comparing configurations needs two different data folders", "CompareDeviceConfigs"},
        {DocBlock::ConfigChanges, [](DocRequest& r) { r.options.secondFolder = r.options.firstFolder; },
         "Comparing configurations needs two different data folders", "CompareDeviceConfigs"},
        {DocBlock::ShowCommands, [](DocRequest& r) { r.options.showFolder = {}; },
         "Show commands are read from a data folder", "GetShowCommandResults"},
        {DocBlock::RoutePropagation, [](DocRequest& r) { r.options.destination.clear(); },
         "A route propagation needs a destination", "ExportRoutePropagationPng"},
        {DocBlock::EndSystems, [](DocRequest& r) { r.maps.clear(); }, "The run has no maps.",
         "GetMapOneIpTable"},
    };
    for (const Case& c : cases) {
        FakeAction action;
        DocRequest request = OneBlock(c.block);
        c.change(request);
        NetworkDocGenerator generator(action, request);
        DocumentModel model;
        int told = 0, total = 0;
        ASSERT_EQ(generator.Run(model,
                                [&](const std::string&, int, int t) {
                                    ++told;
                                    total = t;
                                    return true;
                                },
                                {}),
                  NetworkDocGenerator::Outcome::Done);
        EXPECT_TRUE(Has(AllText(model), c.said)) << c.said;
        EXPECT_FALSE(Called(action, c.notCalled)) << c.notCalled;
        EXPECT_EQ(told, total) << c.said;
    }
}
