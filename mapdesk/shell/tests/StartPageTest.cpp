// The start page's content without a window: elements found by id, texts
// cut at their limit, hidden elements left out whole, and what the content
// rules write for an open workspace and for none; the click table.
#include "shell/StartPageContent.h"
#include "shell/StartPageDocument.h"

#include <gtest/gtest.h>

using namespace shell;

namespace {

// The page mixes what the element search has to cope with: ids in double and single quotes, a div
// nested in a div, an id that is not the first attribute, and an element that closes itself.
const char* kPage = "<html><body>"
                    "<p>Name <span id=\"workspace_name\">?</span></p>"
                    "<div id=\"devices_tol\"><div>Routers <span id='router_count'></span></div></div>"
                    "<a class=\"task\" id=\"nav_new_map\">New Map</a>"
                    "<br id=\"lone\"/>"
                    "</body></html>";

} // namespace

TEST(StartPage, ElementsAreWrittenByIdAndHiddenOnesLeftOutWhole) {
    StartPageDocument page;
    page.SetTemplate(kPage);
    EXPECT_TRUE(page.HasElement("router_count")) << "single quotes too";
    // An id counts only as a whole: "workspace" is merely the beginning of "workspace_name" and
    // must not be found.
    EXPECT_FALSE(page.HasElement("workspace"));
    // The text holds characters that mean something in HTML, so the rendered page must carry them
    // escaped; the title set below does the same for quotes inside an attribute.
    page.SetElementText("workspace_name", "Lab <1> & 2");
    page.SetElementNumber("router_count", 8);
    page.SetElementTitle("nav_new_map", "Make a \"new\" map");
    // Writing to an id the page does not have must pass quietly and leave the other elements as
    // they are.
    page.SetElementText("absent", "ignored");
    std::string html = page.Render();
    EXPECT_NE(html.find("<span id=\"workspace_name\">Lab &lt;1&gt; &amp; 2</span>"), std::string::npos)
        << html;
    EXPECT_NE(html.find(">8</span>"), std::string::npos) << html;
    EXPECT_NE(html.find("title=\"Make a &quot;new&quot; map\""), std::string::npos) << html;
    // The nested div goes with the hidden one, and the rest stays.
    page.ShowElement("devices_tol", false);
    // The page is rendered a second time after the change, so Render must not use up the template
    // or the values set before.
    html = page.Render();
    EXPECT_EQ(html.find("Routers"), std::string::npos) << html;
    // The link, the self-closing br and the end of the body must still stand side by side. Had the
    // hidden part ended at the inner </div>, the outer </div> would be left over in front of them.
    EXPECT_NE(html.find("New Map</a><br id=\"lone\"/></body>"), std::string::npos) << html;
}

TEST(StartPage, LongTextsAreCutAtTheirLimit) {
    const std::string name45(45, 'w');
    // The three dots count towards the limit: 38 letters and 3 dots make 41.
    EXPECT_EQ(StartPageDocument::CutText(name45, 41), std::string(38, 'w') + "...");
    // A text of exactly the limit stays whole; only a longer one is cut.
    EXPECT_EQ(StartPageDocument::CutText(std::string(41, 'w'), 41), std::string(41, 'w'));
    EXPECT_EQ(StartPageDocument::CutText(name45, -1), name45) << "no limit";
    // Never inside a character: "ä" takes two bytes.
    const std::string umlauts = "abcdefg\xC3\xA4\xC3\xA4\xC3\xA4";
    // The limit counts bytes. The text has 7 + 6 = 13 bytes, and a limit of 11 leaves 8 for the
    // text beside the dots. The eighth byte is the first half of an "ä", so the cut moves back to
    // 7 and the result has only 10 bytes.
    EXPECT_EQ(StartPageDocument::CutText(umlauts, 11), "abcdefg...");
}

TEST(StartPage, ContentFollowsTheOpenWorkspace) {
    StartPageDocument page;
    page.SetTemplate(
        "<p><span id=\"workspace_name\"></span><span id=\"devices_tol_count\"></span>"
        "<span id=\"router_count\"></span><span id=\"devices_tol\">d</span>"
        "<a class=\"t\" id=\"workspace_report\">r</a><span id=\"workspace_wizard_image\">i</span></p>");
    StartPageState open;
    open.workspaceOpen = true;
    open.name = "Sample Network";
    open.haveTopology = true;
    // Pairs of device type and count. The 8 of type 1000 is expected as the router count, and the
    // sum 8 + 9 = 17 as the count of all devices.
    open.deviceCounts = {{1000, 8}, {1009, 9}};
    open.level2Allowed = true;
    StartPageContent::Fill(page, open);
    EXPECT_EQ(page.GetElementText("workspace_name"), "Sample Network");
    EXPECT_EQ(page.GetElementText("router_count"), "8");
    EXPECT_EQ(page.GetElementText("devices_tol_count"), "17");
    EXPECT_TRUE(page.IsElementShown("devices_tol"));
    EXPECT_TRUE(page.IsElementShown("workspace_report"));
    EXPECT_FALSE(page.IsElementShown("workspace_wizard_image"));

    // The same page is filled again with a default state, so Fill must undo its earlier work: the
    // texts become empty, the hidden wizard image comes back, and the device and report elements
    // go.
    StartPageContent::Fill(page, StartPageState{});
    EXPECT_EQ(page.GetElementText("workspace_name"), "");
    EXPECT_EQ(page.GetElementText("router_count"), "");
    EXPECT_FALSE(page.IsElementShown("devices_tol"));
    EXPECT_FALSE(page.IsElementShown("workspace_report"));
    EXPECT_TRUE(page.IsElementShown("workspace_wizard_image"));
}

TEST(StartPage, ClicksLeadToTheirCommandsAndMessages) {
    struct Case {
        const char* id;
        bool guarded;
        UINT command;
        UINT message;
    };
    // Each row leads either to a command or to a message, with 0 for the one not used: map_site
    // has message 0x688 and no command, the other rows a command and no message.
    const Case cases[] = {
        {"nav_new_map", false, 3630, 0}, {"open_map", false, 32823, 0}, {"workspace_report", true, 4037, 0},
        {"map_site", true, 0, 0x688},    {"vt_work_5", true, 33093, 0}, {"submit_a_ticket", false, 33899, 0},
    };
    for (const Case& c : cases) {
        const auto click = StartPageContent::ClickOf(c.id);
        // An assertion that ends the test, because the lines after it dereference the optional.
        ASSERT_TRUE(click.has_value()) << c.id;
        EXPECT_EQ(click->guarded, c.guarded) << c.id;
        EXPECT_EQ(click->command, c.command) << c.id;
        EXPECT_EQ(click->message, c.message) << c.id;
    }
    EXPECT_FALSE(StartPageContent::ClickOf("workspace_name").has_value()) << "a text leads nowhere";
    // The report names itself when the live module behind its command is missing.
    EXPECT_STREQ(StartPageContent::ClickOf("workspace_report")->liveFeature, "The workspace report");
    // A null liveFeature stands for a click that has no such name to give, so it must be tested
    // before it is used as a string.
    EXPECT_EQ(StartPageContent::ClickOf("open_map")->liveFeature, nullptr);
    // Here the click's parameters matter too: wParam 236 and lParam 1 must come with the entry.
    const auto pane = StartPageContent::ClickOf("dynamic_work_2");
    ASSERT_TRUE(pane.has_value());
    EXPECT_EQ(pane->wParam, 236u);
    EXPECT_EQ(pane->lParam, 1);
}
