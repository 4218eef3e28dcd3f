// Run logs, their entries, the result pages, the task result's index and the
// result archives, driven through the public classes on real folders.
#include "RunEnv.h"

#include "corelib/CMarkup.h"
#include "netprims/DataFolder.h"
#include "taskcore/PESLogEntity.h"
#include "taskcore/PESLogHtmlFormatter.h"
#include "taskcore/PESLogger.h"
#include "taskcore/PESResultManager.h"
#include "taskcore/PESTaskResult.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <memory>

namespace fs = std::filesystem;
using runtest::Count;
using runtest::ReadFile;

namespace {

// Hands out real data folders and records what the log told it.
struct Callback : IPESWriteLogCallBack {
    // Counts of what the logger and the result reported; the tests compare them to prove that a
    // call back happened, and how often.
    int iconRequests = 0;
    int written = 0;
    int ended = 0;
    int taskEnds = 0;
    // Set to false, this makes GetDataFolder return null, so a test can watch what the logger does
    // with data it has nowhere to store.
    bool giveFolder = true;
    std::string elsewhere; // a data folder outside the result, when set
    // Makes a new folder object at each call and keeps no pointer to it, so the caller holds the
    // only one. A path in `elsewhere` replaces the folder asked for, which puts the data outside
    // the result.
    IDataFolder* GetDataFolder(const char* folder) override {
        if (!giveFolder)
            return nullptr;
        return new QVDataFolder(elsewhere.empty() ? folder : elsewhere, "data");
    }
    // Writes a small file so that the icon exists on disk, and counts the request, which shows
    // whether the logger asks again for a device type it already has.
    bool SaveDeviceIcon(const char* file, int) override {
        ++iconRequests;
        runtest::WriteFile(file, "png");
        return true;
    }
    void OnWriteLog(PESLogger*, PESLogEntity*) override { ++written; }
    void OnLoggerEnd(PESLogger*) override { ++ended; }
    void OnTaskEnd(PESTaskResult*) override { ++taskEnds; }
};

// Makes a result in a fresh folder with two data folders; CreateNewLogger accepts a log only for
// one of these two paths. The callback is passed as a plain pointer, so tests declare it before
// the result, which is then destroyed first.
std::unique_ptr<PESTaskResult> NewResult(const std::string& name, Callback* cb = nullptr) {
    auto result = std::make_unique<PESTaskResult>();
    // EXPECT rather than ASSERT: a fatal assertion returns without a value, which does not compile
    // in a function that returns one.
    EXPECT_TRUE(result->SetResultPath(runtest::FreshDir(name).string()));
    result->SetName(name);
    result->SetFirstDataFolder("/data/first", true);
    result->SetSecondDataFolder(true, "/data/second", false);
    result->SetCallBack(cb);
    return result;
}

// A "dev" parameter holding a device name. Two logs made with the same name belong to one target,
// which is how the result pairs them.
QVPESRunParamData Target(const std::string& device) {
    QVPESRunParamData p("dev", true);
    auto* value = new QVPESRunParamTypeDataString;
    value->SetValue(device);
    p.SetData(value, true);
    return p;
}

} // namespace

TEST(LogEntity, KindAndChannelNameTables) {
    EXPECT_EQ(PESLogEntity::GetLogEntitiTypeByStr("html"), 2);
    // The name table knows kind 2 but the factory has no class for it, so code that creates an
    // entity from a name must be ready for null. The loop below leaves 2 out for this reason.
    EXPECT_EQ(DynCreateClassFactory<PESLogEntity>::Instance()->CreateClass(2), nullptr);
    EXPECT_EQ(PESLogEntity::GetLogEntitiTypeByStr("Text"), 0);
    // An empty channel name gives the summary channel, whereas a saved entity with no channel at
    // all is read as a system one (see the XML test below).
    EXPECT_EQ(PESLogEntity::GetLogTypeByStr(""), enumQVPESLogSum);
    EXPECT_EQ(PESLogEntity::GetLogTypeName(static_cast<enumQVPESLog>(3)), "");
    for (int kind : {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}) {
        std::unique_ptr<PESLogEntity> e(DynCreateClassFactory<PESLogEntity>::Instance()->CreateClass(kind));
        ASSERT_NE(e, nullptr) << kind;
        EXPECT_EQ(e->GetType(), kind);
    }
}

