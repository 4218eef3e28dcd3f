// Writing the network definition table: local rows go straight to the
// settings; shared rows go to the server first, and what the server refuses
// is stored nowhere.
#include "AccessSettingsFixture.h"

#include "discovery/NetDefStore.h"

#include <gtest/gtest.h>

using namespace discovery::netdef;

namespace {

// Tests NDTableStore against a real workspace store and a fake server that counts calls and can be
// told to refuse. The fixture opens the workspace, hands the fake to the store and keeps a plain
// pointer to it, so a test can switch refusal on and read the counters afterwards. Each test then
// compares what SaveNDRow or RemoveNDRows reports with the rows read back through KOMPlus. The
// shared and offline flags of QVEnvironment decide whether the server is asked at all.
struct FakeServer : NDServerWriter {
    int adds = 0, modifies = 0, removes = 0;
    bool refuse = false;
    std::vector<int> removedIds;
    // Counts the call before deciding, so refused adds are included. The ids follow the counter:
    // the first add gives 501.
    bool Add(const NDTableRow&, int& serverId, std::string& error) override {
        ++adds;
        if (refuse)
            return error = "server refused", false;
        serverId = 500 + adds;
        return true;
    }
    bool Modify(const NDTableRow&, std::string& error) override {
        ++modifies;
        return refuse ? (error = "server refused", false) : true;
    }
    // The ids are noted even when the call is refused, so a test can see what the store tried to
    // take back.
    bool Remove(const std::vector<NDTableRow>& rows, std::string& error) override {
        ++removes;
        for (const NDTableRow& r : rows)
            removedIds.push_back(r.serverId);
        return refuse ? (error = "server refused", false) : true;
    }
};

class NetDefStoreTest : public testing::Test {
protected:
    void SetUp() override {
        ws.Open();
        auto fake = std::make_unique<FakeServer>();
        server = fake.get();
        store = std::make_unique<NDTableStore>(std::move(fake));
    }
    // QVEnvironment is a single shared instance, so a shared flag left on would carry over into
    // the next test.
    void TearDown() override {
        QVEnvironment::Instance()->SetShareWorkspace(false);
        ws.Close();
    }
    // SaveNDRow fills in the ids of the row it is given, so the returned copy can be used for
    // later changes and removals.
    NDTableRow Add(const std::string& host) {
        NDTableRow r;
        r.hostnameExpression = host;
        r.deviceType = 1001;
        std::string error;
        EXPECT_TRUE(store->SaveNDRow(r, true, error)) << error;
        return r;
    }
    static std::vector<NDTableRow> Stored() {
        std::vector<NDTableRow> rows;
        KOMPlus::Instance()->GetNDTableRows(rows);
        return rows;
    }
    discoverytest::WorkspaceStore ws;
    // Owned by store. It dangles as soon as a test gives store another writer, and must not be
    // used after that.
    FakeServer* server = nullptr;
    std::unique_ptr<NDTableStore> store;
};

} // namespace

TEST_F(NetDefStoreTest, ALocalWorkspaceStoresRowsWithoutTheServer) {
    NDTableRow a = Add("core-1");
    NDTableRow b = Add("core-2");
    EXPECT_NE(a.id, b.id);
    a.ipRanges = "10.0.0.0/8";
    std::string error;
    ASSERT_TRUE(store->SaveNDRow(a, false, error)) << error;
    // The changed row keeps its place ahead of b; a change made by removing and adding again would
    // put it last.
    EXPECT_EQ(Stored(), (std::vector<NDTableRow>{a, b}));
    EXPECT_TRUE(store->RemoveNDRows({b}).ok());
    EXPECT_EQ(Stored(), std::vector<NDTableRow>{a});
    EXPECT_EQ(server->adds + server->modifies + server->removes, 0);
}

