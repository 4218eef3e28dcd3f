// The hand-started update's record: its file element by element, a failed
// load, the folders it lives in and the carrying over of an old folder.
#include "MapUpdateTestFolders.h"

#include "mapupdate/UpdateMapData.h"
#include "mapupdate/UpdateMapLog.h"

#include "corelib/CMarkup.h"

#include <fstream>

namespace fs = std::filesystem;
using namespace mapupdate;

namespace {
// Parent folders are made first, because an ofstream does not create them. An existing file is
// replaced, so a test can write one path again and again. The stream is a temporary that closes at
// the end of its statement, so the text is on disk before a following Load reads it.
void WriteFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// GetMaps fills a vector passed in; handing it a new one each time means the result holds this
// record's maps and nothing left from an earlier call.
std::vector<UpdateMapEntry> MapsOf(const CUpdateMapData& data) {
    std::vector<UpdateMapEntry> maps;
    data.GetMaps(maps);
    return maps;
}

// The first entry carries an ampersand in its path and angle brackets in its text, which XML must
// escape both in element data and in an attribute. The two entries also differ in the share flag,
// so "1" and "0" both get written.
const std::vector<UpdateMapEntry> kTwoMaps = {{"/maps/Core & Edge.dgraph", "Core <1>", true},
                                              {"/maps/access.l2map", "Access", false}};
} // namespace

using UpdateMapDataFile = MapUpdateFolders;

// Checks the saved file twice: first with a plain CMarkup walk, which fixes names and order of the
// elements, then through a second CUpdateMapData. A round trip alone would still pass if Save and
// Load changed the format together.
TEST_F(UpdateMapDataFile, SavesElementByElementAndReadsBack) {
    const fs::path file = QVFileSystem::GetCurrentUserFolder() / "rt" / "UpdateMapData.xml";
    fs::create_directories(file.parent_path());
    CUpdateMapData data(file.string());
    for (const auto& e : kTwoMaps)
        ASSERT_TRUE(data.AddMap(e));
    data.SetExportToVisio(true);
    data.SetExportFolder("/exports/visio");
    // A new record has this flag set, as the next test asserts, so false is the value that proves
    // the setter and the file carry it.
    data.SetRefreshWorkspace(false);
    ASSERT_TRUE(data.Save());

    CMarkup xml;
    ASSERT_TRUE(xml.Load(file));
    ASSERT_TRUE(xml.FindElem("Root"));
    ASSERT_TRUE(xml.IntoElem());
    // FindElem without a name steps to the next sibling whatever it is called. Checking the tag
    // name afterwards therefore pins the order of the elements and not just their presence.
    ASSERT_TRUE(xml.FindElem());
    EXPECT_EQ(xml.GetTagName(), "UpdateMapData");
    ASSERT_TRUE(xml.IntoElem());
    for (const auto& e : kTwoMaps) {
        ASSERT_TRUE(xml.FindElem());
        EXPECT_EQ(xml.GetTagName(), "Map");
        EXPECT_EQ(xml.GetData(), e.path);
        // Attributes are asked for by index here, so Share must be written before Text; the
        // lookups by name below would not notice a swap.
        EXPECT_EQ(xml.GetAttribName(0), "Share");
        EXPECT_EQ(xml.GetAttribName(1), "Text");
        EXPECT_EQ(xml.GetAttrib("Share"), e.share ? "1" : "0");
        EXPECT_EQ(xml.GetAttrib("Text"), e.text);
    }
    // No third element follows the two maps inside UpdateMapData.
    EXPECT_FALSE(xml.FindElem());
    // Leaving the element makes UpdateMapData the current one again, so the next FindElem finds
    // what comes after it. The three settings are its siblings, not its children.
    ASSERT_TRUE(xml.OutOfElem());
    const std::pair<const char*, const char*> after[] = {
        {"ExporttoVisio", "1"}, {"ExporttoFolder", "/exports/visio"}, {"RefreshWorkspace", "0"}};
    for (const auto& [name, value] : after) {
        ASSERT_TRUE(xml.FindElem()) << name;
        EXPECT_EQ(xml.GetTagName(), name);
        EXPECT_EQ(xml.GetData(), value);
    }
    EXPECT_FALSE(xml.FindElem());

    CUpdateMapData back(file.string());
    ASSERT_TRUE(back.Load());
    EXPECT_EQ(MapsOf(back), kTwoMaps);
    EXPECT_TRUE(back.GetExportToVisio());
    EXPECT_EQ(back.GetExportFolder(), "/exports/visio");
    EXPECT_FALSE(back.GetRefreshWorkspace());
    // The list starts with one item to show that GetMapItems appends. Its result is the size of
    // the whole list, 1 + 2 = 3, not the number added, and the two maps land at indexes 1 and 2.
    std::vector<MapUpdateItem> items{{"/already/there", true}};
    EXPECT_EQ(back.GetMapItems(items), 3u);
    EXPECT_EQ(items[1], (MapUpdateItem{kTwoMaps[0].path, true}));
    EXPECT_EQ(items[2], (MapUpdateItem{kTwoMaps[1].path, false}));
}