// Checks escaping and line breaks together: in "a\r\nb<c" the pair \r\n becomes one <br/> and the
// < becomes &lt;, while the added <br/> stays a tag. The last flag adds one more <br/> inside the
// span, even when the text is empty.
TEST(LogEntity, TextRendersLevelLinesAndBreak) {
    struct Case {
        const char* text;
        enumQVPESLogLevel level;
        bool br;
        const char* html;
    } cases[] = {
        {"", enumQVPESLogLevelNormal, false, "<span class=\"nortext\"></span>"},
        {"", enumQVPESLogLevelNormal, true, "<span class=\"nortext\"><br/></span>"},
        {"a\r\nb<c", enumQVPESLogLevelWarning, true, "<span class=\"wartext\">a<br/>b&lt;c<br/></span>"},
        {"a\r\nb<c", enumQVPESLogLevelWarning, false, "<span class=\"wartext\">a<br/>b&lt;c</span>"},
        {"x&y", enumQVPESLogLevelError, true, "<span class=\"errtext\">x&amp;y<br/></span>"},
    };
    for (const auto& c : cases) {
        PESLogEntityText e;
        e.Init(c.text, c.level, c.br);
        EXPECT_EQ(e.GetHtmlString(false), c.html) << c.text;
    }
    PESLogEntityImage img;
    img.Init("../images/router.png", "", 0, 0, false);
    // Attributes with nothing to say are left out of the tag, not written with an empty or zero
    // value.
    EXPECT_EQ(img.GetHtmlString(false).find("alt="), std::string::npos);
    EXPECT_EQ(img.GetHtmlString(false).find("width="), std::string::npos);
}

TEST(LogEntity, DeviceNoteOutlivesTheScriptsText) {
    // A script's string is freed with its interpreter; readers of the entity
    // (the map's note hand-over) come later.
    PESLogEntityDeviceNote note;
    {
        std::string text = "12 configuration lines";
        note.Init("HQ-CORE1", 1001, text.c_str(), false);
        // Overwrites the characters in place before the string is freed. Had the note kept only
        // the pointer, it would now show x's, instead of passing by luck because freed memory
        // still held the old text.
        text.assign(text.size(), 'x');
    }
    ASSERT_NE(note.getNote(), nullptr);
    EXPECT_STREQ(note.getNote(), "12 configuration lines");
    // Null clears the note, and the getter then returns null rather than an empty string, so
    // readers must test for it.
    note.setNote(nullptr);
    EXPECT_EQ(note.getNote(), nullptr);
}

TEST(LogEntity, XmlKeepsTimeOfDayChannelAndMissingParts) {
    PESLogEntityText e;
    e.Init("hello", enumQVPESLogLevelWarning, true);
    // The fraction is the point: a save that kept whole numbers only would read back 45000. As .75
    // is exact in binary, rounding in the number itself cannot disturb the comparison.
    e.SetLogTime(45000.75);
    // The summary channel is chosen because an entity with no saved channel reads back as a system
    // one; with that value a lost channel would go unnoticed.
    e.SetLogType(enumQVPESLogSum);
    CMarkup xml;
    ASSERT_TRUE(e.SaveToXml(xml));
    // Parses the document's text anew, so the values pass through real XML and not through the
    // tree just built. LoadFromXml reads the element the parser stands on, hence the FindElem
    // first.
    CMarkup back(xml.GetDoc());
    ASSERT_TRUE(back.FindElem("LogEntity"));
    PESLogEntityText read;
    read.LoadFromXml(back);
    EXPECT_DOUBLE_EQ(read.GetLogTime(), 45000.75);
    EXPECT_EQ(read.GetLogType(), enumQVPESLogSum);
    EXPECT_EQ(read.GetText(), "hello");
    EXPECT_EQ(read.GetLevel(), enumQVPESLogLevelWarning);

    // Neither a channel nor a right side is given: loading must fill in the system channel and an
    // empty device name instead of failing.
    CMarkup noType("<LogEntity name=\"devicelink\"><left device=\"r1\" interface=\"e0\"/></LogEntity>");
    ASSERT_TRUE(noType.FindElem("LogEntity"));
    PESLogEntityDeviceLink link;
    link.LoadFromXml(noType);
    EXPECT_EQ(link.GetLogType(), enumQVPESLogSys);
    EXPECT_EQ(link.GetLeftDevice(), "r1");
    EXPECT_EQ(link.GetRightDevice(), "");
}

