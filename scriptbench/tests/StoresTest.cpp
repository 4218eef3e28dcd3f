// The recent-procedures file, the run options in canvas.ini, and the output
// pane's texts and name and link checks.
#include "TestEnv.h"

#include "scriptbench/OutputTexts.h"
#include "scriptbench/RecentProcedureStore.h"
#include "scriptbench/RunOptionsSettings.h"

#include "corelib/CConf.h"
#include "corelib/CGlobalSet.h"
#include "corelib/QVFileSystem.h"
#include "taskcore/QVPESAnchor.h"
#include "taskcore/QVPESName.h"
#include "taskcore/QVPESRunManager.h"
#include "taskcore/QVPESRunner.h"

namespace fs = std::filesystem;
using namespace scriptbench;
using studiotest::ReadFile;
using studiotest::WriteFile;

// Checks settings that live in files and the small functions that shape or vet what the output
// pane shows. RecentProcedureStore reads XML into one list per parameter type, and a second store
// reloads what the first has saved. RunOptionsSettings goes from canvas.ini to a RunOptions value
// and from there into a QVPESRunTask. The text, colour and name checks are tables of inputs and
// results, while link resolution is tried on real files and a symbolic link.
class StoresTest : public studiotest::StudioTest {};

TEST_F(StoresTest, RecentProceduresRoundTripAndDefaults) {
    const fs::path file = Workspace() / "RecentProcedures.xml";
    // The Name attribute decides the type and the element's own tag does not: "Second" counts as a
    // path list because its Name is CPath. The entry under the unknown class is there to be
    // ignored.
    WriteFile(file, "<Procedures Name=\"\">"
                    "<CDevice Name=\"CDevice\"><Catalog Name=\"A\\B\" Procedure=\"One.py\"/>"
                    "<Catalog Name=\"A\" Procedure=\"Grp.qvpc\" Anchor=\"2\" IsCheck=\"0\"/></CDevice>"
                    "<Whatever Name=\"NoSuchClass\"><Catalog Name=\"A\" Procedure=\"X.py\"/></Whatever>"
                    "<CPath Name=\"CPath\"><Catalog Name=\"A\" Procedure=\"Old.py\"/></CPath>"
                    "<Second Name=\"CPath\"><Catalog Name=\"A\" Procedure=\"New.py\"/></Second>"
                    "<CNetMap Name=\"CNetMap\"/>"
                    "</Procedures>");
    // The file has to be written before this line, because constructing a store already puts a
    // template copy in place when there is no file.
    RecentProcedureStore store;
    ASSERT_EQ(store.GetPath(), file.string()) << "the default path is the current workspace's";
    ASSERT_TRUE(store.Load());
    const auto* devices = store.GetEntries(enumQVPESParamTypeDevice);
    ASSERT_NE(devices, nullptr);
    ASSERT_EQ(devices->size(), 2u);
    EXPECT_EQ((*devices)[0].location.GetCatalogName(), QVPESCatalogName("A\\B"));
    EXPECT_EQ((*devices)[0].location.GetFileName(), "One.py");
    ASSERT_NE((*devices)[0].location.GetAnchor(), nullptr);
    EXPECT_EQ((*devices)[0].location.GetAnchor()->GetId(), 1) << "a missing anchor means built-in";
    EXPECT_TRUE((*devices)[0].checked) << "a missing IsCheck means checked";
    // The XML states no type, so it has to be worked out from the entry itself, here one whose
    // file is Grp.qvpc.
    EXPECT_EQ((*devices)[1].location.GetType(), enumQVPESTypeComponent);
    EXPECT_FALSE((*devices)[1].checked);
    const auto* paths = store.GetEntries(enumQVPESParamTypePath);
    ASSERT_NE(paths, nullptr);
    EXPECT_EQ(paths->front().location.GetFileName(), "New.py") << "a later element of a type wins";
    EXPECT_EQ(store.GetEntries(enumQVPESParamTypeMap), nullptr) << "an empty list is dropped";
    // Devices and paths remain: the two CPath elements count as one type, and neither the unknown
    // class nor the empty map list adds one.
    EXPECT_EQ(store.GetAll().size(), 2u);

    // Saving and loading treat an empty list differently. It is written as an element, which the
    // text search below finds, but the next load drops it, so GetEntries gives null again.
    store.SetEntries(enumQVPESParamTypeNone, {});
    ASSERT_TRUE(store.Save());
    RecentProcedureStore again;
    ASSERT_TRUE(again.Load());
    ASSERT_NE(again.GetEntries(enumQVPESParamTypeDevice), nullptr);
    EXPECT_EQ(again.GetEntries(enumQVPESParamTypeDevice)->at(1).location.GetFileName(), "Grp.qvpc");
    EXPECT_FALSE(again.GetEntries(enumQVPESParamTypeDevice)->at(1).checked);
    EXPECT_NE(ReadFile(file).find("<None Name=\"None\""), std::string::npos) << ReadFile(file);
    EXPECT_EQ(again.GetEntries(enumQVPESParamTypeNone), nullptr);
}