TEST_F(NetDefStoreTest, ASharedWorkspaceWritesTheServerFirst) {
    QVEnvironment::Instance()->SetShareWorkspace(true);
    NDTableRow a = Add("core-1");
    EXPECT_EQ(a.serverId, 501);
    EXPECT_EQ(Stored(), std::vector<NDTableRow>{a});

    server->refuse = true;
    NDTableRow b;
    b.hostnameExpression = "core-2";
    b.deviceType = 1001;
    std::string error;
    EXPECT_FALSE(store->SaveNDRow(b, true, error));
    EXPECT_EQ(error, "server refused");
    // The edit is made on a copy, so a still describes the stored row in the comparison below.
    NDTableRow changed = a;
    changed.hostnameExpression = "edge-1";
    EXPECT_FALSE(store->SaveNDRow(changed, false, error));
    const NDTableStore::RemoveResult removed = store->RemoveNDRows({a});
    EXPECT_TRUE(removed.serverRefused);
    EXPECT_EQ(Stored(), std::vector<NDTableRow>{a}) << "what the server refuses is not changed locally";

    // The fake would accept again from here, so the refusals that follow can only come from the
    // offline state.
    server->refuse = false;
    QVEnvironment::Instance()->SetOffline(true);
    EXPECT_FALSE(store->SaveNDRow(b, true, error));
    EXPECT_NE(error.find("offline mode"), std::string::npos);
    EXPECT_TRUE(store->RemoveNDRows({a}).serverRefused);
    // One accepted add and one refused add make 2, and the refused removal makes 1: the offline
    // attempts did not reach the server.
    EXPECT_EQ(server->adds, 2);
    EXPECT_EQ(server->removes, 1);
    EXPECT_EQ(Stored(), std::vector<NDTableRow>{a});
}

// A row the server took but the workspace refused is taken off the server
// again, and the refusal is reported; when the server will not take it back
// either, that is reported too.
TEST_F(NetDefStoreTest, ASharedAddTheWorkspaceRefusesIsTakenOffTheServer) {
    QVEnvironment::Instance()->SetShareWorkspace(true);
    NDTableRow tooLong;
    // One character over the limit, 65 in all. The fake server does not check lengths, so it takes
    // the row and only the workspace refuses it.
    tooLong.hostnameExpression = std::string(NDTableRow::kHostnameMax + 1, 'h');
    tooLong.deviceType = 1001;
    std::string error;
    EXPECT_FALSE(store->SaveNDRow(tooLong, true, error));
    EXPECT_NE(error.find("longer than 64"), std::string::npos) << error;
    EXPECT_EQ(server->adds, 1);
    EXPECT_EQ(server->removedIds, std::vector<int>{501}) << "the id the server gave";
    EXPECT_TRUE(Stored().empty());

    // Add is inherited and still succeeds, so the store gets as far as taking the row back, and
    // only that step fails.
    struct RefusesRemove : FakeServer {
        bool Remove(const std::vector<NDTableRow>& rows, std::string& error) override {
            FakeServer::Remove(rows, error);
            return error = "server is down", false;
        }
    };
    store = std::make_unique<NDTableStore>(std::make_unique<RefusesRemove>());
    EXPECT_FALSE(store->SaveNDRow(tooLong, true, error));
    // Both messages must be in the one error text; the failed clean-up may not replace the
    // original reason.
    EXPECT_NE(error.find("longer than 64"), std::string::npos) << error;
    EXPECT_NE(error.find("server is down"), std::string::npos) << error;
}

// Every row that cannot be removed is reported, not only the last one.
TEST_F(NetDefStoreTest, EveryFailedRemovalIsReported) {
    NDTableRow a = Add("core-1"), b = Add("core-2"), c = Add("core-3");
    ASSERT_TRUE(store->RemoveNDRows({a, c}).ok());
    // a and c are already gone, so they fail and give the 2 errors. b stands between them, which
    // shows that the loop goes on after a failure.
    const NDTableStore::RemoveResult result = store->RemoveNDRows({a, b, c});
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.errors.size(), 2u);
    EXPECT_TRUE(Stored().empty()) << "the row that could be removed is gone";
}