TEST(Logger, WritesCountsNotesAndSavesTheRunLogFormat) {
    Callback cb;
    auto result = NewResult("logger", &cb);
    // A parameter with no value set, so the log is also created and saved with one that has
    // nothing to show.
    QVPESRunParamData other("count", false);
    auto logger = result->CreateNewLogger(QVPESLocation(), {Target("<r1>"), other}, "/data/first");
    ASSERT_NE(logger, nullptr);
    EXPECT_EQ(logger->GetId(), 1);
    EXPECT_EQ(logger->GetDataFolderName(), "first");

    // The flag false leaves the line open, and the next call with the same level completes it. The
    // warning is counted once, though each piece is stored as an entity.
    logger->WriteSysTextLog("part one ", enumQVPESLogLevelWarning, false);
    logger->WriteSysTextLog("part two", enumQVPESLogLevelWarning, true);
    logger->WriteSumTextLog("failed", enumQVPESLogLevelError, true);
    // Two notes on one device must not share a file. The file name is the device name followed by
    // a running number from 0, so these become r10.txt and r11.txt.
    logger->WriteSumDeviceNote("r1", 2, "note A", true);
    logger->WriteSumDeviceNote("r1", 2, "note B", true);
    logger->WriteSumDeviceWithIcon("r1", 2, true);
    logger->WriteSumDeviceWithIcon("r2", 2, true);
    logger->EnterPGNode("n1");
    logger->LeavePGNode("n1", 3);
    EXPECT_EQ(logger->GetWarningCount(), 1) << "a warning written in two pieces counts once";
    EXPECT_EQ(logger->GetErrorCount(), 1);
    EXPECT_EQ(cb.iconRequests, 1) << "one icon file per device type";

    const fs::path root = result->GetResultPath();
    EXPECT_EQ(ReadFile(root / "DeviceNote" / "r10.txt"), "note A");
    EXPECT_EQ(ReadFile(root / "DeviceNote" / "r11.txt"), "note B");

    // Ending the log through the result saves it as <id>.xml and passes the news on to the
    // callback.
    result->OnLoggerEnd(logger);
    EXPECT_EQ(cb.ended, 1);
    ASSERT_TRUE(fs::exists(root / "1.xml"));
    CMarkup xml;
    ASSERT_TRUE(xml.Load(root / "1.xml"));
    ASSERT_TRUE(xml.FindElem("logger"));
    EXPECT_EQ(xml.GetAttrib("version"), "1.0");
    xml.IntoElem();
    ASSERT_TRUE(xml.FindElem("head"));
    xml.IntoElem();
    // FindElem searches forward only, so finding the names one after another also proves their
    // order. They are part of the saved format and must match letter by letter.
    const char* order[] = {"error", "woring", "location", "params", "folder"};
    for (const char* name : order)
        ASSERT_TRUE(xml.FindElem(name)) << name;
    // The loop left the position on the last element; without going back, the forward search would
    // not find an earlier one.
    xml.ResetMainPos();
    xml.FindElem("woring");
    EXPECT_EQ(xml.GetData(), "1");
    xml.ResetMainPos();
    xml.FindElem("folder");
    EXPECT_EQ(xml.GetData(), "first");
    xml.OutOfElem();
    ASSERT_TRUE(xml.FindElem("body"));
    xml.IntoElem();
    int entities = 0, nodes = 0;
    bool nodeAfterEntity = true;
    while (xml.FindElem()) {
        if (xml.GetTagName() == "LogEntity") {
            ++entities;
            // Overwritten at each entity. Since `nodes` never falls back to 0, the last value is
            // true only if the final entity came before the first node.
            nodeAfterEntity = nodes == 0;
        } else if (xml.GetTagName() == "LogNode") {
            ++nodes;
        }
    }
    // Seven write calls give nine entities, so one call can store more than one. Entering and
    // leaving a node are kept apart, as two nodes.
    EXPECT_EQ(entities, 9);
    EXPECT_EQ(nodes, 2);
    EXPECT_TRUE(nodeAfterEntity);

    // A second save keeps the file as it is.
    const std::string before = ReadFile(root / "1.xml");
    // Text written after the log ended does not reach the file: the next save reports success and
    // changes nothing, and the log read back below still has nine entities.
    logger->WriteSysTextLog("late", enumQVPESLogLevelNormal, true);
    EXPECT_TRUE(logger->SaveToFile(root.string()));
    EXPECT_EQ(ReadFile(root / "1.xml"), before);
    // With position 0, rfind can match only at the start of the name, so this is a test for the
    // prefix ".1.xml.".
    for (const auto& entry : fs::directory_iterator(root))
        EXPECT_NE(entry.path().filename().string().rfind(".1.xml.", 0), 0u)
            << "no temporary file stays behind: " << entry.path();

    // LoadFromFile is given the folder alone; the id 1 tells the logger which file to read, and no
    // result has to own it.
    PESLogger reread(1, nullptr);
    ASSERT_TRUE(reread.LoadFromFile(root.string(), true));
    EXPECT_EQ(reread.GetAllEntities().size(), 9u);
    EXPECT_EQ(reread.GetAllNodes().size(), 2u);
    EXPECT_EQ(reread.GetAllNodes()[1]->GetStatus(), 3);
    EXPECT_EQ(reread.GetFirstParam().GetDataName(), "<r1>");
    EXPECT_TRUE(reread.IsDone());
    // Unlike the repeated save above, which had its file already, this one has no folder to write
    // into and must report it.
    EXPECT_FALSE(PESLogger(2, nullptr).SaveToFile((root / "missing").string()))
        << "a save that wrote nothing fails";
}

