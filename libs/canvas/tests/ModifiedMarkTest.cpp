// The modified mark of a page: every undo command marks its page in both
// directions, and the mark's listener hears each real change exactly once,
// saving and loading included.
#include "TestMaps.h"

#include "canvas/XCommands.h"

#include <gtest/gtest.h>

#include <functional>

using namespace canvas;
using namespace canvas::test;
namespace fs = std::filesystem;

TEST(ModifiedMark, EveryUndoCommandMarksItsPageOnDoAndOnUndo) {
    struct Case {
        const char* what;
        // Builds the command for a given page and component, so that each case runs on a new page
        // and no mark left by an earlier case can hide a missing one.
        std::function<std::unique_ptr<CXCommand>(CNetMap&, CCompBase*)> make;
    } cases[] = {
        {"move",
         [](CNetMap& map, CCompBase* c) {
             auto cmd = std::make_unique<CXCmdChangedSize>();
             cmd->Init(&map, c, c->GetRect());
             cmd->SetNewRect(c->GetRect().translated(30, 0));
             return std::unique_ptr<CXCommand>(std::move(cmd));
         }},
        {"add",
         [](CNetMap& map, CCompBase* c) {
             auto cmd = std::make_unique<CXCmdAddComp>();
             // The device is already on the page; the command records the adding, and its Do must
             // still set the mark.
             cmd->Init(&map, c);
             return std::unique_ptr<CXCommand>(std::move(cmd));
         }},
        {"delete",
         [](CNetMap& map, CCompBase* c) {
             auto cmd = std::make_unique<CXCmdDel>();
             cmd->Init(&map, c);
             return std::unique_ptr<CXCommand>(std::move(cmd));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CNetMap map;
        CCompDevice* dev = AddDevice(map, "R1", 100, 100);
        auto cmd = c.make(map, dev);
        cmd->Do();
        EXPECT_TRUE(map.IsModified());
        // Cleared between the two directions, or the mark from Do would make the check after Undo
        // pass by itself.
        map.SetModified(false);
        cmd->Undo();
        EXPECT_TRUE(map.IsModified());
    }
}

TEST(ModifiedMark, AMoveCommandDoesAndUndoesTheMove) {
    CNetMap map;
    CCompDevice* dev = AddDevice(map, "R1", 100, 100);
    const QRect old = dev->GetRect();
    CXCmdChangedSize cmd;
    cmd.Init(dev, old); // the form without a map still moves
    cmd.SetNewRect(old.translated(5, 7));
    cmd.Do();
    EXPECT_EQ(dev->GetRect(), old.translated(5, 7));
    cmd.Undo();
    EXPECT_EQ(dev->GetRect(), old);
    // The command was given no page, so it has none to mark, even though the device sits on one.
    EXPECT_FALSE(map.IsModified());
}

TEST(ModifiedMark, TheListenerHearsEachChangeOnceSaveAndLoadIncluded) {
    const fs::path dir = TempDir("mark");
    CNetMap map;
    BuildTriangle(map);
    // Save and Load below work on this path.
    map.SetFullName(dir / "p.dgraph");
    std::vector<bool> heard;
    map.SetModifiedListener([&](CNetMap& m) { heard.push_back(m.IsModified()); });

    map.SetModified(false); // no change: not reported
    map.SetModified(true);
    map.SetModified(true);
    // Two calls with true make one entry, since the second changes nothing.
    EXPECT_EQ(heard, std::vector<bool>{true});
    map.SetModified(false);
    map.SetModified(false);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));

    // Saving and loading clear the mark through the listener too.
    map.SetModified(true);
    ASSERT_TRUE(map.Save());
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true, false}));
    // Set again so that loading has a mark to clear; on an unmarked page the listener would hear
    // nothing.
    map.SetModified(true);
    ASSERT_TRUE(map.Load());
    EXPECT_FALSE(map.IsModified());
    // Three times set and three times cleared: by hand, by Save and by Load.
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true, false, true, false}));
    fs::remove_all(dir);
}
