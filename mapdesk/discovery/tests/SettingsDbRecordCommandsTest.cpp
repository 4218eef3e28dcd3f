// The settings-database grid's record commands on the table model: adding
// records (ids counted on from the last row, the default names of logins and
// enable passwords), removing bottom up with the row-data and failure
// messages, copying the focus record into others, filling a numeric field;
// and the grid search of the find and replace dialogs. Also the read-write
// communities reaching the store through their access table.
#include "AccessSettingsFixture.h"

#include "discovery/RtdbRecordCommands.h"
#include "discovery/SettingsDbAccessTables.h"
#include "discovery/SettingsDbIds.h"

#include "widgetry/GridSearch.h"

#include <cstring>

using namespace discovery;

namespace {

// A small table of its own: the record id, a name, a count and a ratio.
std::unique_ptr<SettingsDbTable> Counters(std::initializer_list<std::pair<int, int>> idsAndCounts) {
    std::vector<SettingsDbField> fields{{"ID", kFieldInt32, 4, false, false, false},
                                        {"Name", kFieldText, 32},
                                        {"Count", kFieldInt32, 4},
                                        {"Ratio", 12, 8}};
    auto t = std::make_unique<SettingsDbTable>(900, "Counters", fields);
    std::vector<SettingsDbRow> rows;
    for (auto [id, count] : idsAndCounts)
        rows.push_back({id, {std::to_string(id), "n" + std::to_string(id), std::to_string(count), "0.5"}});
    t->Reset(rows);
    return t;
}

std::vector<std::string> Column(const SettingsDbTable& t, int field) {
    std::vector<std::string> out;
    for (int row = 0; row < t.RowCount(); ++row)
        out.push_back(t.Row(row).values[field]);
    return out;
}

TEST(SettingsDbRecordCommands, AddCountsIdsOnAndNamesLoginsAndEnablePasswords) {
    struct Case {
        int tableId;
        std::vector<int> ids; // the rows before adding
        bool idHere;
        int count;
        std::vector<std::string> newIds, newNames;
    };
    const Case cases[] = {
        {kTableTelnetInfo, {40, 41}, true, 1, {"42"}, {"UID42"}},
        {kTableTelnetInfo, {}, true, 2, {"1", "2"}, {"UID1", "UID2"}}, // the header row holds no id
        {kTableEnablePassword, {7}, false, 1, {"8"}, {"EnablePasswd8"}},
        {kTableJumpbox, {3}, true, 1, {"4"}, {""}}, // other tables keep the default name
    };
    for (const Case& c : cases) {
        auto t = MakeAccessTable(c.tableId);
        std::vector<SettingsDbRow> rows;
        for (int id : c.ids) {
            SettingsDbRow r{id, t->InitRecordDefault()};
            r.values[0] = std::to_string(id);
            r.values[1] = "old" + std::to_string(id);
            rows.push_back(r);
        }
        t->Reset(rows);
        AddRecordsPlan plan;
        plan.count = c.count;
        plan.idHere = c.idHere;
        plan.lastId = c.ids.empty() ? 0 : c.ids.back();
        std::string message;
        const std::vector<int> added = AddRecordsTo(*t, plan, message);
        SCOPED_TRACE(t->CName() + " after " + std::to_string(plan.lastId));
        EXPECT_EQ(message, "");
        ASSERT_EQ(added.size(), c.newIds.size());
        for (size_t i = 0; i < added.size(); ++i) {
            EXPECT_EQ(t->Row(added[i]).values[0], c.newIds[i]);
            EXPECT_EQ(t->Row(added[i]).recordId, std::stoi(c.newIds[i]));
            EXPECT_EQ(t->Row(added[i]).values[1], c.newNames[i]);
            EXPECT_TRUE(t->Row(added[i]).changed) << "a new record is written by the next save";
        }
    }
}

TEST(SettingsDbRecordCommands, AddStopsAtAnIdThatIsTakenAndSaysSo) {
    auto t = Counters({{1, 0}, {3, 0}});
    AddRecordsPlan plan{3, true, 1};
    std::string message;
    const std::vector<int> added = AddRecordsTo(*t, plan, message);
    EXPECT_EQ(added.size(), 1u) << "id 2 is free, id 3 is taken";
    EXPECT_EQ(message, kRtAddFailed);
    EXPECT_EQ(Column(*t, 0), (std::vector<std::string>{"1", "3", "2"}));
}

TEST(SettingsDbRecordCommands, RemoveWalksBottomUpAndStopsAtTheFirstBadRow) {
    struct Case {
        std::vector<int> ids; // bottom row first
        int removed;
        const char* message;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {{3, 2}, 2, "", {"1"}},
        {{3, 0, 2}, 1, kRtRemoveRowError, {"1", "2"}}, // a row whose id cell holds no number
        {{3, 9, 2}, 1, kRtRemoveFailed, {"1", "2"}},   // a record no longer there
    };
    for (const Case& c : cases) {
        auto t = Counters({{1, 0}, {2, 0}, {3, 0}});
        std::string message;
        EXPECT_EQ(RemoveRecordsFrom(*t, c.ids, message), c.removed);
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(Column(*t, 0), c.left);
        EXPECT_EQ(t->RemovedIds().size(), static_cast<size_t>(c.removed)) << "the save removes them";
    }
}

TEST(SettingsDbRecordCommands, CopyWritesTheFocusRecordIntoTheOthersOrNothing) {
    auto t = Counters({{1, 10}, {2, 20}, {3, 30}});
    std::string message;
    ASSERT_TRUE(CopyRecordFields(*t, 2, {1, 3}, {0, 2, 3}, message)) << message;
    EXPECT_EQ(Column(*t, 2), (std::vector<std::string>{"20", "20", "20"}));
    EXPECT_EQ(Column(*t, 0), (std::vector<std::string>{"1", "2", "3"})) << "the record ids stay";
    EXPECT_EQ(Column(*t, 1), (std::vector<std::string>{"n1", "n2", "n3"})) << "a field not selected stays";
    EXPECT_TRUE(t->Row(0).changed && t->Row(2).changed);
    EXPECT_FALSE(t->Row(1).changed);

    for (std::vector<int> others : {std::vector<int>{1, 0}, std::vector<int>{1, 7}}) {
        auto u = Counters({{1, 10}, {2, 20}});
        EXPECT_FALSE(CopyRecordFields(*u, 2, others, {2}, message));
        EXPECT_EQ(message, kRtCopyFailed);
        EXPECT_EQ(Column(*u, 2), (std::vector<std::string>{"10", "20"})) << "nothing is written";
    }
}

TEST(SettingsDbRecordCommands, FillContinuesTheStepOfTheFirstTwoRows) {
    auto t = Counters({{1, 10}, {2, 15}, {3, 0}, {4, 0}, {5, 0}});
    std::vector<std::string> shown;
    std::string message;
    EXPECT_EQ(FillRecordsIncrementally(*t, 2, 10, 5, 2, {3, 4, 5}, true, shown, message), 3);
    EXPECT_EQ(message, "");
    EXPECT_EQ(Column(*t, 2), (std::vector<std::string>{"10", "15", "20", "25", "30"}));
    EXPECT_EQ(shown, (std::vector<std::string>{"20", "25", "30"}));

    // A real column shows "%f"; a double field takes the value whole.
    EXPECT_EQ(FillRecordsIncrementally(*t, 3, 0.5, 0.25, 2, {3}, false, shown, message), 1);
    EXPECT_EQ(shown, (std::vector<std::string>{"1.000000"}));
    const std::vector<unsigned char> bytes = t->GetFieldDataAt(2, 3);
    double stored = 0;
    ASSERT_EQ(bytes.size(), sizeof stored);
    std::memcpy(&stored, bytes.data(), sizeof stored);
    EXPECT_EQ(stored, 1.0);

    // A row without its record stops the fill; what was written stays.
    EXPECT_EQ(FillRecordsIncrementally(*t, 2, 0, 1, 2, {3, 8, 5}, true, shown, message), 1);
    EXPECT_EQ(message, kRtFillFailed);
    EXPECT_EQ(Column(*t, 2), (std::vector<std::string>{"10", "15", "2", "25", "30"}));
    // Texts are not filled.
    EXPECT_EQ(FillRecordsIncrementally(*t, 1, 0, 1, 2, {3}, true, shown, message), 0);
    EXPECT_EQ(Column(*t, 1)[2], "n3");
}

// A grid of texts for the search.
class FakeGrid : public widgetry::IGridCells {
public:
    std::vector<std::vector<std::string>> cells;
    std::vector<bool> shown, writable;
    widgetry::GridCell focus;
    int GridRowCount() const override { return static_cast<int>(cells.size()); }
    int GridColumnCount() const override { return cells.empty() ? 0 : static_cast<int>(cells[0].size()); }
    std::string GridCellText(int r, int c) const override { return cells[r][c]; }
    bool GridColumnShown(int c) const override { return shown[c]; }
    bool GridCellReplaceable(int, int c) const override { return writable[c]; }
    bool GridSetCellText(int r, int c, const std::string& t) override {
        if (t.find('!') != std::string::npos)
            return false; // the grid refuses it
        cells[r][c] = t;
        return true;
    }
    widgetry::GridCell GridFocusCell() const override { return focus; }
    void GridSetFocusCell(widgetry::GridCell c) override { focus = c; }
};

TEST(GridSearch, FindsFromAfterTheStartWrapsAndKeepsToTheColumn) {
    FakeGrid g;
    g.cells = {{"0", "core-a", "Edge"}, {"1", "x", "core-b"}, {"2", "CORE-c", "secret-core"}};
    g.shown = {true, true, false};
    struct Case {
        widgetry::GridSearch search;
        widgetry::GridCell from, hit;
    };
    const Case cases[] = {
        {{"core"}, {0, 1}, {2, 1}}, // the hidden column is left out; case ignored
        {{"core"}, {2, 1}, {0, 1}}, // round from the top
        {{"core"}, {-1, -1}, {0, 1}}, {{"core-a"}, {0, 1}, {0, 1}}, // the start cell itself comes last
        {{"x", true, 2}, {0, 0}, {}},                               // only column 2
        {{"nothing"}, {0, 0}, {}},    {{""}, {0, 0}, {}},
    };
    for (const Case& c : cases) {
        const widgetry::GridCell hit = widgetry::FindNextCell(g, c.search, c.from);
        EXPECT_EQ(hit, c.hit) << c.search.text << " from " << c.from.row << "," << c.from.col;
    }
}

TEST(GridSearch, ReplaceAllWritesOnlyCellsTheGridLetsItWrite) {
    FakeGrid g;
    g.cells = {{"1", "Core-a", "****"}, {"2", "core-b", "core"}};
    g.shown = {true, true, true};
    g.writable = {false, true, false}; // the id and a masked secret are never written
    EXPECT_EQ(widgetry::ReplaceAllCells(g, {"core"}, "edge"), 2);
    EXPECT_EQ(g.cells[0][1], "edge-a");
    EXPECT_EQ(g.cells[1][2], "core");
    // A text the grid refuses leaves the cell as it was and is not counted.
    EXPECT_EQ(widgetry::ReplaceAllCells(g, {"edge"}, "bad!"), 0);
    EXPECT_EQ(g.cells[1][1], "edge-b");
}

class SnmpRwTableTest : public testing::Test {
protected:
    void SetUp() override { ws.Open(); }
    void TearDown() override { ws.Close(); }
    KOMPlus& store() { return discoverytest::WorkspaceStore::Store(); }
    discoverytest::WorkspaceStore ws;
};

TEST_F(SnmpRwTableTest, TheReadWriteTableReadsAndWritesTheStore) {
    KOMP_SnmpRwInfo stored{0, "core-rw", "private-1"};
    ASSERT_TRUE(store().AddSnmpRwInfo(stored));
    EXPECT_TRUE(IsAccessTableAvailable(kTableSnmpRw));
    auto t = MakeAccessTable(kTableSnmpRw);
    std::string error;
    ASSERT_TRUE(LoadAccessTable(store(), *t, error)) << error;
    ASSERT_EQ(t->RowCount(), 1);
    EXPECT_EQ(t->CellText(0, 2), "*********") << "the community is masked";
    ASSERT_TRUE(t->SetCell(0, 2, "private-2", error)) << error;
    const int row = t->AddRecord();
    ASSERT_TRUE(t->SetCell(row, 1, "edge-rw", error)) << error;
    ASSERT_TRUE(t->SetCell(row, 2, "private-3", error)) << error;
    ASSERT_TRUE(SaveAccessTables(store(), {t.get()}, error)) << error;
    std::vector<KOMP_SnmpRwInfo> rws;
    ASSERT_TRUE(store().GetSnmpRwInfos(rws));
    ASSERT_EQ(rws.size(), 2u);
    EXPECT_EQ(rws[0], (KOMP_SnmpRwInfo{stored.id, "core-rw", "private-2"}));
    EXPECT_EQ(rws[1].alias, "edge-rw");
    EXPECT_EQ(rws[1].rwCommunity, "private-3");
}

} // namespace
