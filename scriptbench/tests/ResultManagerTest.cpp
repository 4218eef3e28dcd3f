// The result manager's rows and choices on the workspace's stored results:
// the default range, the range's ends, renumbering after a delete, view,
// archive round trip and a file that is no archive.
#include "TestEnv.h"

#include "scriptbench/OutputTexts.h"
#include "scriptbench/ResultManagerModel.h"
#include "scriptbench/ShowCommandResults.h"

#include "corelib/QVFileSystem.h"
#include "taskcore/PESResultManager.h"
#include "taskcore/PESTaskResult.h"

#include <ctime>

namespace fs = std::filesystem;
using namespace scriptbench;

namespace {

std::int64_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&t));
}

// A stored result of that name, made as the output pane's Save makes one.
PESTaskResult* StoredResult(const std::string& name) {
    PESResultManager* manager = PESResultManager::Instance();
    PESTaskResult* temp = manager->CreateTempTaskResult("temptask");
    EXPECT_NE(temp, nullptr);
    if (!temp)
        return nullptr;
    temp->SetFinishTime(temp->GetStartTime() + 5);
    EXPECT_TRUE(temp->Save());
    return manager->AddToTaskResult(temp, name.c_str());
}

std::vector<std::string> Column(const ResultManagerModel& model, int column) {
    std::vector<std::string> out;
    for (const ResultRow& row : model.Rows())
        out.push_back(column == 0 ? row.number : row.name);
    return out;
}

} // namespace

class ResultManagerTest : public studiotest::StudioTest {};

TEST(ResultManagerRange, OneCalendarMonthBackOrTheLastDayOfAShorterMonth) {
    struct Case {
        std::int64_t now, from;
    } cases[] = {
        {LocalTime(2026, 4, 15, 10, 20, 30), LocalTime(2026, 3, 15, 10, 20, 30)},
        {LocalTime(2026, 1, 31, 8, 0, 0), LocalTime(2025, 12, 31, 8, 0, 0)},
        {LocalTime(2026, 3, 28, 9, 0, 0), LocalTime(2026, 2, 28, 9, 0, 0)},
        {LocalTime(2026, 3, 29, 9, 0, 0), LocalTime(2026, 2, 28, 9, 0, 0)}, // no 29 February
        {LocalTime(2026, 3, 30, 9, 0, 0), LocalTime(2026, 2, 28, 9, 0, 0)},
        {LocalTime(2026, 3, 31, 9, 0, 0), LocalTime(2026, 2, 28, 9, 0, 0)},
        {LocalTime(2026, 5, 31, 9, 0, 0), LocalTime(2026, 4, 30, 9, 0, 0)}, // no 31 April
        {LocalTime(2026, 12, 31, 23, 59, 59), LocalTime(2026, 11, 30, 23, 59, 59)},
        {LocalTime(2024, 3, 29, 9, 0, 0), LocalTime(2024, 2, 29, 9, 0, 0)}, // leap year
        {LocalTime(2024, 3, 31, 9, 0, 0), LocalTime(2024, 2, 29, 9, 0, 0)},
        {LocalTime(2100, 3, 29, 9, 0, 0), LocalTime(2100, 2, 28, 9, 0, 0)}, // no leap century
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResultManagerModel::MonthBefore(c.now), c.from) << ResultManagerModel::FormatTime(c.now);
    EXPECT_EQ(ResultManagerModel::FormatTime(LocalTime(2026, 2, 3, 4, 5, 6)), "2026-02-03 04:05:06");
}