TEST(Logger, RetrievedDataIsStoredOnceAndLinkedRelative) {
    Callback cb;
    auto result = NewResult("retrieved", &cb);
    auto logger = result->CreateNewLogger(QVPESLocation(), {}, "/data/first");
    ASSERT_NE(logger, nullptr);
    const std::string cfg = "hostname r1\n";
    logger->WriteSysConfigFileLog("r1", 2, cfg.data(), static_cast<long>(cfg.size()), "show run",
                                  "2026-01-02 03:04:05", true);
    logger->WriteSysShowCommandLog("r1", 2, "out", 3, "show ver", "2026-01-02 03:04:05", true);
    // Same device, command and time as the call before, but other text. Both entities link to one
    // file, and the text stored first stays: it still reads "out".
    logger->WriteSysShowCommandLog("r1", 2, "other", 5, "show ver", "2026-01-02 03:04:05", true);
    logger->WriteSysRouteTableLog("r1", 2, "a", 1, "b", 1, "show ip route", "", "", true);
    logger->WriteSysRouteTableLog("r1", 2, "a", 1, "b", 1, "show ip route vrf X", "X", "2026-01-02 03:04:05",
                                  true);
    // Both the device name and the command hold path separators. Used as they are in a file name,
    // they would lead out of the data folder.
    logger->WriteSysShowCommandLog("../../etc/x", 2, "evil", 4, "/bin/sh", "t", true);
    const auto& all = logger->GetAllEntities();
    // Fatal, because the casts below pick entities by position, and static_cast checks neither the
    // index nor the type.
    ASSERT_EQ(all.size(), 6u);

    auto* config = static_cast<PESLogEntityConfig*>(all[0]);
    ASSERT_FALSE(config->GetDataFile().empty());
    // The link starts at the result folder, not at the root of the disk, so it still works when
    // the whole result is copied or moved.
    EXPECT_EQ(config->GetDataFile().rfind("first/", 0), 0u) << config->GetDataFile();
    EXPECT_EQ(ReadFile(fs::path(result->GetResultPath()) / config->GetDataFile()), cfg);

    auto* show1 = static_cast<PESLogEntityShowCommand*>(all[1]);
    auto* show2 = static_cast<PESLogEntityShowCommand*>(all[2]);
    EXPECT_EQ(show1->GetDataFile(), show2->GetDataFile());
    EXPECT_EQ(ReadFile(fs::path(result->GetResultPath()) / show1->GetDataFile()), "out");

    auto* rt = static_cast<PESLogEntityTableRT*>(all[3]);
    EXPECT_FALSE(rt->GetGetTime().empty()) << "an empty retrieval time is filled";
    EXPECT_EQ(rt->GetHtmlString(false).find("with vrf"), std::string::npos);
    CMarkup rtXml;
    rt->SaveToXml(rtXml);
    EXPECT_EQ(rtXml.GetDoc().find("vrf="), std::string::npos);
    EXPECT_NE(all[4]->GetHtmlString(false).find("Retrieve route table with vrf X of the device r1"),
              std::string::npos);

    // Names from the network never leave the data folder.
    auto* evil = static_cast<PESLogEntityShowCommand*>(all[5]);
    const fs::path stored = fs::weakly_canonical(fs::path(result->GetResultPath()) / evil->GetDataFile());
    EXPECT_EQ(stored.parent_path().parent_path(),
              fs::weakly_canonical(fs::path(result->GetResultPath()) / "first"));

    // Six entities less the repeated "show ver" make five records. The second set stays empty
    // because no log has used the second data folder yet.
    std::set<PESCommandEntity> first, second;
    result->OnLoggerEnd(logger);
    result->GetShowCommandResult(first, second);
    EXPECT_EQ(first.size(), 5u) << "the repeated show command is one record";
    EXPECT_TRUE(second.empty());

    cb.giveFolder = false;
    auto noFolder = result->CreateNewLogger(QVPESLocation(), {}, "/data/second");
    noFolder->WriteSysArpTableLog("r1", 2, "a", 1, "b", 1, "show arp", "t", true);
    EXPECT_TRUE(noFolder->GetAllEntities().empty()) << "a table without a data folder is not logged";
    EXPECT_FALSE(noFolder->AddLogEntity(nullptr));
}

