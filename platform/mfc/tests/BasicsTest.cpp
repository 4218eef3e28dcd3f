// CString, the collections, run-time classes, drawing into a memory DC, and
// the application's profile and recent-file list.
#include "mfc/Afx.h"
#include "testsupport/GuiTest.h"

namespace {

// Each test drives one group of framework classes directly and compares the results with fixed
// values: strings, collections, run-time class lookup, drawing into a bitmap, and settings kept
// between two application objects. Apart from the profile test they need no fixture. The order of
// steps matters inside a test, as later expectations build on earlier edits, and the profile test
// must finish with its first application before it makes the second.
TEST(CStringTest, EditingAndSearchingFollowTheFrameworkRules) {
    CString s;
    s.Format("%s-%03d", "core", 7);
    EXPECT_EQ(s, "core-007");
    EXPECT_EQ(s.Find('-'), 4);
    EXPECT_EQ(s.Find("007"), 5);
    EXPECT_EQ(s.Find('x'), -1);
    EXPECT_EQ(s.Find('c', 99), -1);
    EXPECT_EQ(s.Left(4), "core");
    EXPECT_EQ(s.Right(3), "007");
    EXPECT_EQ(s.Mid(5), "007");
    EXPECT_EQ(s.Mid(2, 2), "re");
    // Positions and counts outside the eight characters are clamped: past the end or negative
    // gives an empty string, too large a count gives the whole.
    EXPECT_EQ(s.Mid(50), "");
    EXPECT_EQ(s.Left(-1), "");
    EXPECT_EQ(s.Right(99), "core-007");

    CString t("  a,b,,c \t");
    t.Trim();
    EXPECT_EQ(t, "a,b,,c");
    EXPECT_EQ(t.Replace(",", ";"), 3);
    EXPECT_EQ(t, "a;b;;c");
    int pos = 0;
    std::vector<std::string> tokens;
    // The loop tests pos, not the token, because Tokenize makes pos negative once no token is
    // left. The empty stretch in "b;;c" yields no token.
    for (CString tok = t.Tokenize(";", pos); pos >= 0; tok = t.Tokenize(";", pos))
        tokens.push_back(tok.str());
    EXPECT_EQ(tokens, (std::vector<std::string>{"a", "b", "c"}));

    CString u("Straße é");
    u.MakeUpper();
    // One letter becomes two here, so the upper-case text can be longer than the original.
    EXPECT_EQ(u, "STRASSE É");
    EXPECT_EQ(CString("Canvas.ini").CompareNoCase("canvas.INI"), 0);
    EXPECT_LT(CString("abc").Compare("abd"), 0);
    EXPECT_EQ(CString("x") + "y" + CString('z', 2), "xyzz");
    CString r("aaa");
    EXPECT_EQ(r.Replace("a", "aa"), 3) << "replacement text is not searched again";
    EXPECT_EQ(r, "aaaaaa");
}

TEST(CollectionsTest, ListAndMapPositionsWalkEveryElement) {
    CStringList list;
    list.AddTail("b");
    list.AddHead("a");
    POSITION c = list.AddTail("c");
    list.InsertBefore(c, "bb");
    // The list is a, b, bb, c at this point; removing "b" leaves the three expected below.
    list.RemoveAt(list.Find("b"));
    std::vector<std::string> seen;
    // GetNext returns the element at p and moves p on, to null after the last one.
    for (POSITION p = list.GetHeadPosition(); p != nullptr;)
        seen.push_back(list.GetNext(p).str());
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "bb", "c"}));

    CMap<int, int, CString, LPCTSTR> map;
    map[3] = "three";
    map.SetAt(1, "one");
    map.SetAt(2, "two");
    EXPECT_TRUE(map.RemoveKey(2));
    CString v;
    EXPECT_FALSE(map.Lookup(2, v));
    std::vector<int> keys;
    for (POSITION p = map.GetStartPosition(); p != nullptr;) {
        int k;
        map.GetNextAssoc(p, k, v);
        keys.push_back(k);
    }
    // Key 3 went in first, yet the walk gives the keys in ascending order.
    EXPECT_EQ(keys, (std::vector<int>{1, 3}));

    CStringArray arr;
    arr.Add("x");
    arr.InsertAt(0, "w");
    arr.RemoveAt(5); // out of range is ignored
    EXPECT_EQ(arr.GetSize(), 2);
    EXPECT_EQ(arr[0], "w");
}