TEST_F(ResultManagerTest, TheRangeIncludesBothEndsAndDeleteRenumbers) {
    std::vector<PESTaskResult*> shown;
    std::vector<PESTaskResult*> forgotten;
    ResultManagerModel model(
        [&](PESTaskResult* r) {
            shown.push_back(r);
            return true;
        },
        [&](PESTaskResult* r) { forgotten.push_back(r); });
    PESTaskResult* a = StoredResult("a run");
    PESTaskResult* b = StoredResult("b run");
    PESTaskResult* c = StoredResult("c run");
    ASSERT_TRUE(a && b && c);
    const std::int64_t first = std::min({a->GetStartTime(), b->GetStartTime(), c->GetStartTime()});
    const std::int64_t last = std::max({a->GetStartTime(), b->GetStartTime(), c->GetStartTime()});

    model.Search(first, last);
    EXPECT_EQ(Column(model, 1), (std::vector<std::string>{"a run", "b run", "c run"}));
    EXPECT_EQ(Column(model, 0), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(model.Rows()[0].started, ResultManagerModel::FormatTime(a->GetStartTime()));
    EXPECT_EQ(model.Rows()[0].finished, ResultManagerModel::FormatTime(a->GetStartTime() + 5));
    model.Search(last + 1, last + 100);
    EXPECT_TRUE(model.Rows().empty()) << "started before the range";
    model.Search(first - 100, first - 1);
    EXPECT_TRUE(model.Rows().empty()) << "started after the range";

    model.Search(first, last);
    const fs::path archive = fs::path(HomeFolder()) / "b run.pes";
    EXPECT_EQ(model.Export(1, archive.string()), "");
    ASSERT_TRUE(fs::exists(archive));
    ASSERT_TRUE(model.Delete(1));
    EXPECT_EQ(forgotten, std::vector<PESTaskResult*>{b});
    EXPECT_EQ(PESResultManager::Instance()->GetTaskResult("b run"), nullptr);
    EXPECT_EQ(Column(model, 1), (std::vector<std::string>{"a run", "c run"}));
    EXPECT_EQ(Column(model, 0), (std::vector<std::string>{"1", "2"}));
    EXPECT_FALSE(model.Delete(5));
    EXPECT_FALSE(model.View(-1));

    // The archive of "b run" comes back as a stored result numbered 3; a
    // result already listed is not listed twice.
    EXPECT_EQ(model.Import(archive.string()), "");
    ASSERT_EQ(model.Rows().size(), 3u);
    EXPECT_EQ(model.Rows()[2].number, "3");
    EXPECT_EQ(model.Rows()[2].name, "b run");
    EXPECT_EQ(model.AddRow(a), 0);
    EXPECT_EQ(model.Rows().size(), 3u);

    // A file that is no archive: what failed, and the rows stay.
    const fs::path junk = fs::path(HomeFolder()) / "junk.pes";
    studiotest::WriteFile(junk, "not an archive");
    EXPECT_NE(model.Import(junk.string()), "");
    EXPECT_EQ(model.Rows().size(), 3u);

    ASSERT_TRUE(model.View(0));
    EXPECT_EQ(shown, std::vector<PESTaskResult*>{a});
}

// The name a run is saved under is checked in full: every character, and its
// length in characters. Each name let through comes back unchanged from the
// stored result's folder.
TEST_F(ResultManagerTest, SaveNamesAreCheckedInFullAndComeBackAsTyped) {
    std::string accented32, accented33;
    for (int i = 0; i < 32; ++i)
        accented32 += "\xC3\xA9"; // e acute
    accented33 = accented32 + "\xC3\xA9";
    struct {
        std::string name;
        bool refused;
    } cases[] = {
        {"weekly run", false},
        {"run.one", false},
        {"a..b", false},
        {"a\tb", true},
        {"line\nend", true},
        {"a\rb", true},
        {std::string("x\x01y"), true},
        {std::string("x\x7Fy"), true},
        {accented32, false},
        {accented33, true},
    };
    PESResultManager* manager = PESResultManager::Instance();
    std::vector<std::string> accepted;
    for (const auto& c : cases) {
        bool refused = false;
        const std::string message = CheckResultName(c.name, refused);
        EXPECT_EQ(refused, c.refused) << c.name;
        if (refused) {
            EXPECT_FALSE(message.empty()) << c.name;
            continue;
        }
        PESTaskResult* stored = StoredResult(c.name);
        ASSERT_NE(stored, nullptr) << c.name;
        // Its folder is one entry of the stored results' folder.
        const fs::path folder = fs::path(stored->GetResultPath()).parent_path();
        EXPECT_EQ(folder.parent_path().lexically_normal(),
                  (fs::path(QVFileSystem::GetCurrentBaselineFolder()) / "ProcedureResult").lexically_normal())
            << stored->GetResultPath();
        accepted.push_back(c.name);
    }
    bool tooLong = false;
    EXPECT_EQ(CheckResultName(accented33, tooLong), "The input is too long.");
    // Read again from the folders, as the next start of the program reads them.
    ASSERT_TRUE(manager->LoadTaskResult());
    for (const std::string& name : accepted)
        EXPECT_NE(manager->GetTaskResult(name.c_str()), nullptr) << name;
    bool refused = false;
    EXPECT_EQ(CheckResultName("weekly run", refused), "The name already exists.");
    // The engine's manager outlives the test: the names are free again after it.
    for (const std::string& name : accepted)
        manager->DeleteTaskResult(name.c_str());
}

// An archive's result carries the mark that keeps its outputs out of the
// baseline until the engineer agrees; a saved run does not.
TEST_F(ResultManagerTest, AnImportedResultIsMarkedAndASavedRunIsNot) {
    ResultManagerModel model([](PESTaskResult*) { return true; }, [](PESTaskResult*) {});
    PESTaskResult* saved = StoredResult("own run");
    ASSERT_NE(saved, nullptr);
    EXPECT_FALSE(IsImportedResult(saved->GetResultPath()));
    model.AddRow(saved);
    const fs::path archive = fs::path(HomeFolder()) / "own run.pes";
    ASSERT_EQ(model.Export(0, archive.string()), "");
    ASSERT_TRUE(model.Delete(0));
    ASSERT_EQ(model.Import(archive.string()), "");
    PESTaskResult* imported = PESResultManager::Instance()->GetTaskResult("own run");
    ASSERT_NE(imported, nullptr);
    EXPECT_TRUE(IsImportedResult(imported->GetResultPath()));
    EXPECT_TRUE(PESResultManager::Instance()->DeleteTaskResult("own run"));
}

// An import whose mark cannot be written does not stay: unmarked, its outputs
// would later be submitted as this workspace's own without a question.
TEST_F(ResultManagerTest, AnImportThatCannotBeMarkedIsRemovedAndSaysWhy) {
    PESTaskResult* saved = StoredResult("kept apart");
    ASSERT_NE(saved, nullptr);
    ResultManagerModel exporter([](PESTaskResult*) { return true; }, [](PESTaskResult*) {});
    exporter.AddRow(saved);
    const fs::path archive = fs::path(HomeFolder()) / "kept apart.pes";
    ASSERT_EQ(exporter.Export(0, archive.string()), "");
    ASSERT_TRUE(exporter.Delete(0));

    std::string markedFolder;
    ResultManagerModel model([](PESTaskResult*) { return true; }, [](PESTaskResult*) {},
                             [&](const std::string& folder, const std::string&) {
                                 markedFolder = folder;
                                 return false;
                             });
    const std::string error = model.Import(archive.string());
    ASSERT_FALSE(markedFolder.empty());
    EXPECT_EQ(error, std::string(kImportNotMarked) + markedFolder + ".");
    EXPECT_TRUE(model.Rows().empty());
    EXPECT_EQ(PESResultManager::Instance()->GetTaskResult("kept apart"), nullptr);
    EXPECT_FALSE(fs::exists(markedFolder)) << "the unmarked result's folder goes too";

    // The same archive imports once the mark can be written.
    ResultManagerModel again([](PESTaskResult*) { return true; }, [](PESTaskResult*) {});
    ASSERT_EQ(again.Import(archive.string()), "");
    PESTaskResult* imported = PESResultManager::Instance()->GetTaskResult("kept apart");
    ASSERT_NE(imported, nullptr);
    EXPECT_TRUE(IsImportedResult(imported->GetResultPath()));
    EXPECT_TRUE(PESResultManager::Instance()->DeleteTaskResult("kept apart"));
}
