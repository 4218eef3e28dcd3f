// The blocks of a document: each reaches its operations with the choices
// of the engineer and places what they give.
#include "FakeDocAction.h"

using namespace docpanel;
using namespace docpanel_test;

namespace {

// Gives the first table with exactly this caption, or null; callers assert on null before they
// read it. The pointer goes into the model's own items, so it is good only while the model lives
// and is not changed.
const DocItem* FindTable(const DocumentModel& m, const std::string& caption) {
    for (const DocItem& item : m.Items())
        if (item.kind == DocItem::Kind::Table && item.text == caption)
            return &item;
    return nullptr;
}

// The name is the one shown in the document, such as "Access.vsd", not the path of the file behind
// it. Null when there is none.
const DocAttachment* FindAttachment(const DocumentModel& m, const std::string& name) {
    for (const DocAttachment& a : m.Attachments())
        if (a.name == name)
            return &a;
    return nullptr;
}

// The table is recognised by its two header cells, not by its caption. No such table gives an
// empty list, which the tests read as nothing having been left out.
std::vector<DocRow> NotIncludedRows(const DocumentModel& m) {
    for (const DocItem& item : m.Items())
        if (item.kind == DocItem::Kind::Table &&
            item.table.header == std::vector<std::string>{"Block", "Reason"})
            return item.table.rows;
    return {};
}

// True when the name was recorded at least once, at any position and whatever the operation
// answered.
bool Called(const FakeAction& a, const std::string& op) {
    return std::find(a.calls.begin(), a.calls.end(), op) != a.calls.end();
}

// Keeps the maps and the group of EveryBlock() and fills in every choice a single block may need:
// two different folders, a folder for show commands and a destination. A test for a missing choice
// takes one away again. Each folder is a path with a label, and the label is what captions and
// archive names use.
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
    // The module and index the fake gives for the zip icon; the checks that need it capture a
    // copy.
    const DocIcon zip{"/opt/mapdesk/bin/mapdesk", 5};
    struct Case {
        DocBlock block;
        // Runs before the generator is made. An empty function means the request of OneBlock() and
        // a plain FakeAction are used as they are.
        std::function<void(DocRequest&, FakeAction&)> setUp;
        // Each must have been called at least once; further calls do not fail the case.
        std::vector<std::string> ops;
        // Each text is searched for on its own in action.args, so extra entries are allowed.
        std::vector<std::string> args; // of the operations, in order
        // Looks at the finished model, after the checks common to all blocks.
        std::function<void(const DocumentModel&)> check;
    };
    // One entry per block, with the fake's fixed answers as the expected values: a path, index or
    // cell below can be traced to the method of FakeAction that gives it.
    const Case cases[] = {
        {DocBlock::Maps,
         [](DocRequest&, FakeAction& a) { a.objectsPerMap = 2; },
         {"GetResourceModuleName", "GetMapTypeIconId", "ExportMapPngByProtocol", "GetMapObjectList",
          "GetRoutingPathHopTable", "DeleteObjects", "ExportMapVisio", "GetVisioIconId"},
         {"protocols 0 highlighted", "protocols 1 highlighted"},
         [](const DocumentModel& m) {
             // Picture captions in document order, so the comparison below also fixes that a map's
             // own picture comes before its protocol picture.
             std::vector<std::string> pictures;
             for (const DocItem& item : m.Items()) {
                 if (item.kind == DocItem::Kind::Picture)
                     pictures.push_back(item.text);
                 // Level 2 headings are the maps of the block. Core is map 0 and gets icon 3;
                 // Access is map 1 and gets icon 2.
                 if (item.kind == DocItem::Kind::Heading && item.level == 2) {
                     EXPECT_EQ(item.icon.index, item.text == "Core" ? 3 : 2) << item.text;
                 }
             }
             // The fake answers false without a text for map 1. That is no error, so the caption
             // is simply absent, and the common check further down confirms that nothing is listed
             // as not included.
             EXPECT_EQ(pictures,
                       (std::vector<std::string>{"Map Core", "Routing protocols on Core", "Map Access"}))
                 << "a layer-2 map has no protocol picture";
             // "Path 0.1" is the second of the two objects on map 0, so this table shows that the
             // block goes past the first object.
             const DocItem* hops = FindTable(m, "Hop table of Path 0.1 on Core");
             ASSERT_NE(hops, nullptr);
             // A hop is stored as a device with lists of three cells; the table puts the device in
             // front, which makes rows of four.
             EXPECT_EQ(hops->table.rows.front(), (DocRow{"R1", "[Out]", "Gi0/0(10.0.0.1/30)", "ospf 1"}));
             const DocAttachment* drawing = FindAttachment(m, "Access.vsd");
             ASSERT_NE(drawing, nullptr);
             // The number in the path is the map's index: Access is map 1, hence NDO1.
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
             // The "13x1" in the path is the size of the table handed to the writer: 13 columns
             // and the one row "Edge-R1" of the group.
             EXPECT_EQ(group->file, "/tmp/NDO-group-13x1.csv") << "the group's table, header and rows";
             const DocAttachment* map = FindAttachment(m, "Access Device Properties.csv");
             ASSERT_NE(map, nullptr);
             // "map" in the path shows that a map's table went through WriteCsvTable2 rather than
             // the group's writer.
             EXPECT_EQ(map->file, "/tmp/NDO-map-13x1.csv");
             // One group and two maps make three tables.
             EXPECT_EQ(m.Attachments().size(), 3u) << "a CSV per table";
         }},
        {DocBlock::Interfaces,
         {},
         {"WriteCsvTable", "WriteCsvTable2"},
         {},
         [](const DocumentModel& m) {
             EXPECT_NE(FindAttachment(m, "Edge Interfaces.csv"), nullptr);
             ASSERT_NE(FindAttachment(m, "Core Interfaces.csv"), nullptr);
             // Nine columns here against 13 for the properties, and one row from
             // GetMapInterfaceTable.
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
             // The host name is the device that was asked for, so R2 here shows that the second
             // selected device gets its own table.
             EXPECT_EQ(general->table.rows, (std::vector<DocRow>{{"Host Name", "R2"}, {"Vendor", "Acme"}}));
             const DocItem* interfaces = FindTable(m, "Interfaces of R1");
             ASSERT_NE(interfaces, nullptr);
             // The interface has two values in the fake, the address and "uplink"; they share one
             // cell with a line break between them.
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
             // The caption is built from the folders' labels, while the operations received their
             // paths.
             const DocItem* changes = FindTable(m, "Configuration changes from Current to Last Week");
             ASSERT_NE(changes, nullptr);
             EXPECT_EQ(changes->table.header, (std::vector<std::string>{"Device", "Changed"}));
             EXPECT_EQ(changes->table.rows, (std::vector<DocRow>{{"R1", "Yes"}, {"R2", "No"}}));
             const DocItem* files = FindTable(m, "Configuration files of the changed devices");
             ASSERT_NE(files, nullptr);
             // Only R1 is in the list of changed devices, so R2 has no row although it was
             // compared. The two paths are the same device's file in the first and in the second
             // folder.
             EXPECT_EQ(files->table.rows, (std::vector<DocRow>{{"R1", "/ws/Config/Current/R1.cfg",
                                                                "/ws/DataSet/Last Week/Data/R1.cfg"}}));
             ASSERT_NE(FindAttachment(m, "Current.zip"), nullptr);
             ASSERT_NE(FindAttachment(m, "Last Week.zip"), nullptr);
             // The second folder must get the second path of ZipFolder; a swap would give
             // "/tmp/NDOa.zip" here.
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
             // The commands stand in the order the action returned them, not in the order the
             // request listed them, and share one cell.
             EXPECT_EQ(t->table.rows, (std::vector<DocRow>{{"R1", "show ip route\nshow version"}}));
             ASSERT_NE(FindAttachment(m, "Show Commands.zip"), nullptr);
             EXPECT_EQ(FindAttachment(m, "Show Commands.zip")->icon.index, 5);
         }},
        {DocBlock::SwitchPorts,
         [](DocRequest& r, FakeAction&) {
             // The three options arrive in the recorded arguments as "lan Gi;Fa": "all" is missing
             // because allPorts is false.
             r.options.allPorts = false;
             r.options.lanPorts = true;
             r.options.portPrefixes = "Gi;Fa";
         },
         {"GetDeviceSwitchPorts", "GetSwitchPortTable"},
         {"ports of R1: lan Gi;Fa", "ports of R2: lan Gi;Fa"},
         [](const DocumentModel& m) {
             const DocItem* counts = FindTable(m, "Switch ports of the selected devices");
             ASSERT_NE(counts, nullptr);
             // R1 returned no ports and gets no row; R2 returned two, so its count is "2".
             EXPECT_EQ(counts->table.rows, (std::vector<DocRow>{{"R2", "2"}}));
             // Compares addresses, so it must be this very item and not an equal one. Index 1
             // leaves exactly one item in front of the table.
             EXPECT_EQ(&m.Items()[1], counts) << "the count heads the block";
         }},
        {DocBlock::Paths,
         [](DocRequest&, FakeAction& a) { a.titledRoutes = false; },
         {"GetPathHopTableByName"},
         {},
         [](const DocumentModel& m) {
             const DocItem* hops = FindTable(m, "Hop table of To Branch");
             ASSERT_NE(hops, nullptr);
             // R9 is given only by GetPathHopTableByName without titled routes, so this row proves
             // that the block used that answer and not the R1 and R2 hops.
             EXPECT_EQ(hops->table.rows,
                       (std::vector<DocRow>{{"R9", "[Out]", "Gi0/3(10.0.9.1/30)", "static"}}));
         }},
        {DocBlock::RoutePropagation,
         {},
         {"ExportRoutePropagationPng"},
         {"propagation 0 10.9.9.0/24 /ws/Config/Current /ws/DataSet/Last Week/Data",
          "propagation 1 10.9.9.0/24 /ws/Config/Current /ws/DataSet/Last Week/Data"},
         [](const DocumentModel& m) {
             // Collects the picture files, not the captions: one per map, numbered by the map's
             // index.
             std::vector<std::string> pictures;
             for (const DocItem& item : m.Items())
                 if (item.kind == DocItem::Kind::Picture)
                     pictures.push_back(item.picture);
             EXPECT_EQ(pictures, (std::vector<std::string>{"/tmp/NDOprop0.png", "/tmp/NDOprop1.png"}));
         }},
    };
    for (const Case& c : cases) {
        // A new action for each case, so calls and arguments of one block cannot satisfy the
        // checks of the next.
        FakeAction action;
        DocRequest request = OneBlock(c.block);
        // Calling an empty std::function throws, and several cases leave setUp empty.
        if (c.setUp)
            c.setUp(request, action);
        NetworkDocGenerator generator(action, request);
        DocumentModel model;
        // The start values cannot pass by accident: if progress were never told, `told` would be 0
        // and `lastTotal` -1.
        int told = 0, lastDone = -1, lastTotal = -1;
        std::string lastStep;
        // The assertion ends the whole test on failure, since the checks after it need a complete
        // model; the remaining blocks are then not tried.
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
        // The block's caption goes into every message below, because all cases share the same
        // assertions.
        const std::string caption = BlockCaption(c.block);
        for (const std::string& op : c.ops)
            EXPECT_TRUE(Called(action, op)) << caption << " calls " << op;
        for (const std::string& arg : c.args)
            EXPECT_NE(std::find(action.args.begin(), action.args.end(), arg), action.args.end())
                << caption << ": " << arg;
        // The total is announced with each step, so this compares the announced count with the
        // steps really told. An operation added to a block without its step being counted breaks
        // it.
        EXPECT_EQ(told, lastTotal) << caption << ": every step counted";
        // `done` is the number of steps finished before the one being told. With a total of 6 the
        // last call therefore says 5.
        EXPECT_EQ(lastDone, lastTotal - 1) << caption;
        EXPECT_EQ(lastStep, "Writing the document") << caption;
        // A block that was left out, or an item it could not make, would appear here even though
        // the outcome is Done.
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
        // What the engineer ticked; expectGroupMaps is what must reach LoadMaps, and the two
        // differ when there are no groups.
        bool groupMaps;
        std::string commands;
        bool expectGroupMaps;
        std::vector<std::string> expectCommands;
    };
    // The second case ticks group maps without a group, so false must arrive, and no command text
    // becomes the single word "all". The third splits " show version ;show ip route," at both ";"
    // and ",", drops the blanks around each command and makes no entry from the trailing comma.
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
        // The show commands block is the one whose folder is expected in the data folder
        // parameter.
        DocRequest request = OneBlock(DocBlock::ShowCommands);
        request.groups = c.groups;
        request.options.groupMaps = c.groupMaps;
        request.options.showCommands = c.commands;
        NetworkDocGenerator generator(action, request);
        DocumentModel model;
        // Empty functions for the last two arguments are allowed: the run then has nobody to tell.
        ASSERT_EQ(generator.Run(model, {}, {}), NetworkDocGenerator::Outcome::Done) << c.name;
        EXPECT_EQ(action.groupMaps, c.expectGroupMaps) << c.name;
        // The path of showFolder, not its label "Current".
        EXPECT_EQ(action.dataFolder, "/ws/Config/Current") << c.name;
        EXPECT_EQ(action.commands, c.expectCommands) << c.name;
        const bool all = c.expectCommands == std::vector<std::string>{"all"};
        // The first recorded argument is the reading of the results; the archive comes after it. A
        // list that is just "all" must be passed on as the flag, any other list as "listed".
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
        // An operation that is not built yet only costs the block and the run is still Done; a
        // real error text ends the run as Failed.
        NetworkDocGenerator::Outcome outcome;
    };
    // Both bad cases stop at GetRoutingPathHopTable, which is called after the map's objects were
    // handed over and so while they still have to be returned.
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
        // Three objects on each map, so a cleanup that returned only the object being worked on
        // would be noticed.
        action.objectsPerMap = 3;
        action.notYet = c.notYet;
        action.failing = c.failing;
        NetworkDocGenerator generator(action, OneBlock(DocBlock::Maps));
        DocumentModel model;
        EXPECT_EQ(generator.Run(model, {}, {}), c.outcome) << c.name << ": " << generator.Error();
        // A finished block goes through both maps: 3 * 2 = 6 objects. In the other two cases it
        // stops at the first map, so only that map's 3 objects were ever handed over.
        const int maps = c.outcome == NetworkDocGenerator::Outcome::Done && c.notYet.empty() ? 2 : 1;
        EXPECT_EQ(action.deleted, 3 * maps) << c.name << ": every object handed over is deleted";
        // The action is reset after a failed run as well as after a good one.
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
        // The full list in order, each row being the block's caption and a reason; empty means
        // that nothing may be listed.
        std::vector<DocRow> notIncluded;
        std::string kept; // a table or picture caption that stays
        std::string said; // a paragraph of the block, or empty
        // Shows what else survived. Two maps give two drawings, so it is 0 when drawings are not
        // built and 2 when only the protocol pictures are missing.
        std::size_t attachments;
    };
    // The protocol case lists Access too, unlike a normal run: the fake's text makes the same
    // false answer a reason to report. "No Files." is treated differently from the other failures:
    // the block says it in a paragraph and nothing is listed. In the two comparison cases the
    // archives and the route tables fail independently, so 2 archives remain when only the route
    // tables are missing.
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
        // Still Done: a missing item neither fails the run nor stops the later items.
        ASSERT_EQ(generator.Run(model, {}, {}), NetworkDocGenerator::Outcome::Done)
            << caption << generator.Error();
        // Compares whole rows, so an extra reason fails the case as much as a missing one.
        EXPECT_EQ(NotIncludedRows(model), c.notIncluded) << caption;
        const std::string text = AllText(model);
        EXPECT_TRUE(Has(text, c.kept)) << caption << ": " << c.kept;
        // Needed because Has() finds an empty phrase in any text, and the check would then say
        // nothing.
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
        // Added to the one device each map always has.
        std::size_t devicesPerMap;
        bool answer;
        std::vector<DocBlock> blocks;
        // How many times the notice must be shown during the whole run, not per block.
        int asked;
        NetworkDocGenerator::Outcome outcome;
    };
    // "few devices" also sets the answer to No: had the question been asked, the run would be
    // cancelled instead of Done. "many, yes" has two blocks with pictures and still expects one
    // question. The last case has many devices but no picture to export, so there is nothing to
    // ask.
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
        // A false answer from the notice is the engineer's No.
        if (!c.answer)
            action.failing["ShowExportTimeNotice"] = "";
        DocRequest request = OneBlock(DocBlock::Maps);
        // OneBlock() is used for its folders and destination; its single block is replaced by
        // those of the case.
        request.blocks = c.blocks;
        // The limit is compared with the devices of all maps together: 6 on each map is below 10,
        // but 12 in all is above it. Repeated names count as well, since the twelve entries hold
        // only three different names.
        request.options.manyDevices = 10;
        NetworkDocGenerator generator(action, request);
        DocumentModel model;
        EXPECT_EQ(generator.Run(model, {}, {}), c.outcome) << c.name;
        EXPECT_EQ(std::count(action.calls.begin(), action.calls.end(), "ShowExportTimeNotice"), c.asked)
            << c.name;
        // The position of the question, or the end of the list when it was not asked.
        const auto asked = std::find(action.calls.begin(), action.calls.end(), "ShowExportTimeNotice");
        if (asked != action.calls.end()) {
            // Searches only the calls before the question. Getting `asked` back means that no
            // ExportMapPng was found there.
            EXPECT_EQ(std::find(action.calls.begin(), asked, "ExportMapPng"), asked)
                << "asked before the pictures";
        }
        // Holds for the cancelled run too.
        EXPECT_EQ(action.calls.back(), "Reset") << c.name;
    }
}