TEST_F(StoresTest, RecentProceduresStartFromTemplateAndReportFailedWrites) {
    RecentProcedureStore store;
    EXPECT_TRUE(fs::exists(store.GetPath())) << "copied from the installation's template";

    // A folder where the file should be: the write must fail and say so.
    const fs::path blocked = Workspace() / "blocked";
    // Even a user with full rights cannot write a file where a folder has the same name, so the
    // failure does not depend on who runs the test.
    fs::create_directories(blocked / "RecentProcedures.xml");
    RecentProcedureStore bad((blocked / "RecentProcedures.xml").string());
    bad.SetEntries(enumQVPESParamTypeDevice, {});
    EXPECT_FALSE(bad.Save());
}

TEST_F(StoresTest, RunOptionsKeysAndDefaults) {
    const RunOptions run = RunOptionsSettings::LoadForRun();
    EXPECT_EQ(run.runOrder, 8);
    EXPECT_EQ(run.useCache1, 0);
    EXPECT_EQ(run.useCache2, 1);
    EXPECT_EQ(run.runTwice, 1);
    EXPECT_EQ(run.distanceSecond, 300);
    // The live data folder is the workspace's live data set, wherever it is asked for.
    EXPECT_EQ(run.dataFolder1, (Workspace() / "DataSet" / "Live" / "Data").string());
    EXPECT_EQ(run.dataFolder2, (Workspace() / "Config" / "Current").string());
    // With no key stored the two loaders differ: a run gets 8, the dialog 1. By the table further
    // down, 8 belongs to speed index 1 and 1 to index 0.
    EXPECT_EQ(RunOptionsSettings::LoadForDialog().runOrder, 1);

    // Each field gets a value other than its default above, so a key that was not saved would show
    // up as the old default.
    RunOptions o;
    o.dataFolder1 = "/d/one";
    o.dataFolder2 = "/d/two";
    o.useCache1 = 1;
    o.useCache2 = 0;
    o.runTwice = 0;
    o.distanceSecond = RunOptionsSettings::SecondsFor("7");
    o.runOrder = 16;
    ASSERT_TRUE(RunOptionsSettings::Save(o));
    // Reads the file directly instead of through RunOptionsSettings, which ties the test to the
    // key names themselves. The default -1 marks a missing key, and 420 is 7 * 60.
    CConf conf((fs::path(HomeFolder()) / "canvas.ini").string());
    EXPECT_EQ(conf.GetIntValue("Procedure", "DistanceSecond", -1), 420);
    EXPECT_EQ(conf.GetIntValue("Procedure", "RunOrder", -1), 16);
    EXPECT_EQ(conf.GetStringValue("Procedure", "DataFolder2", ""), "/d/two");

    QVPESRunTask task(7);
    RunOptionsSettings::ApplyTo(task, RunOptionsSettings::LoadForRun());
    bool live = true;
    EXPECT_EQ(task.GetFirstDataFolder(live), "/d/one");
    EXPECT_FALSE(live) << "UseCache1 1 reads the cache";
    std::string second;
    // The second folder was saved as "/d/two", but runTwice is 0, so the task reports that there
    // is none.
    EXPECT_FALSE(task.GetSecondDataFolder(second, live));
    // The stored run order becomes the task's number of threads.
    EXPECT_EQ(task.GetThreadCount(), 16);
    EXPECT_EQ(task.GetLiveCacheSeconds(), 420);

    // The values sit on the edges of three bands: up to 1 gives index 0, 2 to 15 gives 1, and 16
    // upwards gives 2.
    struct {
        int runOrder, index;
    } speeds[] = {{0, 0}, {1, 0}, {2, 1}, {8, 1}, {15, 1}, {16, 2}, {40, 2}};
    for (auto s : speeds)
        EXPECT_EQ(RunOptionsSettings::SpeedIndexFor(s.runOrder), s.index) << s.runOrder;
    // Minutes are whole, so 430 seconds shows as 7, and saving that again would give 420.
    EXPECT_EQ(RunOptionsSettings::MinutesFor(430), 7);
    EXPECT_EQ(RunOptionsSettings::SecondsFor(""), 0);
}