class Shape : public CObject {
    DECLARE_DYNCREATE(Shape)
};
IMPLEMENT_DYNCREATE(Shape, CObject)
class Box : public Shape {
    DECLARE_DYNCREATE(Box)
};
IMPLEMENT_DYNCREATE(Box, Shape)

TEST(RuntimeClassTest, KindOfFollowsTheBaseChainAndClassesAreCreatedByName) {
    std::unique_ptr<CObject> made(RUNTIME_CLASS(Box)->CreateObject());
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(Shape)));
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(std::unique_ptr<CObject>(new Shape)->IsKindOf(RUNTIME_CLASS(Box)));
    // The lookup must return the very same class object, since classes are compared by address.
    EXPECT_EQ(CRuntimeClass::FromName("Box"), RUNTIME_CLASS(Box));
    EXPECT_EQ(DYNAMIC_DOWNCAST(Box, made.get()), made.get());
    EXPECT_STREQ(made->GetRuntimeClass()->m_lpszClassName, "Box");
}

TEST(CDCTest, MemoryDCDrawsWithTheSelectedPenAndBrush) {
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(nullptr, 40, 30);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bmp);
    // A known white ground, so that untouched pixels can be told from drawn ones.
    dc.FillSolidRect(CRect(0, 0, 40, 30), RGB(255, 255, 255));
    CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
    CBrush brush(RGB(0, 0, 255));
    // The old pen and brush are kept and selected again further down: the later line needs the
    // default pen, and pen and brush are destroyed before dc.
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&brush);
    // Covers x 10 to 29 and y 10 to 19, as the right and bottom edges are left out.
    dc.Rectangle(10, 10, 30, 20);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    dc.MoveTo(0, 25);
    dc.LineTo(39, 25);
    EXPECT_EQ(dc.GetPixel(10, 10), RGB(255, 0, 0)) << "outline";
    EXPECT_EQ(dc.GetPixel(20, 15), RGB(0, 0, 255)) << "fill";
    EXPECT_EQ(dc.GetPixel(30, 15), RGB(255, 255, 255)) << "the right edge is outside";
    EXPECT_EQ(dc.GetPixel(5, 25), RGB(0, 0, 0)) << "line in the default pen";
    EXPECT_EQ(dc.GetPixel(5, 5), RGB(255, 255, 255));
}

class AppProfileTest : public testsupport::GuiTest {};

TEST_F(AppProfileTest, RecentFilesMoveToTheTopAndSurviveARestart) {
    {
        CWinApp app("Mapdesk");
        app.SetRegistryKey("Quorvane");
        app.LoadStdProfileSettings(3);
        // With room for three the list goes a; b a; a b; c a b; d c a. Adding a.map again moves it
        // up instead of repeating it, and b.map drops out last.
        for (const char* f : {"/w/a.map", "/w/b.map", "/w/a.map", "/w/c.map", "/w/d.map"})
            app.AddToRecentFileList(f);
        app.WriteProfileInt("Settings", "Zoom", 125);
        app.ExitInstance();
    }
    CWinApp app("Mapdesk");
    // The same name and key as before, set ahead of loading because they decide where the profile
    // is looked up.
    app.SetRegistryKey("Quorvane");
    app.LoadStdProfileSettings(3);
    ASSERT_NE(app.m_pRecentFileList, nullptr);
    EXPECT_EQ((*app.m_pRecentFileList)[0], "/w/d.map");
    EXPECT_EQ((*app.m_pRecentFileList)[1], "/w/c.map");
    EXPECT_EQ((*app.m_pRecentFileList)[2], "/w/a.map");
    // The default of 100 differs from the stored 125, so it cannot pass for a value read back.
    EXPECT_EQ(app.GetProfileInt("Settings", "Zoom", 100), 125u);
    EXPECT_EQ(app.GetProfileString("Settings", "Missing", "dflt"), "dflt");
}

} // namespace
