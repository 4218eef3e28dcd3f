#include "docpanel/NetworkDocGenerator.h"
#include "docpanel/INetworkDocAction.h"

#include "corelib/QVLastError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace docpanel;

namespace {

// An action over two maps and two devices that records every call. An
// operation named in `notYet` says it is not in this version yet; one named
// in `failing` fails with a text of its own.
class FakeAction : public INetworkDocAction {
public:
    std::vector<std::string> calls;
    std::set<std::string> notYet;
    std::map<std::string, std::string> failing;
    std::vector<std::string> loadedMaps, loadedGroups;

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
        names_ = {"Core", "Access"};
        return Op("LoadMaps");
    }
    bool Reset() override {
        names_.clear();
        return Op("Reset");
    }
    const std::vector<std::string>& GetMapFileNames() override { return names_; }
    const std::vector<std::string>& GetMapNames() override { return names_; }
    std::vector<std::string> GetMapDeviceNames(int n) override { return {"R" + std::to_string(n + 1)}; }
    bool ExportMapPng(int n, std::string& path, int) override {
        path = "/nonexistent/map" + std::to_string(n) + ".png";
        return Op("ExportMapPng");
    }
    bool GetMapNotes(int, std::vector<std::string>& texts, std::vector<std::string>&) override {
        texts = {"a note"};
        return Op("GetMapNotes");
    }
    bool GetVisioIconId(int&) override { return Op("GetVisioIconId"); }
    bool GetZipIconId(int&) override { return Op("GetZipIconId"); }
    bool GetMapTypeIconId(int, int&) override { return Op("GetMapTypeIconId"); }
    bool GetResourceModuleName(std::string&) override { return Op("GetResourceModuleName"); }
    bool ExportMapVisio(int, std::string&) override { return Op("ExportMapVisio"); }
    bool WriteCsvTable(const std::vector<std::string>&, const Table&, std::string&) override {
        return Op("WriteCsvTable");
    }
    bool WriteCsvTable2(const std::vector<std::string>&, const Table&, std::string&) override {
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
    bool ExportMapPngByProtocol(int, std::string&, bool) override { return Op("ExportMapPngByProtocol"); }
    bool FillDesignReaderVariables(std::vector<std::string>& devices, std::vector<std::string>& results,
                                   std::vector<std::string>, bool) override {
        devices = {"R1", "R2"};
        results = {"hostname R1\ninterface Gi0/0\n", ""};
        return Op("FillDesignReaderVariables");
    }
    bool ZipConfigFiles(std::string&, bool) override { return Op("ZipConfigFiles"); }
    int FillDevicePartTable2(const std::string&, PartTable&) override { return Op("FillDevicePartTable2"); }
    int FillDevicePartTable0(const std::string&, PartTable&) override { return Op("FillDevicePartTable0"); }
    int FillDevicePartTable1(const std::string&, PartTable&) override { return Op("FillDevicePartTable1"); }
    bool GetSwitchPortTable(const std::string& device, EntryTable& out, BlockParamBase* columns, bool, bool,
                            bool, const std::string&) override {
        if (device == "R2" && columns && columns->GetItemCount() == 9)
            out = {{" Gi1/0/1", {"SW9:Gi0/1", "trunk"}}};
        return Op("GetSwitchPortTable");
    }
    bool GetDeviceSwitchPorts(const std::string&, std::vector<std::string>&, BlockParamBase*, bool, bool,
                              bool, const std::string&) override {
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
    int GetPathHopTableByName(const std::string&, HopTable&) override { return Op("GetPathHopTableByName"); }
    int GetRoutingPathTitle(const std::string&, std::vector<TitledRoutingPath>& out) override {
        out = {{"Path[10.0.0.1-10.9.9.9](Forward)", nullptr}};
        return Op("GetRoutingPathTitle");
    }
    int GetRoutingPathHopTable(const RoutingPath*, HopTable& out) override {
        out = {{"R1", {{"[Out]", "Gi0/0(10.0.0.1/30)", "ospf 1"}}},
               {"R2", {{"[In]", "Gi0/1(10.0.0.2/30)", "ospf 1"}}}};
        return Op("GetRoutingPathHopTable");
    }
    int GetLastResultHopTable(PathletEntity*, HopTable&) override { return Op("GetLastResultHopTable"); }
    int GetPathHopTable(PathletEntity*, HopTable&) override { return Op("GetPathHopTable"); }
    int CompareDeviceConfigs(const std::string&, const std::string&, std::vector<CompareRow>&,
                             std::vector<std::string>&) override {
        return Op("CompareDeviceConfigs");
    }
    int GetRouteTableData(const std::string&, const std::string&, int, int) override {
        return Op("GetRouteTableData");
    }
    bool GetNetworkDocBitmapId(int&) override { return Op("GetNetworkDocBitmapId"); }
    int GetMapObjectList(int, ObjectList&, int) override { return Op("GetMapObjectList"); }
    bool GetShowCommandResults(ShowCommandMap&, bool, int) override { return Op("GetShowCommandResults"); }
    bool ZipShowCommandResults(std::string&, bool, int) override { return Op("ZipShowCommandResults"); }
    std::string GetDeviceConfigFilePath(const std::string&, const std::string&) override { return {}; }
    bool ExportRoutePropagationPng(int, const std::string&, const std::string&, const std::string&,
                                   std::string&) override {
        return Op("ExportRoutePropagationPng");
    }
    bool ZipFolder(const std::string&, const std::string&, std::string&, std::string&) override {
        return Op("ZipFolder");
    }
    void DeleteObjects(const ObjectList&) override { Op("DeleteObjects"); }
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