TEST(OutputTexts, ResultCountsImportanceAndColour) {
    // An error outweighs any number of warnings for importance and colour. A zero count is left
    // out of the text unless both are zero. Colours are in Windows order, blue-green-red, so
    // 0x0000FF is red and 0x0080FF orange; -1 goes with a result that has neither errors nor
    // warnings.
    struct {
        int e, w;
        const char* text;
        int importance;
        long colour;
    } cases[] = {
        {0, 0, "0 Error", 2, -1},
        {1, 2, "1 Error 2 Warnings", 1, 0x0000FF},
        {3, 0, "3 Errors", 1, 0x0000FF},
        {0, 1, "1 Warning", 0, 0x0080FF},
        {2, 1, "2 Errors 1 Warning", 1, 0x0000FF},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResultText(c.e, c.w), c.text);
        EXPECT_EQ(ResultImportance(c.e, c.w), c.importance) << c.text;
        EXPECT_EQ(ResultColour(c.e, c.w), c.colour) << c.text;
    }
    EXPECT_EQ(DataFolderCaption(true, "Live"), "Via Live DataFolder: Live");
    EXPECT_EQ(DataFolderCaption(false, ""), "Via Cache");
    // The name is cut at "%%", which takes the extension away with it. Without that mark the whole
    // file name stays, ".config" included; the folder is dropped in both cases.
    EXPECT_EQ(ConfigDisplayName("/r/core-1%%2024.config"), "core-1");
    EXPECT_EQ(ConfigDisplayName("/r/core-1.config"), "core-1.config");
}

TEST_F(StoresTest, SaveNameCheckRefusesSeparatorsAndParentSteps) {
    // A null message means that some text must come back, whatever its wording; an empty one means
    // none, as with the empty name, which is refused silently. Two dots are fine inside a name, as
    // in "a..b", but ".." fails the rule for the first character. The last two rows mark the
    // length limit: 32 characters pass, 33 do not.
    struct {
        const char* name;
        bool refused;
        const char* message;
    } cases[] = {
        {"", true, ""},
        {"run.one", false, ""},
        {".run", true, "The name cannot begin with any of the following characters: \\/."},
        {"run\\", true, "The name cannot end with any of the following characters: \\/."},
        {"a/b", true, nullptr},
        {"a\\b", true, nullptr},
        {"a..b", false, ""},
        {"..", true, "The name cannot begin with any of the following characters: \\/."},
        {"a/../b", true, nullptr},
        {"12345678901234567890123456789012", false, ""},
        {"123456789012345678901234567890123", true, "The input is too long."},
    };
    for (const auto& c : cases) {
        bool refused = false;
        const std::string message = CheckResultName(c.name, refused);
        EXPECT_EQ(refused, c.refused) << c.name;
        if (c.message)
            EXPECT_EQ(message, c.message) << c.name;
        else
            EXPECT_FALSE(message.empty()) << c.name;
    }
}

TEST_F(StoresTest, PageLinksStayInsideTheResultFolder) {
    const fs::path root = fs::path(HomeFolder()) / "result";
    WriteFile(root / "data" / "core-1.config", "hostname core-1");
    WriteFile(fs::path(HomeFolder()) / "secret.txt", "no");
    // The link's own path lies inside the result folder and contains no "..", so only following it
    // to its target shows that it leads outside.
    fs::create_symlink(fs::path(HomeFolder()) / "secret.txt", root / "data" / "escape.txt");
    const std::string folder = root.string() + "/";
    // The expected path is made canonical as well, since the home folder may itself be reached
    // through a link.
    EXPECT_EQ(ResolveResultFile(folder, "data/core-1.config"),
              fs::weakly_canonical(root / "data/core-1.config"));
    // The first two names reach a file that exists, so they fail for leaving the folder. An
    // absolute name needs its own case because joining it with the filesystem library's / operator
    // discards the folder in front. "data" exists but is a folder, not a file.
    for (const char* bad : {"../secret.txt", "data/../../secret.txt", "/etc/passwd", "data/escape.txt",
                            "data/missing.config", "data", ""})
        EXPECT_TRUE(ResolveResultFile(folder, bad).empty()) << bad;
}
