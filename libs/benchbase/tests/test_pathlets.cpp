// The workspace's saved paths: what the store keeps across a reopening, how
// an end is set, a path made from a drawn one, and a damaged file.
#include "benchbase/PathletManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Checks PathletManager against real files, mostly by writing with one store and reading with
// another opened on the same folder. TempFolder builds its name from the process id and its own
// address, so folders alive at the same time do not collide, and removes it at the end. In each
// test it is declared before the stores, so it outlives them. Setting an end is tested on the
// entity alone, without a store.
struct TempFolder {
    fs::path path;
    TempFolder() {
        path = fs::temp_directory_path() / ("pathlets-" + std::to_string(::getpid()) + "-" +
                                            std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        fs::create_directories(path);
    }
    ~TempFolder() { fs::remove_all(path); }
};

TEST(PathletManager, KeepsWhatIsCreatedChangedAndDeletedAcrossReopening) {
    TempFolder dir;
    // The ids are copied out of the inner block because the entities belong to the store that ends
    // with it.
    QVGuid2 first, second;
    {
        PathletManager store(dir.path);
        PathletEntity* a = store.createPathlet(PathletEntity::kPointToPoint, "");
        PathletEntity* b = store.createPathlet(PathletEntity::kPointToPoint, "");
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(a->GetName(), "D-route 1");
        EXPECT_EQ(b->GetName(), "D-route 2") << "the next free name";
        first = a->GetGuid();
        second = b->GetGuid();
        // This is a copy; the store learns of the changes only through Update.
        PathletEntity changed = *a;
        SetPathletEnd(changed, true, {"10.1.255.1", "255.255.255.255"}, {"10.1.10.1", "255.255.255.0"});
        // The empty gateway has to come back as not set, which is checked after reopening.
        SetPathletEnd(changed, false, {"10.2.30.32", "255.255.255.0"}, {});
        changed.setPathDirection(2);
        // The value needs more than 32 bits. Cut to 32 it would come back as 0x1001, and the check
        // below would fail.
        changed.setMapId(QVGuid2(std::uint64_t{0x0100000000001001}));
        // The ampersand, angle brackets and quotes here and in the next line would damage the XML
        // if they were written without escaping.
        changed.setCreator("admin & <ops>");
        changed.SetTexts("Web \"traffic\"", "via the cores");
        ASSERT_TRUE(store.Update(changed));
        ASSERT_TRUE(store.DeleteImmediately(second));
        EXPECT_FALSE(store.DeleteImmediately(second)) << "gone already";
        EXPECT_EQ(store.createPathlet(1, "")->GetName(), "D-route 2") << "a deleted name is free again";
    }
    PathletManager reopened(dir.path);
    EXPECT_TRUE(reopened.LoadError().empty());
    // The two are the changed first path and the one created last, which took over the name
    // "D-route 2".
    ASSERT_EQ(reopened.GetAll().size(), 2u);
    const PathletEntity* a = reopened.Find(first);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getSource(), (PathEndpoint{"10.1.255.1", "255.255.255.255"}));
    EXPECT_EQ(a->getSourceGw(), (PathEndpoint{"10.1.10.1", "255.255.255.0"}));
    EXPECT_EQ(a->getDest(), (PathEndpoint{"10.2.30.32", "255.255.255.0"}));
    EXPECT_FALSE(a->getDestGw().IsSet());
    EXPECT_EQ(a->getPathDirection(), 2);
    EXPECT_EQ(a->getMapId().GetValue(), 0x0100000000001001u);
    EXPECT_EQ(a->getCreator(), "admin & <ops>");
    EXPECT_EQ(a->GetFirstText(), "Web \"traffic\"");
    EXPECT_EQ(a->GetSecondText(), "via the cores");
    EXPECT_EQ(reopened.Find(second), nullptr);
    // An id without a value must not match any stored path.
    EXPECT_EQ(reopened.Find(QVGuid2()), nullptr);
}

TEST(PathletManager, SettingAnEnd) {
    struct Case {
        const char* name;
        int type;
        bool source;
        PathEndpoint wantSource, wantDest;
    };
    const PathEndpoint addr{"10.1.1.1", "255.255.255.0"};
    const Case cases[] = {
        {"source of a point-to-point path", PathletEntity::kPointToPoint, true, addr, {}},
        {"destination of a point-to-point path", PathletEntity::kPointToPoint, false, {}, addr},
        {"another kind of path is left alone", 2, true, {}, {}},
    };
    // Every case starts with a fresh entity and sets at most one end, so HasEnds must stay false
    // throughout. Type 2 shows that the call changes nothing for other kinds.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PathletEntity e;
        e.setType(c.type);
        SetPathletEnd(e, c.source, addr, {});
        EXPECT_EQ(e.getSource(), c.wantSource);
        EXPECT_EQ(e.getDest(), c.wantDest);
        EXPECT_FALSE(e.HasEnds());
    }
}

TEST(PathletManager, APathFromADrawnOneHasBothEndsAsHosts) {
    TempFolder dir;
    PathletManager store(dir.path);
    PathletEntity* e = store.createFromEnds("HQ-CORE2 to HQ-PC1", "10.1.255.2", "10.1.10.21",
                                            QVGuid2(std::uint64_t{7}), "ops");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetName(), "HQ-CORE2 to HQ-PC1");
    EXPECT_EQ(e->getSource(), (PathEndpoint{"10.1.255.2", "255.255.255.255"}));
    EXPECT_EQ(e->getDest(), (PathEndpoint{"10.1.10.21", "255.255.255.255"}));
    EXPECT_TRUE(e->HasEnds());
    EXPECT_EQ(e->getPathDirection(), PathletEntity::kBothWays);
    EXPECT_EQ(e->getMapId().GetValue(), 7u);
    // A second manager reads the folder while the first is still alive, so the path must have been
    // written during the call and not when the store ends.
    EXPECT_EQ(PathletManager(dir.path).GetAll().size(), 1u) << "stored at once";
}

TEST(PathletManager, ADamagedFileIsKeptAsideAndNotOverwritten) {
    TempFolder dir;
    const fs::path file = dir.path / PathletManager::kFileName;
    // Three kinds of damage: XML with an id of 0, XML with a type that is not a number, and text
    // that is not XML.
    for (const char* text :
         {"<Paths><Path id=\"0\" name=\"x\" type=\"1\" direction=\"3\"/></Paths>",
          "<Paths><Path id=\"12\" name=\"x\" type=\"one\" direction=\"3\"/></Paths>", "not xml at all"}) {
        SCOPED_TRACE(text);
        // The folder is emptied for each text, so that a file kept aside in the previous round
        // cannot pass for this one's.
        fs::remove_all(dir.path);
        fs::create_directories(dir.path);
        // The unnamed stream closes at the end of the statement, so the text is on disk before the
        // store opens the file.
        std::ofstream(file) << text;
        PathletManager store(dir.path);
        EXPECT_FALSE(store.LoadError().empty());
        EXPECT_TRUE(store.GetAll().empty());
        // Creating a path makes the store write its file again, the moment at which the damaged
        // content would be lost had it not been moved aside.
        ASSERT_NE(store.createPathlet(1, ""), nullptr);
        std::ifstream aside(file.string() + ".unreadable");
        // The extra parentheses around the first argument keep the line from being read as a
        // function declaration.
        std::string kept((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>());
        EXPECT_EQ(kept, text) << "what the file held is kept";
    }
}

} // namespace
