// The element API: building, saving and reading back a nested document, and
// the main/child positions that callers walk with.
#include "corelib/CMarkup.h"

#include "coretest/TestFolders.h"

#include "TestFolder.h"

TEST(CMarkup, BuildSaveReloadNestedDocument) {
    const auto file = FreshTestFolder() / "doc.xml";
    // Holds the characters XML reserves, both kinds of quote and a two-byte UTF-8 letter, and is
    // used as text and as an attribute value, since the two are escaped differently.
    const std::string tricky = "a<b & \"c\" 'd'> \xC3\xA9";
    {
        CMarkup xml;
        ASSERT_TRUE(xml.AddElem("Procedures"));
        ASSERT_TRUE(xml.SetAttrib("version", 2));
        ASSERT_TRUE(xml.AddChildElem("Item", tricky));
        ASSERT_TRUE(xml.SetChildAttrib("pes_name", tricky));
        // Makes the first Item the main element, so the next AddElem adds a second Item beside it
        // under Procedures, and AddChildElem then fills that second one.
        ASSERT_TRUE(xml.IntoElem());
        ASSERT_TRUE(xml.AddElem("Item"));
        ASSERT_TRUE(xml.SetAttrib("AnchorId", "3"));
        ASSERT_TRUE(xml.AddChildElem("Step", "one"));
        ASSERT_TRUE(xml.AddChildElem("Step", "two"));
        ASSERT_TRUE(xml.OutOfElem());
        ASSERT_TRUE(xml.Save(file));
    }
    // A new object, so everything read below comes from the saved file.
    CMarkup xml;
    ASSERT_TRUE(xml.Load(file));
    EXPECT_TRUE(xml.IsWellFormed());
    ASSERT_TRUE(xml.FindElem("Procedures"));
    EXPECT_EQ(xml.GetAttrib("version"), "2");
    ASSERT_TRUE(xml.FindChildElem("Item"));
    EXPECT_EQ(xml.GetChildData(), tricky);
    EXPECT_EQ(xml.GetChildAttrib("pes_name"), tricky);
    // Each call searches on from the current child, so the same name now finds the second Item.
    ASSERT_TRUE(xml.FindChildElem("Item"));
    EXPECT_EQ(xml.GetChildAttrib("AnchorId"), "3");
    ASSERT_TRUE(xml.IntoElem());
    EXPECT_EQ(xml.GetTagName(), "Item");
    std::vector<std::string> steps;
    while (xml.FindChildElem("Step"))
        steps.push_back(xml.GetChildData());
    EXPECT_EQ(steps, (std::vector<std::string>{"one", "two"}));
    // The failed search must leave the position usable, as the OutOfElem below still has to reach
    // Procedures.
    EXPECT_FALSE(xml.FindElem("Item")) << "no third item";
    ASSERT_TRUE(xml.OutOfElem());
    EXPECT_EQ(xml.GetTagName(), "Procedures");
    EXPECT_FALSE(xml.OutOfElem());

    // Saved again after a load, the document still has exactly one declaration.
    ASSERT_TRUE(xml.Save(file));
    const std::string text = coretest::ReadFile(file);
    EXPECT_EQ(text.rfind("<?xml", 0), 0u);
    // Searching from offset 1 skips the declaration at the very start, so a hit would be a second
    // one.
    EXPECT_EQ(text.find("<?xml", 1), std::string::npos) << text;
}

TEST(CMarkup, PositionsFindResetRemove) {
    CMarkup xml("<r><a n='1'/><b/><a n='2'>t</a></r>");
    ASSERT_TRUE(xml.FindElem());
    EXPECT_EQ(xml.GetTagName(), "r");
    ASSERT_TRUE(xml.IntoElem());
    ASSERT_TRUE(xml.FindElem("a"));
    EXPECT_EQ(xml.GetAttrib("n"), "1");
    ASSERT_TRUE(xml.FindElem("a")); // skips b
    EXPECT_EQ(xml.GetAttrib("n"), "2");
    EXPECT_EQ(xml.GetData(), "t");
    // Goes back to before the first sibling at the same level, while ResetPos further down returns
    // to before the root.
    xml.ResetMainPos();
    ASSERT_TRUE(xml.FindElem());
    EXPECT_EQ(xml.GetTagName(), "a");
    ASSERT_TRUE(xml.FindElem("b"));
    ASSERT_TRUE(xml.RemoveElem());
    EXPECT_EQ(xml.GetAttrib("n"), "1") << "the position moves to the element before";
    xml.ResetPos();
    ASSERT_TRUE(xml.FindElem("r"));
    int count = 0;
    while (xml.FindChildElem())
        ++count;
    // Two a elements remain, since b was removed above.
    EXPECT_EQ(count, 2);
    EXPECT_EQ(xml.GetAttribName(0), "");
}

TEST(CMarkup, RefusesWhatWouldBreakTheDocument) {
    CMarkup xml;
    EXPECT_FALSE(xml.AddChildElem("x")) << "no main element yet";
    ASSERT_TRUE(xml.AddElem("root"));
    // A document has a single root, so a second element at the top level is refused.
    EXPECT_FALSE(xml.AddElem("second")) << "one root only";
    EXPECT_FALSE(xml.AddChildElem("bad name"));
    EXPECT_FALSE(xml.SetAttrib("a b", "v"));
    EXPECT_FALSE(xml.SetDoc("<a><b></a>"));
    EXPECT_FALSE(xml.IsWellFormed());
    EXPECT_FALSE(xml.GetError().empty());
    EXPECT_FALSE(xml.Load(FreshTestFolder() / "missing.xml"));
}

TEST(CMarkup, EscapeAndUnescape) {
    const std::string raw = "<a href=\"x\">&'</a>";
    const std::string esc = CMarkup::EscapeText(raw);
    // The ampersand is left out of this check because the escaped text itself contains it.
    EXPECT_EQ(esc.find_first_of("<>\"'"), std::string::npos);
    EXPECT_EQ(CMarkup::UnescapeText(esc), raw);
    EXPECT_EQ(CMarkup::EscapeText(raw, CMarkup::EscKeepQuotes), "&lt;a href=\"x\"&gt;&amp;'&lt;/a&gt;");
    // Decimal 65 is A and hexadecimal 42 is B, while E9 becomes two UTF-8 bytes. An unknown entity
    // and a lone ampersand stay as they are.
    EXPECT_EQ(CMarkup::UnescapeText("&#65;&#x42;&#xE9; &bogus; &"), "AB\xC3\xA9 &bogus; &");
}

TEST(CMarkup, SubDocumentsAndCopies) {
    CMarkup xml("<root/>");
    ASSERT_TRUE(xml.FindElem());
    // The root of the added part becomes the current child, so its attribute can be read at once.
    ASSERT_TRUE(xml.AddChildSubDoc("<part id='7'><x>1</x></part>"));
    EXPECT_EQ(xml.GetChildAttrib("id"), "7");
    CMarkup copy(xml);
    // The copy starts before its root. Had it taken over the position of xml, already on root,
    // this search would find no further root.
    ASSERT_TRUE(copy.FindElem("root"));
    ASSERT_TRUE(copy.FindChildElem("part"));
    ASSERT_TRUE(copy.IntoElem());
    EXPECT_NE(copy.GetSubDoc().find("<x>1</x>"), std::string::npos);
}