// Blocks that need a choice the engineer did not make say what they need
// and stay; the map blocks of a run without maps say it has none.
TEST(NetworkDocGeneratorTest, ABlockWithoutWhatItNeedsSaysSo) {
    struct Case {
        DocBlock block;
        // Takes away the one choice the case is about from a request that otherwise has
        // everything.
        std::function<void(DocRequest&)> change;
        std::string said;
        // The operation that would have used the missing choice; it must not be reached without
        // it.
        std::string notCalled;
    };
    // The two comparison cases differ: one has no second folder, the other has the same folder
    // twice, which is no comparison either. The last case clears the maps but keeps the group, so
    // the run itself still has something to work on.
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
        // Only the latest total is kept, to be compared with the number of steps told.
        int told = 0, total = 0;
        ASSERT_EQ(generator.Run(model,
                                [&](const std::string&, int, int t) {
                                    ++told;
                                    total = t;
                                    return true;
                                },
                                {}),
                  NetworkDocGenerator::Outcome::Done);
        // The block stays in the document and explains itself in its own text.
        EXPECT_TRUE(Has(AllText(model), c.said)) << c.said;
        EXPECT_FALSE(Called(action, c.notCalled)) << c.notCalled;
        // The steps announced must match those told even when a block ends early with its message;
        // counting the steps of work that is then skipped would leave `told` below the total.
        EXPECT_EQ(told, total) << c.said;
    }
}