TEST(Logger, DataStoredOutsideTheResultIsNotLinked) {
    Callback cb;
    // Data is stored, but not below the result, so no relative link can be made. The entity is
    // still logged, with an empty link, unlike the table above that had no data folder and was
    // dropped.
    cb.elsewhere = runtest::FreshDir("elsewhere").string();
    auto result = NewResult("outside", &cb);
    auto logger = result->CreateNewLogger(QVPESLocation(), {}, "/data/first");
    logger->WriteSysConfigFileLog("r1", 2, "cfg", 3, "show run", "t", true);
    ASSERT_EQ(logger->GetAllEntities().size(), 1u);
    auto* config = static_cast<PESLogEntityConfig*>(logger->GetAllEntities()[0]);
    EXPECT_TRUE(config->GetDataFile().empty());
    EXPECT_NE(config->GetHtmlString(false).find("id=\"\""), std::string::npos);
}

TEST(TaskResult, IdsPairsPagesAndIndex) {
    Callback cb;
    auto result = NewResult("pages", &cb);
    // A path that is neither data folder is refused, yet its id is spent: the four logs below get
    // 2 to 5, and logs[2] is number 4.
    EXPECT_EQ(result->CreateNewLogger(QVPESLocation(), {}, "/elsewhere"), nullptr) << "uses up id 1";

    std::vector<PESLogger*> logs;
    for (const char* dev : {"r1", "r2"}) {
        for (const char* folder : {"/data/first", "/data/second"}) {
            PESLogger* l = result->CreateNewLogger(QVPESLocation(), {Target(dev)}, folder);
            ASSERT_NE(l, nullptr);
            l->WriteSysTextLog("detail only", enumQVPESLogLevelNormal, true);
            l->WriteSumTextLog("summary <b>", enumQVPESLogLevelNormal, true);
            logs.push_back(l);
        }
    }
    EXPECT_EQ(logs[2]->GetId(), 4);
    std::pair<int, int> pair;
    auto group = result->GetPairLogger(logs[2], pair);
    ASSERT_EQ(group.size(), 2u);
    EXPECT_EQ(pair, std::make_pair(2, 4)) << "location id of the first log, parameter id of r2's first log";
    for (auto* l : logs)
        result->OnLoggerEnd(l);
    // Each call adds one item holding both logs of a device, so four logs give two items; an empty
    // list is refused.
    EXPECT_TRUE(result->AddLogItemToHtml({logs[0], logs[1]}));
    EXPECT_TRUE(result->AddLogItemToHtml({logs[2], logs[3]}));
    EXPECT_FALSE(result->AddLogItemToHtml({}));
    // The checks below read the pages from disk, so what is still held back must be written first.
    result->FlushHtml();

    const std::string sum = ReadFile(result->GetHtmlNameByLocation(QVPESLocation(), false));
    const std::string detail = ReadFile(result->GetHtmlNameByLocation(QVPESLocation(), true));
    EXPECT_EQ(Count(sum, "class=\"item\""), 2u);
    EXPECT_EQ(Count(sum, "Second data folder"), 2u) << "two-log items use the second template";
    EXPECT_EQ(sum.find("detail only"), std::string::npos);
    EXPECT_NE(sum.find("summary &lt;b&gt;"), std::string::npos);
    EXPECT_NE(detail.find("detail only"), std::string::npos);
    // An item carries the id of its first log: 2 for r1 and 4 for r2, in the order they were
    // added.
    EXPECT_LT(sum.find("id=\"log_2\""), sum.find("id=\"log_4\""));
    EXPECT_NE(sum.find(" : r1"), std::string::npos);
    EXPECT_EQ(Count(ReadFile(result->GetHtmlFileNameByParam(Target("r2"), false)), "class=\"item\""), 1u);
    // An unknown device gives an empty name, so a caller can tell that there is no page without
    // looking on disk.
    EXPECT_TRUE(result->GetHtmlFileNameByParam(Target("nowhere"), false).empty());

    result->OnEndTask();
    EXPECT_EQ(cb.taskEnds, 1);
    PESTaskResult head;
    EXPECT_FALSE(head.Load(result->GetResultPath(), true)) << "head only reads the name and reports false";
    EXPECT_EQ(head.GetName(), "pages");
    PESTaskResult full;
    ASSERT_TRUE(full.Load(result->GetResultPath(), false));
    EXPECT_EQ(full.GetAllLogger().size(), 4u);
    EXPECT_EQ(full.GetAllOrderLogger().size(), 2u);
    // This object was never told its data folders, so "/data/first" is accepted only because
    // loading restored them. Numbering goes on after the highest id, 5, so a new log cannot
    // overwrite a saved one.
    PESLogger* next = full.CreateNewLogger(QVPESLocation(), {}, "/data/first");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetId(), 6);
}

