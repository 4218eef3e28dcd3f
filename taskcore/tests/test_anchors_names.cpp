// Anchors, the anchor table and the naming rules of procedures and catalogs.
#include "taskcore/QVPESAnchor.h"
#include "taskcore/QVPESName.h"

#include "corelib/QVLastError.h"

#include <gtest/gtest.h>

TEST(Anchor, PathsFollowKeyNameAndSeparators) {
    // The root is passed with a trailing slash, yet GetFullPath(false) returns it without one: the
    // bool argument decides the ending, not the spelling of the input.
    QVPESAnchor local(2, "/r/UserData/Python/", "local", "Local", false);
    EXPECT_EQ(local.GetFullPath(false), "/r/UserData/Python");
    EXPECT_EQ(local.GetFullPath(true), "/r/UserData/Python/");
    EXPECT_EQ(local.GetProcedureFullPath(false), "/r/UserData/Python/quorvane/local/procedure");
    EXPECT_EQ(local.GetLibFullPath(true), "/r/UserData/Python/quorvane/local/lib/");
    QVPESAnchor builtIn(1, "/s/Python", "builtin", "BuiltIn", true);
    // The character joins the parts, and the two flags add it in front and at the end. With '.',
    // false, false the result can serve as a Python module path; with '/', true, true it becomes a
    // folder path.
    EXPECT_EQ(builtIn.GetProcedureInnerPath('.', false, false), "quorvane.builtin.procedure");
    EXPECT_EQ(builtIn.GetLibInnerPath('/', true, true), "/quorvane/builtin/lib/");

    QVPESAnchor empty;
    EXPECT_FALSE(empty.SetPath(""));
    EXPECT_EQ(QVLastError::Instance()->GetLastErrorText(), "The path cannot empty");
}

TEST(AnchorManager, RegistrationRules) {
    QVPESAnchorManager manager;
    // The returned pointer identifies the stored entry, so the later calls are checked by
    // comparing pointers.
    QVPESAnchor* local = manager.SetAnchor(QVPESAnchor(2, "/R/Local", "local", "Local", false));
    ASSERT_NE(local, nullptr);

    // Same root folder in another case: the stored anchor comes back, nothing is added.
    EXPECT_EQ(manager.SetAnchor(QVPESAnchor(3, "/r/local", "workspace", "Workspace", false)), local);
    EXPECT_EQ(manager.GetAllAnchors().size(), 1u);

    // The workspace anchor follows the workspace: same id, new folder, same object.
    QVPESAnchor* ws = manager.SetAnchor(QVPESAnchor(3, "/w/one", "workspace", "Workspace", false));
    ASSERT_NE(ws, nullptr);
    // Id 3 is already stored, so this call moves the existing entry from /w/one to /w/two and
    // returns the same pointer.
    EXPECT_EQ(manager.SetAnchor(QVPESAnchor(3, "/w/two", "workspace", "Workspace", false)), ws);
    EXPECT_EQ(ws->GetFullPath(false), "/w/two");

    // Id 0 asks the manager for an id. The first one handed out here is 101, although 2 and 3 are
    // the only ids in use.
    QVPESAnchor* automatic = manager.SetAnchor(QVPESAnchor(0, "/a", "a", "A", false));
    ASSERT_NE(automatic, nullptr);
    EXPECT_EQ(automatic->GetId(), 101);

    const auto all = manager.GetAllAnchors();
    // Ids 2, 3 and 101 remain: neither the duplicate folder nor the moved workspace added an
    // entry.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->GetId(), 2);
    EXPECT_EQ(all[1]->GetId(), 3);

    std::string rest;
    // The root matches without regard to case, /r/LOCAL against /R/Local. The rest starts after
    // the separator and keeps the spelling of the input.
    EXPECT_EQ(manager.GetAnchorFromPath("/r/LOCAL/quorvane/local/procedure/a/x.py", rest), local);
    EXPECT_EQ(rest, "quorvane/local/procedure/a/x.py");
    EXPECT_EQ(manager.GetAnchorFromPath("/elsewhere/x.py", rest), nullptr);
}

TEST(AnchorManager, RestrictedModeKeepsOneEditableAnchor) {
    QVPESAnchorManager manager;
    // Set before any registration: afterwards id 1 is turned away with null, while id 2 is stored
    // with its built-in flag dropped.
    manager.SetOnlyAnchorId(2);
    EXPECT_EQ(manager.SetAnchor(QVPESAnchor(1, "/s", "builtin", "BuiltIn", true)), nullptr);
    QVPESAnchor* only = manager.SetAnchor(QVPESAnchor(2, "/s2", "local", "Local", true));
    ASSERT_NE(only, nullptr);
    EXPECT_FALSE(only->IsBuiltIn());
    EXPECT_EQ(manager.GetAllAnchors().size(), 1u);
}

