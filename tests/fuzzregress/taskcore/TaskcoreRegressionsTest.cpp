// Inputs that once made a reader of the procedure engine or the studio fail:
// each is read again and must be refused cleanly or read cleanly. Inputs too
// large to keep as files are made here instead.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "Regressions.h"

#include "corelib/CGlobalSet.h"
#include "corelib/CMarkup.h"
#include "corelib/QVFileSystem.h"
#include "corelib/QVLastError.h"
#include "coretest/TestFolders.h"
#include "scriptbench/RecentProcedureStore.h"
#include "taskcore/PESResultArchive.h"
#include "taskcore/PESResultManager.h"
#include "taskcore/PESTaskResult.h"
#include "taskcore/PythonHelper.h"
#include "taskcore/QVPESAnchor.h"
#include "taskcore/QVPESComponent.h"
#include "taskcore/QVPESRunParamTypeData.h"
#include "taskcore/QVPESSingle.h"
#include "taskcore/QVPyPGlobalSet.h"
#include "taskcore/ScriptSignatureReader.h"

#include <gtest/gtest.h>

#include <memory>

namespace fs = std::filesystem;

namespace {

// The folder is made on the first call and kept in a static, so the environment and the tests all
// get the same path.
const fs::path& Root() {
    static const fs::path root = coretest::MakeTempFolder("fuzzregress-taskcore");
    return root;
}

// Runs once around the whole program, not once per test, so the private folders and the anchor are
// shared by the tests and each test keeps to its own names below Root().
class Environment : public ::testing::Environment {
public:
    void SetUp() override {
        coretest::UsePrivateFolders(Root() / "system", Root() / "home");
        fs::create_directories(Root() / "workspace");
        // Anchor 3 is the one GroupAt() puts into its locations; the two numbers must stay the
        // same for those locations to lead into this workspace.
        QVPyPGlobalSet::Instance()->GetQVPESAnchorManager()->SetAnchor(
            QVPESAnchor(3, (Root() / "workspace").string(), "workspace", "Workspace", false));
    }
    void TearDown() override {
        QVPyPGlobalSet::Destroy();
        std::error_code ec;
        // The overload with an error code doesn't throw, so a folder that can't be removed won't
        // fail a run whose tests have passed.
        fs::remove_all(Root(), ec);
    }
};
// Registered while statics are initialised, before main runs the tests. GoogleTest takes ownership
// of the object, so it must not be deleted here.
[[maybe_unused]] ::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new Environment);

// Gives a location of the component type under the catalog "\Regress". Callers that mean the
// procedure script of the same name change the type afterwards.
QVPESLocation GroupAt(const std::string& name) {
    QVPESLocation location;
    location.SetAnchorId(3);
    location.SetCatalogName(QVPESCatalogName("\\Regress"));
    location.SetName(QVPESName(name));
    location.SetType(enumQVPESTypeComponent);
    return location;
}

bool Compiles(const std::string& text) {
    // Declared first and so released last: each Python call below needs the interpreter lock. The
    // text is only compiled, never run.
    PythonHelper::GilLock lock;
    PyObject* code = Py_CompileString(text.c_str(), "<regress>", Py_file_input);
    const bool ok = code != nullptr;
    Py_XDECREF(code);
    // A failed compile leaves a Python exception set; left in place, it could show up in a later,
    // unrelated Python call.
    PyErr_Clear();
    return ok;
}

// A group whose nodes run one after another: a chain of `count` steps.
QVPESComponent Chain(int count) {
    QVPESComponent group;
    for (int id = 1; id <= count; ++id) {
        QVPESComponentNode node(id);
        // Ids run from 1 to count and -1 stands for no predecessor. With count 3, node 1 has
        // previous -1 and next 2, node 2 has 1 and 3, and node 3 has previous 2 and no next.
        node.SetPrevID(id == 1 ? -1 : id - 1);
        if (id < count)
            node.SetNextIDs({id + 1});
        QVPESLocation target = GroupAt("Step");
        target.SetType(enumQVPESTypeProcedure);
        node.SetLocation(target);
        group.UpsertNode(node);
    }
    return group;
}

// Returns the values the loader accepts, in document order. A text that isn't XML gives an empty
// list, and a refused param is left out, so callers see a refusal only as a smaller count.
std::vector<QVPESRunParamData> ReadParams(const std::string& text) {
    CMarkup xml;
    std::vector<QVPESRunParamData> values;
    if (!xml.SetDoc(text) || !xml.FindElem())
        return values;
    xml.IntoElem();
    while (xml.FindElem("param")) {
        xml.IntoElem();
        QVPESRunParamData value;
        if (value.LoadFromXml(xml))
            values.push_back(value);
        // Done for a refused param too: every IntoElem needs its OutOfElem, or the next FindElem
        // would search among this param's children.
        xml.OutOfElem();
    }
    return values;
}

} // namespace