TEST(Shell, PageShowsOnlyChosenChannels) {
    const fs::path page = runtest::FreshDir("shell") / "shell.html";
    PESShellHtmlFormatter shell(page.string(), false);
    ASSERT_TRUE(shell.InitHeader());
    PESLogEntityText sys;
    sys.Init("system", enumQVPESLogLevelNormal, true);
    shell.AddLogEntity(&sys);
    // Neither the header nor an entity of a channel that is not shown creates the page; it appears
    // with the first entity that is.
    EXPECT_FALSE(fs::exists(page));
    PESLogEntityText sum;
    // The text looks like a placeholder of the template. If filled text were searched again, it
    // would be replaced and the count would drop to 0.
    sum.Init("[DATA] summary", enumQVPESLogLevelNormal, true);
    sum.SetLogType(enumQVPESLogSum);
    shell.AddLogEntity(&sum);
    EXPECT_EQ(Count(ReadFile(page), "[DATA] summary"), 1u) << "filled text is not taken for a placeholder";
}

// The manager is one object for the whole program, so results are closed before and after each
// test; otherwise names left open by one could clash in the next.
class Archives : public ::testing::Test {
protected:
    void SetUp() override { PESResultManager::Instance()->CloseTaskResult(); }
    void TearDown() override { PESResultManager::Instance()->CloseTaskResult(); }
};