TEST(Names, NamingRuleAndItsMessages) {
    struct Case {
        std::string name;
        bool ok;
        const char* message;
    };
    const Case cases[] = {
        {"", false, "The name cannot empty"},
        {std::string(64, 'a'), true, ""},
        {std::string(65, 'a'), false, "The name can not be longer than 64."},
        {"Route-Map", false, "The name can only contain letter, digital or underscore."},
        {"my proc", false, "The name can only contain letter, digital or underscore."},
        {"_x9", true, ""},
    };
    for (const Case& c : cases) {
        // The last error is shared by the whole process, so it is cleared to keep one case's
        // message from satisfying the next.
        QVLastError::Instance()->Clear();
        // Starting from a valid name shows that a refused SetName leaves the old value in place.
        QVPESName name("keep");
        EXPECT_EQ(name.SetName(c.name), c.ok) << c.name;
        if (!c.ok) {
            EXPECT_EQ(QVLastError::Instance()->GetLastErrorText(), c.message) << c.name;
            EXPECT_EQ(name.GetName(), "keep");
        }
    }
    QVPESName name;
    std::string ext;
    EXPECT_TRUE(name.SetName("Check_Vlan.py", ext));
    EXPECT_EQ(name.GetName(), "Check_Vlan");
    EXPECT_EQ(ext, ".py");
    // A name with two dots is refused rather than cut at one of them.
    EXPECT_FALSE(name.SetName("a.b.py", ext));
    EXPECT_TRUE(QVPESName("Check") == QVPESName("CHECK"));
}

TEST(Names, CatalogNames) {
    QVPESCatalogName ospf("\\Routing\\OSPF");
    EXPECT_EQ(ospf.GetLayers(), (std::vector<std::string>{"Routing", "OSPF"}));
    EXPECT_EQ(ospf.GetLastName(), "OSPF");
    EXPECT_EQ(ospf.GetRemoveHeadName('.'), "Routing.OSPF");
    EXPECT_TRUE(ospf == QVPESCatalogName("\\routing\\ospf"));

    // The empty text and a single backslash both normalise to the root, which has no last layer to
    // replace but can take a new one.
    for (const char* text : {"", "\\"}) {
        QVPESCatalogName root(text);
        EXPECT_TRUE(root.IsRoot());
        EXPECT_EQ(root.GetName(), "\\");
        EXPECT_EQ(root.GetLastName(), "\\");
        EXPECT_FALSE(root.SetLastName("A"));
        EXPECT_TRUE(root.AddLayer("A"));
        EXPECT_EQ(root.GetName(), "\\A");
    }

    QVPESCatalogName bad("\\Good");
    // One layer with a space refuses the whole name, and the valid first layer is not taken over
    // either.
    EXPECT_FALSE(bad.SetName("\\Good\\Bad Layer"));
    EXPECT_EQ(bad.GetName(), "\\Good");

    std::string file;
    QVPESCatalogName withFile;
    EXPECT_TRUE(withFile.SetName("\\Routing\\x.py", file));
    EXPECT_EQ(file, "x.py");
    EXPECT_EQ(withFile.GetName(), "\\Routing");

    // Only the last layer changes. The path checks below use this new value, \Routing\BGP.
    EXPECT_TRUE(ospf.SetLastName("BGP"));
    EXPECT_EQ(ospf.GetName(), "\\Routing\\BGP");

    QVPESAnchor local(2, "/r", "local", "Local", false);
    // The root catalog ends in a slash even with false, unlike the deeper catalog on the next
    // line.
    EXPECT_EQ(QVPESCatalogName().GetFullPath(&local, false), "/r/quorvane/local/procedure/");
    EXPECT_EQ(ospf.GetFullPath(&local, false), "/r/quorvane/local/procedure/Routing/BGP");
    // One path per level, from the procedure root downwards: two layers give three paths.
    EXPECT_EQ(
        ospf.GetFullPaths(&local, true),
        (std::vector<std::string>{"/r/quorvane/local/procedure/", "/r/quorvane/local/procedure/Routing/",
                                  "/r/quorvane/local/procedure/Routing/BGP/"}));
    EXPECT_EQ(ospf.GetFullPath(nullptr, true), "");
}