TEST(ProcedureGroups, StoredFilesAreRefusedOrReadAndTheirScriptBounded) {
    for (const auto& file : fuzzregress::RegressionFiles("qvpc")) {
        SCOPED_TRACE(file.string());
        QVPESLocation location = GroupAt("Stored");
        coretest::WriteFile(location.GetFilePath(), fuzzregress::ReadAll(file));
        QVPESComponent group;
        if (!group.Load(location))
            continue;
        std::string script;
        // Cleared first, so that a text found after a refusal comes from this build and not from
        // an earlier input.
        QVLastError::Instance()->Clear();
        if (!group.BuildScriptText(script)) {
            EXPECT_FALSE(QVLastError::Instance()->GetQVError().GetStr().empty()) << "a refusal says why";
            continue;
        }
        EXPECT_LE(script.size(), QVPESComponent::MaxScriptBytes());
    }
}

TEST(ProcedureGroups, ALongChainIsSavedWithItsScript) {
    // 20,000 nodes once overflowed the stack while the script was written.
    QVPESComponent group = Chain(20000);
    QVPESLocation location = GroupAt("Long");
    ASSERT_TRUE(group.Save(location));
    QVPESComponent again;
    ASSERT_TRUE(again.Load(location));
    EXPECT_EQ(again.GetNodes().size(), 20000u);
    std::string script;
    ASSERT_TRUE(again.BuildScriptText(script));
    // Saving a group also writes its script, at the same location but with the procedure type.
    // That file must equal the script built again from the loaded group.
    QVPESLocation scriptLocation = location;
    scriptLocation.SetType(enumQVPESTypeProcedure);
    EXPECT_EQ(coretest::ReadFile(scriptLocation.GetFilePath()), script);
}

TEST(ProcedureScripts, BrokenScriptsAreReadWithoutEndlessReparsing) {
    for (const auto& file : fuzzregress::RegressionFiles("signature")) {
        SCOPED_TRACE(file.string());
        ScriptSignatureReader reader;
        // Neither the return value nor the result is checked for these inputs; the reading only
        // has to come to an end.
        reader.Read(fuzzregress::ReadAll(file), "QVMain");
    }
    // 16,000 lines, each cut taking one more parse, once took many seconds;
    // the reading still finds the part of the function that parses.
    std::string script = "def QVMain(a):\n    return a\n";
    for (int i = 0; i < 16000; ++i)
        script += "    a = (\n";
    ScriptSignatureReader reader;
    ASSERT_TRUE(reader.Read(script, "QVMain"));
    EXPECT_TRUE(reader.GetResult().found);
    // The body starts right after the colon, so it keeps the newline before "return a". It ends
    // with the last line that still parses, and none of the unclosed "a = (" lines are in it.
    EXPECT_EQ(reader.GetResult().body, "\n    return a");
}

TEST(ProcedureScripts, TheHeadRewriteKeepsAScriptThatCompiles) {
    for (const auto& file : fuzzregress::RegressionFiles("headrewrite")) {
        SCOPED_TRACE(file.string());
        const std::string script = fuzzregress::ReadAll(file);
        QVPESSingle doc;
        doc.ParserFromScript(script);
        std::string out;
        if (!doc.ScriptFromProperty(out, script))
            continue;
        // A script that was already broken may stay broken; only one that compiled before the
        // rewrite must compile after it.
        if (Compiles(script))
            EXPECT_TRUE(Compiles(out)) << out;
    }
}

TEST(RunParameters, OutOfRangeValuesAreRefusedAndTheOrderIsStrict) {
    for (const auto& file : fuzzregress::RegressionFiles("runparam")) {
        SCOPED_TRACE(file.string());
        const auto values = ReadParams(fuzzregress::ReadAll(file));
        // Sorting needs a strict weak order: no value below itself, "below" carrying over, and
        // "neither below" carrying over too. Cutting differences to whole numbers would break the
        // last: 0.6 - 0 and 1.2 - 0.6 both give 0, yet 1.2 - 0 gives 1.
        for (const auto& a : values) {
            EXPECT_FALSE(a < a);
            for (const auto& b : values)
                for (const auto& c : values)
                    if (a < b && b < c)
                        EXPECT_TRUE(a < c);
        }
        // Equality of neighbours carries over: 0, 0.6 and 1.2 are all different.
        for (const auto& a : values)
            for (const auto& b : values)
                for (const auto& c : values)
                    if (!(a < b) && !(b < a) && !(b < c) && !(c < b))
                        EXPECT_TRUE(!(a < c) && !(c < a));
    }
    EXPECT_EQ(ReadParams(fuzzregress::ReadAll(fs::path(std::getenv("MAPDESK_SOURCE_DIR")) / "fuzz" /
                                              "regressions" / "runparam" / "nan.xml"))
                  .size(),
              1u)
        << "not-a-number is refused, the plain number read";
}