// A load is all or nothing: the record takes over the file's values when each required element is
// there, and otherwise stays as it was. RefreshWorkspace is the one setting here that may be
// absent.
TEST_F(UpdateMapDataFile, MissingElementsFailOrDefaultAndAFailedLoadKeepsTheRecord) {
    const fs::path file = QVFileSystem::GetCurrentUserFolder() / "cases" / "UpdateMapData.xml";
    // This part is valid by itself, so a case that contains it and still fails does so because of
    // what is around it.
    const std::string maps =
        "<UpdateMapData><Map Share=\"1\" Text=\"T\">/maps/new.dgraph</Map></UpdateMapData>";
    struct Case {
        const char* name;
        std::string doc;
        bool loads;
    };
    const Case cases[] = {
        {"no RefreshWorkspace",
         "<Root>" + maps +
             "<ExporttoVisio>1</ExporttoVisio>"
             "<ExporttoFolder>/x</ExporttoFolder></Root>",
         true},
        {"no ExporttoFolder", "<Root>" + maps + "<ExporttoVisio>1</ExporttoVisio></Root>", false},
        {"no ExporttoVisio", "<Root>" + maps + "<ExporttoFolder>/x</ExporttoFolder></Root>", false},
        {"no UpdateMapData", "<Root><ExporttoVisio>1</ExporttoVisio></Root>", false},
        {"no Root", "<Top>" + maps + "</Top>", false},
        {"not XML", "<Root><UpdateMapData>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(file, c.doc);
        CUpdateMapData data(file.string());
        // The record gets a map and a folder that differ from those in the documents, so the
        // checks after Load can tell kept values from loaded ones.
        ASSERT_TRUE(data.AddMap({"/maps/old.dgraph", "Old", false}));
        data.SetExportFolder("/old");
        // The flag is true before the load. When the document has no RefreshWorkspace, the false
        // seen afterwards is thus set by Load and is not the value of a new record.
        ASSERT_TRUE(data.GetRefreshWorkspace());
        EXPECT_EQ(data.Load(), c.loads);
        const auto listed = MapsOf(data);
        // One map in either outcome: a successful load replaces the old map rather than adding to
        // it, and a failed one adds nothing.
        ASSERT_EQ(listed.size(), 1u);
        if (c.loads) {
            EXPECT_EQ(listed[0], (UpdateMapEntry{"/maps/new.dgraph", "T", true}));
            EXPECT_FALSE(data.GetRefreshWorkspace());
            EXPECT_EQ(data.GetExportFolder(), "/x");
        } else {
            // In the case without ExporttoFolder the map and ExporttoVisio "1" come before the
            // gap, yet the old path stays and the Visio flag is still false. Values read before
            // the failure must not reach the record.
            EXPECT_EQ(listed[0].path, "/maps/old.dgraph");
            EXPECT_EQ(data.GetExportFolder(), "/old");
            EXPECT_FALSE(data.GetExportToVisio());
        }
    }
}

// The comparison is by exact text, so a path that differs in one letter's case is a second map. A
// refused call leaves the first entry alone: its text stays "Core" and its share flag false.
TEST_F(UpdateMapDataFile, AddMapRefusesOnlyAnExactlyEqualPath) {
    CUpdateMapData data("/unused.xml");
    EXPECT_TRUE(data.AddMap({"/maps/Core.dgraph", "Core", false}));
    EXPECT_FALSE(data.AddMap({"/maps/Core.dgraph", "Other text", true}));
    EXPECT_TRUE(data.AddMap({"/maps/core.dgraph", "Core", false}));
    const auto listed = MapsOf(data);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].text, "Core");
    EXPECT_FALSE(listed[0].share);
}

