#include "FakeDocAction.h"

using namespace docpanel;
using namespace docpanel_test;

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