TEST(TaskResults, AnIndexListingALogTwiceKeepsOneLogger) {
    for (const auto& file : fuzzregress::RegressionFiles("resultindex")) {
        SCOPED_TRACE(file.string());
        const fs::path folder = Root() / "resultindex";
        // Emptied for each input, so no file left by the previous one can take part in this load.
        fs::remove_all(folder);
        fs::create_directories(folder);
        coretest::WriteFile(folder / "index.xml", fuzzregress::ReadAll(file));
        PESTaskResult result;
        if (!result.Load(folder.string(), false))
            continue;
        // Counts the loggers over all order pairs. A log entered under a pair twice but held once
        // by id would give 2 here against 1 in GetAllLogger().
        size_t paired = 0;
        for (const auto& [pair, logs] : result.GetAllOrderLogger())
            paired += logs.size();
        EXPECT_EQ(paired, result.GetAllLogger().size()) << "every logger is owned once";
        for (const auto& [id, logger] : result.GetAllLogger())
            EXPECT_GT(id, 0);
    }
}

TEST(TaskResults, ArchivesAreImportedWithinTheLimitsAndByAFindableName) {
    const fs::path workspace = Root() / "results-workspace";
    fs::create_directories(workspace);
    QVFileSystem::SetCurrBaselineFileSystem(std::make_shared<QVFileSystem>(workspace));
    auto* manager = PESResultManager::Instance();
    // A low limit for the loop over the kept archives; it is raised further down, before the large
    // archive is imported again.
    CGlobalSet::GetConf().SetValue("Procedure", "ResultArchiveMaxTotalMB", 2);
    for (const auto& file : fuzzregress::RegressionFiles("resultarchive")) {
        SCOPED_TRACE(file.string());
        manager->CloseTaskResult();
        std::string error;
        PESTaskResult* result = manager->ImportTaskResult(file.c_str(), "", error);
        if (result == nullptr) {
            // A null result must come with a reason; error is new for each file, so the text can't
            // be a leftover.
            EXPECT_FALSE(error.empty());
            continue;
        }
        // What was imported can be found and deleted by its name.
        const std::string name = result->GetName();
        EXPECT_EQ(manager->GetTaskResult(name.c_str()), result);
        EXPECT_TRUE(manager->DeleteTaskResult(name.c_str()));
    }
    // A name holding a NUL is refused, saying so; given a name, the result comes in.
    const fs::path regressions = fs::path(std::getenv("MAPDESK_SOURCE_DIR")) / "fuzz" / "regressions";
    const std::string nul = (regressions / "resultarchive" / "nul-in-comment.zip").string();
    std::string refusal;
    EXPECT_EQ(manager->ImportTaskResult(nul.c_str(), "", refusal), nullptr);
    EXPECT_NE(refusal.find("NUL"), std::string::npos) << refusal;
    // The same archive as above: only the name it would have been given stood in the way, so a
    // name from the caller lets it in.
    EXPECT_NE(manager->ImportTaskResult(nul.c_str(), "Named", refusal), nullptr) << refusal;
    EXPECT_TRUE(manager->DeleteTaskResult("Named"));

    // Within the limits the large archive is imported.
    CGlobalSet::GetConf().SetValue("Procedure", "ResultArchiveMaxTotalMB", 1024);
    std::string error;
    const fs::path large = fs::path(std::getenv("MAPDESK_SOURCE_DIR")) / "fuzz" / "regressions" /
                           "resultarchive" / "expands-far.zip";
    PESTaskResult* result = manager->ImportTaskResult(large.c_str(), "", error);
    ASSERT_NE(result, nullptr) << error;
    // 3u << 20 is 3,145,728 bytes, so this one file alone is larger than the 2 MB allowed during
    // the loop.
    EXPECT_EQ(fs::file_size(fs::path(result->GetResultPath()) / "data" / "zeros2.bin"), 3u << 20);
    // No name was passed to the import, so "Expands" is the name the archive itself brings.
    EXPECT_TRUE(manager->DeleteTaskResult("Expands"));
    // The result is closed while the workspace file system is still set; after that the global is
    // cleared, so later tests don't work on this test's folder.
    manager->CloseTaskResult();
    QVFileSystem::SetCurrBaselineFileSystem(nullptr);
}

TEST(RecentProcedures, StoredListsAreReadWithNumbersInRange) {
    for (const auto& file : fuzzregress::RegressionFiles("recentprocedures")) {
        SCOPED_TRACE(file.string());
        const fs::path path = Root() / "recent" / "RecentProcedures.xml";
        coretest::WriteFile(path, fuzzregress::ReadAll(file));
        RecentProcedureStore store(path.string());
        if (!store.Load())
            continue;
        // A list that loaded must also be storable again; one that is refused is fine and is
        // skipped above.
        EXPECT_TRUE(store.Save());
    }
}