TEST_F(Archives, ExportImportRoundTripAndNames) {
    auto* manager = PESResultManager::Instance();
    PESTaskResult* temp = manager->CreateTempTaskResult("Weekly");
    ASSERT_NE(temp, nullptr);
    temp->SetFirstDataFolder("/d1", true);
    PESLogger* l = temp->CreateNewLogger(QVPESLocation(), {}, "/d1");
    l->WriteSumDeviceNote("r1", 2, "n", true);
    temp->OnLoggerEnd(l);
    // The task is not ended in this test, so the index is saved by hand before the folder is
    // packed.
    temp->Save();

    const std::string zipPath = (runtest::FreshDir("zips") / "weekly.zip").string();
    std::string error;
    ASSERT_TRUE(manager->ExportTaskResult(zipPath.c_str(), temp, error)) << error;
    // The open temporary result is also called "Weekly", but does not block the import. The second
    // import below fails because this one has taken the name among the stored results.
    PESTaskResult* imported = manager->ImportTaskResult(zipPath.c_str(), "", error);
    ASSERT_NE(imported, nullptr) << error;
    EXPECT_EQ(imported->GetName(), "Weekly");
    for (const char* file : {"index.xml", "1.xml", "DeviceNote/r10.txt"})
        EXPECT_EQ(ReadFile(fs::path(imported->GetResultPath()) / file),
                  ReadFile(fs::path(temp->GetResultPath()) / file))
            << file;

    EXPECT_EQ(manager->ImportTaskResult(zipPath.c_str(), "", error), nullptr);
    EXPECT_EQ(error, "The name already exists.");
    PESTaskResult* renamed = manager->ImportTaskResult(zipPath.c_str(), "Monthly", error);
    ASSERT_NE(renamed, nullptr) << error;
    PESTaskResult check;
    // The return value is ignored on purpose: a load of the head alone reports false even when it
    // has read the name. Loading from disk proves that the new name was saved, not only set in
    // memory.
    check.Load(renamed->GetResultPath(), true);
    EXPECT_EQ(check.GetName(), "Monthly");

    EXPECT_NE(manager->AddToTaskResult(temp, "Weekly0"), nullptr);
    // A trailing space makes a different name, so both results must be kept without one
    // overwriting the other.
    EXPECT_NE(manager->AddToTaskResult(temp, "Weekly0 "), nullptr);
    EXPECT_EQ(manager->AddToTaskResult(temp, "Weekly"), nullptr);
    ASSERT_TRUE(manager->LoadTaskResult());
    // Weekly, Monthly, "Weekly0" and "Weekly0 "; the temporary result is not among them.
    EXPECT_EQ(manager->GetAllTaskResult().size(), 4u);
    // A range whose start lies after its end matches nothing and is no error.
    EXPECT_TRUE(manager->SearchByTime(10, 5).empty());
    EXPECT_TRUE(manager->DeleteTaskResult("Monthly"));
    EXPECT_TRUE(manager->CloseTempTaskResult("Weekly"));
}

TEST_F(Archives, EntriesThatLeaveTheFolderAreRefused) {
    const fs::path dir = runtest::FreshDir("evil");
    // Three ways out: straight up, an absolute path, and down then up. In the last, "a" and the
    // first ".." cancel out, and the second ".." leaves the folder.
    for (const char* bad : {"../escaped.txt", "/abs.txt", "a/../../b.txt"}) {
        const std::string zipPath = (dir / "evil.zip").string();
        fs::remove(zipPath);
        int err = 0;
        zip_t* z = zip_open(zipPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        ASSERT_NE(z, nullptr);
        // libzip does not copy this buffer; it reads it in zip_close, so the string must live
        // until then. The 0 at the end of zip_source_buffer tells libzip not to free it.
        const std::string index = "<result version=\"1.0\"><head><name>Evil</name></head><body/></result>";
        // A good entry comes first, so the import has something to clean up when it refuses the
        // next one.
        zip_file_add(z, "index.xml", zip_source_buffer(z, index.data(), index.size(), 0), 0);
        zip_file_add(z, bad, zip_source_buffer(z, "x", 1, 0), 0);
        zip_set_archive_comment(z, "Evil", 4);
        ASSERT_EQ(zip_close(z), 0);

        // Counts the entries before the import to compare afterwards; a stray file would raise the
        // number as well as a folder. directory_iterator throws if the folder does not exist, so
        // it must be there by now.
        const size_t before = std::distance(
            fs::directory_iterator(runtest::WorkspaceDir() / "ProcedureResult"), fs::directory_iterator());
        std::string error;
        EXPECT_EQ(PESResultManager::Instance()->ImportTaskResult(zipPath.c_str(), "", error), nullptr) << bad;
        EXPECT_EQ(error.rfind("Extract error.", 0), 0u) << error;
        EXPECT_NE(error.find(bad), std::string::npos) << "the refused entry is named";
        EXPECT_FALSE(fs::exists(runtest::WorkspaceDir() / "escaped.txt"));
        EXPECT_FALSE(fs::exists(runtest::WorkspaceDir() / "b.txt"));
        EXPECT_EQ(std::distance(fs::directory_iterator(runtest::WorkspaceDir() / "ProcedureResult"),
                                fs::directory_iterator()),
                  static_cast<long>(before))
            << "a failed import leaves no folder";
    }
    std::string error;
    EXPECT_EQ(PESResultManager::Instance()->ImportTaskResult((dir / "missing.zip").c_str(), "", error),
              nullptr);
    // An archive that cannot be opened has its own message, distinct from the one for a refused
    // entry.
    EXPECT_EQ(error, "The system failed to open the file.");
}
