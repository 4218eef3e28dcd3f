// Every command of the ribbon clicked once, as a new user would, through the
// real start-up with the sample's map open: the system menu, each tab's
// groups with their popups, the tab row and the quick-access bar. A command
// whose effect is known must show that one (the dialog it opens, its notice,
// its status text, the change it makes); any other must show something: a
// modal (the window layer's hook sees it), a window or pane shown or hidden,
// the map changed, the status line changed, a check toggled. A command that
// shows none of these fails with its id and caption.
#include "RibbonEveryCommandRoad.h"

using namespace ribbonroad;

namespace {

// A formatting command that finds nothing to change says why, once.
struct Refusal {
    UINT id;
    const char* selection; // "", "a rectangle" or "a text"
    const char* text;
};
const std::vector<Refusal>& Refusals() {
    using namespace mapcommands;
    static const std::vector<Refusal> rows = {
        {ID_NO_FILL, "", "Select the objects whose fill should be cleared."},
        {ID_LINE_WIDTH, "", "Select the lines and shapes whose line width should change."},
        {ID_DASH_STYLE, "", "Select the lines and shapes whose dash style should change."},
        {ID_ARROW_STYLE, "", "Select the lines and links whose arrows should change."},
        {ID_ARROW_STYLE, "a rectangle", "The selected objects have no line that could have arrows."},
        {ID_TEXT_FONT, "a rectangle", "The selected objects have no text whose font could change."},
        {ID_LINE_WIDTH, "a text", "The selected objects have no line whose width could change."},
        {ID_DASH_STYLE, "a text", "The selected objects have no line whose dash style could change."},
    };
    return rows;
}

TEST_F(RibbonEveryCommandRoadTest, AFormattingCommandWithNothingToChangeSaysWhyOnce) {
    for (const Refusal& row : Refusals()) {
        SCOPED_TRACE(std::to_string(row.id) + " with " +
                     (*row.selection ? row.selection : "nothing selected"));
        FreshMap();
        if (std::string(row.selection) == "a rectangle")
            DrawARectangle();
        else if (std::string(row.selection) == "a text")
            PutDownAText();
        ASSERT_EQ(Edit().GetSelectCount(), *row.selection ? 1 : 0);
        const auto stored = [this] {
            return canvas::MapPageXml::Write(*map.Map()) + std::to_string(map.Map()->IsModified());
        };
        const std::string before = stored();
        const size_t modals = answers->Seen().size();
        Send(row.id);
        ASSERT_EQ(answers->Seen().size(), modals + 1) << "one notice";
        EXPECT_NE(answers->Seen().back().find(row.text), std::string::npos) << answers->Seen().back();
        EXPECT_EQ(stored(), before) << "the map is left as it was";
    }
}

// The colours with nothing selected, and a text colour or an alignment on a
// selection without a text, change nothing and say nothing: no notice, no
// status text, the map, its modified mark and the window title as they were.
TEST_F(RibbonEveryCommandRoadTest, AColourOrAlignmentWithNothingToTakeItDoesNothing) {
    using namespace mapcommands;
    const std::pair<UINT, bool> rows[] = {
        {ID_LINE_COLOR, false},   {ID_FILL_COLOR, false},  {ID_TEXT_COLOR, false}, {ID_ALIGN_LEFT, false},
        {ID_ALIGN_CENTER, false}, {ID_ALIGN_RIGHT, false}, {ID_TEXT_COLOR, true},  {ID_ALIGN_LEFT, true},
        {ID_ALIGN_CENTER, true},  {ID_ALIGN_RIGHT, true},
    };
    for (const auto& [id, rectangle] : rows) {
        SCOPED_TRACE(std::to_string(id) + (rectangle ? " on a rectangle" : " with nothing selected"));
        FreshMap();
        if (rectangle)
            DrawARectangle();
        ASSERT_EQ(Edit().GetSelectCount(), rectangle ? 1 : 0);
        map.Map()->SetModified(false);
        const std::string page = canvas::MapPageXml::Write(*map.Map());
        const std::string title = map.Title();
        const std::string status = frame->GetStatusText().GetString();
        const size_t modals = answers->Seen().size();
        const size_t steps = Edit().GetCommandsControler().GetUndoCount();
        Send(id);
        EXPECT_EQ(answers->Seen().size(), modals) << "no notice";
        EXPECT_EQ(std::string(frame->GetStatusText().GetString()), status);
        EXPECT_TRUE(canvas::MapPageXml::Write(*map.Map()) == page) << "the map as it was";
        EXPECT_FALSE(map.Map()->IsModified());
        EXPECT_EQ(map.Title(), title);
        EXPECT_EQ(Edit().GetCommandsControler().GetUndoCount(), steps);
    }
}

TEST_F(RibbonEveryCommandRoadTest, EveryCommandOfTheSystemMenuShowsItsEffect) {
    EXPECT_EQ(
        ClickEach([this] { CollectMenu("System menu", ribbon->GetSystemButton()->GetButton()->menu()); }),
        "");
    EXPECT_GT(clicks.size(), 15u);
}

TEST_F(RibbonEveryCommandRoadTest, EveryCommandOfTheHomeTabShowsItsEffect) {
    EXPECT_EQ(ClickEach([this] { CollectTab(ribbon->GetTab(0)); }), "");
    EXPECT_GT(clicks.size(), 15u);
}

TEST_F(RibbonEveryCommandRoadTest, EveryCommandOfTheMapTabShowsItsEffect) {
    EXPECT_EQ(ClickEach([this] { CollectTab(ribbon->GetTab(1)); }), "");
    EXPECT_GT(clicks.size(), 60u) << "the edit group's popups and the drawing pickers' choices";
}

TEST_F(RibbonEveryCommandRoadTest, EveryCommandOfTheViewTabShowsItsEffect) {
    ASSERT_EQ(ribbon->GetTabCount(), 3);
    EXPECT_EQ(ClickEach([this] { CollectTab(ribbon->GetTab(2)); }), "");
    EXPECT_EQ(clicks.size(), 5u) << "the start page, the event console, the results and the two tab groups";
}

TEST_F(RibbonEveryCommandRoadTest, EveryCommandOfTheTabRowAndTheQuickAccessBarShowsItsEffect) {
    EXPECT_EQ(ClickEach([this] { CollectBars(); }), "");
    EXPECT_GT(clicks.size(), 10u) << "six buttons and the zoom box, three tab-row buttons, the help menu";
}

} // namespace