// No workspace or file system is set up here. Paths then come back as empty strings, and Save and
// Load report failure instead of using some fallback place on disk.
TEST_F(UpdateMapDataFile, WithoutAWorkspaceFileSystemEveryPathIsEmpty) {
    CUpdateMapData data;
    CScheduleUpdateMapData schedule;
    CUpdateMapLog log;
    EXPECT_EQ(data.GetDataFilePath(), "");
    EXPECT_EQ(schedule.GetDataFilePath(), "");
    EXPECT_EQ(log.GetPath(), "");
    EXPECT_EQ(data.GetLogFilePath(), "");
    EXPECT_EQ(schedule.GetLogFilePath(), "");
    // Maps can still be collected in memory; it is the saving that needs a path.
    ASSERT_TRUE(data.AddMap({"/m.dgraph", "m", false}));
    EXPECT_FALSE(data.Save());
    EXPECT_FALSE(data.Load());
    log.SetStatus("/m.dgraph", "Finished");
    EXPECT_FALSE(log.Save());
    EXPECT_FALSE(fs::exists(ExternalData()));
}

// Runs the path rules for each mix of workspace and user. The records and the update log share one
// user folder, while the scheduled update's log sits one level higher.
TEST_F(UpdateMapDataFile, TheFilesLieInTheWorkspaceFolderAndTheUsersSubFolder) {
    struct Case {
        const char* name;
        bool workspace; // else a file system with no workspace object
        std::string user;
        std::string userFolder; // "" for none
    };
    // Separators in a user name become underscores, so "../up/x" gives the single folder
    // ".._up_x". A name of just two dots gets an underscore in front, since as a folder name it
    // would mean the parent.
    const Case cases[] = {
        {"workspace, user", true, "engineer", "engineer"},
        {"workspace, no user", true, "", ""},
        {"no workspace object, user", false, "engineer", "engineer"},
        {"no workspace object, no user", false, "", ""},
        {"a user name with separators stays below the data folder", true, "../up/x", ".._up_x"},
        {"a user name of two dots", false, "..", "_.."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a workspace object this fixed id takes the place of the workspace's own id in
        // the path.
        std::string id = kGlobalUpdateInfo;
        if (c.workspace)
            id = OpenWorkspace().ToStringHex();
        else
            SetFileSystemOnly();
        CGlobalSet::SetCurUser(c.user);
        const fs::path data = ExternalData() / id / "UpdateMapInfo";
        // Without a user name there is no sub-folder, and the files lie directly in the data
        // folder.
        const fs::path user = c.userFolder.empty() ? data : data / c.userFolder;
        EXPECT_EQ(fs::path(CUpdateMapData().GetDataFilePath()), user / kUpdateMapDataFile);
        EXPECT_EQ(fs::path(CUpdateMapData().GetLogFilePath()), user / kUpdateMapLogFile);
        EXPECT_EQ(fs::path(CUpdateMapLog().GetPath()), user / kUpdateMapLogFile);
        EXPECT_EQ(fs::path(CScheduleUpdateMapData().GetDataFilePath()), user / kScheduleUpdateMapDataFile);
        // The expected path starts from data, not user: the scheduled update's log is the same
        // file whoever is logged in.
        EXPECT_EQ(fs::path(CScheduleUpdateMapData().GetLogFilePath()), data / kScheduleUpdateMapLogFile);
        // A path given to the constructor wins over the one worked out from workspace and user.
        EXPECT_EQ(CScheduleUpdateMapData("/given.xml").GetDataFilePath(), "/given.xml");
        // The folder is there before anything was saved, so the Save below finds a place to write.
        EXPECT_TRUE(fs::is_directory(user));
        CUpdateMapData saved;
        EXPECT_TRUE(saved.Save());
        EXPECT_TRUE(fs::exists(user / kUpdateMapDataFile));
        // The fixture is reset by hand, because gtest does it once per test and not once per case.
        // The last SetUp is matched by the TearDown that gtest runs itself.
        TearDown();
        SetUp();
    }
}

// Follows an old folder below the workspace's own folder: it is copied when the data folder is
// new, and left alone once the data folder exists.
TEST_F(UpdateMapDataFile, AnOldWorkspaceFolderIsCarriedOverOnlyIntoANewDataFolder) {
    OpenWorkspace();
    ASSERT_NE(CBaseline::Instance(), nullptr);
    const fs::path old = CBaseline::Instance()->GetFolder() / "UpdateMapInfo";
    WriteFile(old / "engineer" / kUpdateMapDataFile,
              "<Root><UpdateMapData><Map Share=\"0\" Text=\"Old\">/maps/old.dgraph</Map></UpdateMapData>"
              "<ExporttoVisio>0</ExporttoVisio><ExporttoFolder></ExporttoFolder></Root>");
    // Starts as true so that the false expected below must have been written by GetDataFolder.
    bool allExisted = true;
    CUpdateMapData::GetDataFolder(&allExisted);
    EXPECT_FALSE(allExisted);
    // The call above has already asked for the data folder. Removing it makes the folder new again
    // for the record that follows, which then has to find the old map.
    fs::remove_all(ExternalData());

    CUpdateMapData carried;
    ASSERT_TRUE(carried.Load());
    ASSERT_EQ(MapsOf(carried).size(), 1u);
    EXPECT_EQ(MapsOf(carried)[0].path, "/maps/old.dgraph");

    // The data folder exists now: a changed old folder is not copied again.
    carried.ClearMaps();
    // The saved record is now empty while the old folder still lists old.dgraph. If the old folder
    // were copied a second time, the last check would find that map again.
    ASSERT_TRUE(carried.Save());
    CUpdateMapData::GetDataFolder(&allExisted);
    EXPECT_TRUE(allExisted);
    CUpdateMapData again;
    ASSERT_TRUE(again.Load());
    EXPECT_TRUE(MapsOf(again).empty());
}

// SetStatus merges by exact path, Load does not: it adds the file's entries behind those already
// held.
TEST_F(UpdateMapDataFile, TheStatusLogKeepsOneEntryPerPathAndReadsBack) {
    const fs::path file = QVFileSystem::GetCurrentUserFolder() / "log" / "UpdateMapLog.xml";
    fs::create_directories(file.parent_path());
    CUpdateMapLog log(file.string());
    log.SetStatus("/maps/a.dgraph", "Updating");
    log.SetStatus("/maps/b.dgraph", "Permission denied");
    // Differs from the first path in letter case alone and so gets an entry of its own.
    log.SetStatus("/maps/A.dgraph", "Finished");
    // Replaces the status of the first entry in place. The entry keeps its position, which is why
    // a.dgraph still comes first in the expected list.
    log.SetStatus("/maps/a.dgraph", "Finished(no change)");
    const std::vector<UpdateMapLogEntry> expected = {{"/maps/a.dgraph", "Finished(no change)"},
                                                     {"/maps/b.dgraph", "Permission denied"},
                                                     {"/maps/A.dgraph", "Finished"}};
    std::vector<UpdateMapLogEntry> entries;
    EXPECT_EQ(log.GetEntries(entries), 3u);
    EXPECT_EQ(entries, expected);
    ASSERT_TRUE(log.Save());

    CMarkup xml;
    ASSERT_TRUE(xml.Load(file));
    ASSERT_TRUE(xml.FindElem("Root") && xml.IntoElem() && xml.FindElem("UpdateMapLog") && xml.IntoElem());
    for (const auto& e : expected) {
        ASSERT_TRUE(xml.FindElem("Map"));
        EXPECT_EQ(xml.GetData(), e.path);
        EXPECT_EQ(xml.GetAttrib("Status"), e.status);
    }

    // Loading appends what the file holds, without merging.
    CUpdateMapLog back(file.string());
    back.SetStatus("/maps/a.dgraph", "Stopped");
    back.Load();
    // The vector still holds three entries from the earlier call. It comes back with four and not
    // seven, so GetEntries replaces its content.
    back.GetEntries(entries);
    // One entry set by hand plus three from the file; a.dgraph is now there twice, first as
    // "Stopped" and then with the stored status.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0], (UpdateMapLogEntry{"/maps/a.dgraph", "Stopped"}));
    EXPECT_EQ(entries[1], expected[0]);

    // A document without an UpdateMapLog element adds nothing and takes nothing away, so the count
    // stays at four.
    WriteFile(file, "<Root><Other/></Root>");
    back.Load();
    EXPECT_EQ(back.GetEntries(entries), 4u);
}
