// The start-up's rules, the status line and the routing decisions, each as a
// table of cases.
#include "shell/CommandRouting.h"
#include "shell/ShellIds.h"
#include "shell/StartupRules.h"
#include "shell/StatusLine.h"

#include <gtest/gtest.h>

#include <set>

using namespace shell;

// Runs the shell's decision functions over tables of inputs and expected answers: start-up rules,
// status-line values, command and message routing, and frame payloads. Random draws and enabled
// checks are passed in as lambdas, so the outcomes are fixed. Most tests stand alone row by row;
// the payload test does not, as its rows use one payload in turn and share the counter that
// CountingPayload raises when freed.
TEST(StartupRules, UpdateRestartMarkerIsTheWholeLineInAnyCase) {
    EXPECT_TRUE(IsUpdateRestart("from_auto_check_update"));
    EXPECT_TRUE(IsUpdateRestart("FROM_AUTO_CHECK_UPDATE"));
    EXPECT_FALSE(IsUpdateRestart("from_auto_check_update now"));
    EXPECT_FALSE(IsUpdateRestart(" from_auto_check_update"));
    EXPECT_FALSE(IsUpdateRestart(""));
}

TEST(StartupRules, MapFilesByExtension) {
    for (const char* yes : {"a.map", "A.MAP", "/x/y.dgraph", "site.L2Map"})
        EXPECT_TRUE(IsMapFile(yes)) << yes;
    // Only the extension of the last path part counts: a folder named folder.map does not make its
    // file a map, and a bare "map" has no extension.
    for (const char* no : {"", "notes.txt", "map", "/folder.map/file", "a.xmap"})
        EXPECT_FALSE(IsMapFile(no)) << no;
}

TEST(StartupRules, HostIdIsKeptOrDrawnFrom1To255) {
    EXPECT_EQ(ChooseHostId(42, [] { return 7; }), 42);
    // The draws sit around 0 and multiples of 255, on both signs. A plain remainder plus one would
    // fail for -1: -1 % 255 is -1, which gives 0.
    const int draws[] = {0, 1, 254, 255, 256, 32767, -1, -255, -256};
    for (int r : draws) {
        // Zero and negative ids both count as not set, so a draw is made for each.
        for (int current : {0, -5}) {
            const int id = ChooseHostId(current, [r] { return r; });
            EXPECT_GE(id, 1) << r;
            EXPECT_LE(id, 255) << r;
        }
    }
    // The draw is wrapped by 255 and raised by one: 254 gives 255, and 255 wraps to 1.
    EXPECT_EQ(ChooseHostId(0, [] { return 254; }), 255);
    EXPECT_EQ(ChooseHostId(0, [] { return 255; }), 1);
}

TEST(StartupRules, ProductIdProfileAndHelpFile) {
    // Each dot of the version becomes a D, so 4.1 turns into 4D1, with the number after the dash.
    EXPECT_EQ(ProductIdText("4.1", 3), "QVD4D1-3");
    EXPECT_EQ(ProductIdText("4.1.2", 12), "QVD4D1D2-12");
    EXPECT_EQ(ProfileName("Desktop"), "Quorvane Mapdesk Desktop");
    struct Case {
        std::string path;
        int model;
        std::string want;
    } cases[] = {
        {"/opt/guide.chm", 4, "/opt/guide_zu.chm"},
        {"/opt/v4.1/guide.chm", 4, "/opt/v4.1/guide_zu.chm"},
        {"/opt/v4.1/guide", 4, "/opt/v4.1/guide_zu"},
        {"/opt/guide.chm", 3, "/opt/guide.chm"},
    };
    // Model 4 gets _zu before the extension, and model 3 keeps the path. The dot in the folder
    // v4.1 must not be taken for the start of an extension, so a file without one gets the suffix
    // at its end.
    for (const auto& c : cases)
        EXPECT_EQ(HelpFileForRunModel(c.path, c.model), c.want) << c.path;
}

TEST(StatusLine, ProgressNeverDividesByZeroAndCountsStayAtOrAboveZero) {
    // The scale ends at 14 and rounds down: 3 * 14 / 4 is 10.5, which gives 10.
    EXPECT_EQ(ProgressPosition(3, 4), 10);
    EXPECT_EQ(ProgressPosition(5, 5), 14);
    EXPECT_EQ(ProgressPosition(1, 0), 0);
    EXPECT_EQ(ProgressPosition(-1, 0), 0);
    EXPECT_EQ(ProgressPosition(9, 4), 14);
    // 2000000000 * 14 does not fit in 32 bits, so the product has to be formed in a wider type.
    EXPECT_EQ(ProgressPosition(2000000000, 2000000000), 14);

    ProgressCounter busy;
    // Begin is true only for the step from 0 to 1, and End whenever the count is 0 afterwards. The
    // calls here take the count through 1, 2, 1, 0 and 0 again.
    EXPECT_TRUE(busy.Begin());
    EXPECT_FALSE(busy.Begin());
    EXPECT_FALSE(busy.End());
    EXPECT_TRUE(busy.End());
    EXPECT_TRUE(busy.End()); // an extra end stays at zero
    EXPECT_EQ(busy.Busy(), 0);
    EXPECT_TRUE(busy.Begin()) << "a start after the extra end is the first again";
}

TEST(StatusLine, ConnectionPaneStates) {
    EXPECT_EQ(ConnectionPaneFor(0, false, "").text, "Online");
    EXPECT_EQ(ConnectionPaneFor(0, true, "").text, "Offline");
    auto appliance = ConnectionPaneFor(1, false, "10.1.1.1");
    EXPECT_EQ(appliance.text, "Appliance IP:10.1.1.1");
    EXPECT_TRUE(appliance.appliance);
    // The offline flag matters for state 0 but not for state 2, which reads Online even with the
    // flag set.
    EXPECT_EQ(ConnectionPaneFor(2, true, "").text, "Online");
    auto noSession = ConnectionPaneFor(3, false, "10.1.1.1");
    EXPECT_EQ(noSession.text, "Appliance IP:10.1.1.1") << "no session: never left saying Online";
    EXPECT_FALSE(noSession.appliance);
    // The limit covers the whole text: the 13 characters of "Appliance IP:" leave room for 242 of
    // the 400 digits.
    EXPECT_EQ(ConnectionPaneFor(1, false, std::string(400, '1')).text->size(), 255u);
}

TEST(CommandRouting, WorkspaceBoundViewCommands) {
    EXPECT_EQ(ViewPaneTable().front(), std::make_pair(32792u, 164u));
    // A set, so the count below is of distinct commands even if the table lists one more than
    // once.
    std::set<UINT> commands;
    for (const auto& [command, pane] : ViewPaneTable())
        commands.insert(command);
    EXPECT_EQ(commands.size(), 41u);
    EXPECT_EQ(PaneIdOfViewCommand(33485), 915u);
    EXPECT_EQ(PaneIdOfViewCommand(32795), 0u);

    int disabled = 0;
    // Each comparison adds 1 when true. All view commands but 32792 are disabled without a
    // workspace, hence 40 of 41.
    for (UINT id : commands)
        disabled += DecideCommand(id, -1, false) == CommandDecision::DisableAndStop;
    EXPECT_EQ(disabled, 40);
    EXPECT_EQ(DecideCommand(32792, -1, false), CommandDecision::Route);
    EXPECT_EQ(DecideCommand(32793, -1, true), CommandDecision::Route);
    EXPECT_EQ(DecideCommand(32793, 0, false), CommandDecision::Route) << "only the update pass disables";
    EXPECT_EQ(DecideCommand(kInvalidCommand, 0, true), CommandDecision::Swallow);
    EXPECT_EQ(InvalidCommandLogText(5),
              "The system failed to route and dispatch command messages., errorno:5.");
}

TEST(CommandRouting, MessageRoutes) {
    EXPECT_EQ(RouteOfMessage(2693), MessageRoute::OwnHandlerOnly);
    for (UINT m : {1187u, 2177u, 41985u, 2180u, 1176u})
        EXPECT_EQ(RouteOfMessage(m), MessageRoute::OwnHandlerThenDefault) << m;
    // 1025 is the first number past WM_USER, which is 1024 and still takes the default route; the
    // two lines pin that boundary.
    EXPECT_EQ(RouteOfMessage(1025), MessageRoute::DispatcherFirst);
    EXPECT_EQ(RouteOfMessage(1024), MessageRoute::DefaultOnly);
    EXPECT_EQ(RouteOfMessage(WM_CLOSE), MessageRoute::DefaultOnly);
}

TEST(CommandRouting, CopyDataTextIsBounded) {
    const std::string longText(600, 'x');
    EXPECT_EQ(CopyDataText(longText.data(), longText.size()).size(), 511u);
    EXPECT_EQ(CopyDataText("abc\0def", 7), "abc");
    // The buffer need not end in a null: the given length bounds the read, and a null inside it
    // ends the text sooner, as in the line above.
    EXPECT_EQ(CopyDataText("abcdef", 3), "abc");
    EXPECT_EQ(CopyDataText(nullptr, 10), "");
}

TEST(CommandRouting, SyncNoticesByTheirNumber) {
    struct Case {
        int notice;
        SyncNotice what;
        int state;
    } cases[] = {
        {0, SyncNotice::FreeArray, -1}, {1, SyncNotice::State, 0},    {2, SyncNotice::State, 1},
        {3, SyncNotice::State, 1},      {4, SyncNotice::State, 2},    {5, SyncNotice::State, 4},
        {6, SyncNotice::State, 2},      {7, SyncNotice::Nothing, -1}, {8, SyncNotice::SyncManager, -1},
        {9, SyncNotice::Nothing, -1},   {10, SyncNotice::State, 5},   {11, SyncNotice::Nothing, -1},
        {-1, SyncNotice::Nothing, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SyncNoticeOf(c.notice), c.what) << c.notice;
        // The state is compared only for State rows; -1 in the others is a filler. Notices 2 and 3
        // share state 1, and 4 and 6 share state 2, so the state cannot be computed from the
        // number.
        if (c.what == SyncNotice::State) {
            EXPECT_EQ(SyncStateOf(c.notice), c.state) << c.notice;
        }
    }
}

// Settings 1 and 2 ask for a new horizontal or vertical group first, fall back to moving into the
// next group when that command is disabled, and give 0, no command, when neither is enabled. Other
// settings give 0 even with everything enabled.
TEST(CommandRouting, NewWindowsGoIntoTabGroupsByTheirSetting) {
    auto all = [](UINT) { return true; };
    auto onlyNext = [](UINT id) { return id == ID_TAB_MOVE_NEXT_GROUP; };
    auto none = [](UINT) { return false; };
    struct Case {
        int setting;
        CommandEnabled enabled;
        UINT command;
    } cases[] = {
        {1, all, ID_TAB_NEW_HORIZONTAL_GROUP},
        {2, all, ID_TAB_NEW_VERTICAL_GROUP},
        {3, all, 0},
        {0, all, 0},
        {1, onlyNext, ID_TAB_MOVE_NEXT_GROUP},
        {2, onlyNext, ID_TAB_MOVE_NEXT_GROUP},
        {1, none, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TabGroupCommandFor(c.setting, c.enabled), c.command) << c.setting;
}

namespace {
int g_payloadsFreed = 0;
// Counts its own destruction, so the test can tell a payload that was freed from one that was
// merely refused.
struct CountingPayload : FramePayload {
    static constexpr uint32_t kTag = 0x434E5431;
    CountingPayload() : FramePayload(kTag) {}
    ~CountingPayload() override { ++g_payloadsFreed; }
};
} // namespace

// A message's value is looked up in the registry of live payloads before
// anything touches it: only a live payload of the kind asked for is taken,
// and only once; everything else is dropped, never read nor freed.
TEST(FramePayload, OnlyALivePayloadOfTheRightKindIsTakenAndOnlyOnce) {
    g_payloadsFreed = 0;
    // The count is taken before the test makes anything, so payloads already alive do not disturb
    // the comparisons at the end.
    const std::size_t live = win32::LivePayloadCount();
    const uintptr_t counting = MakeFramePayload<CountingPayload>();
    int notAPayload[8] = {};
    struct Case {
        const char* name;
        uintptr_t value;
        bool asText; // taken as a TextPayload, else as a CountingPayload
        bool taken;
        int freedAfter;
    };
    // The order of the rows matters, as the last three use the same payload. Asking for the wrong
    // kind must leave it alive, with 0 freed; the right kind then takes it, with 1 freed; the old
    // value is refused after that, and the count stays at 1.
    const Case cases[] = {
        {"0", 0, false, false, 0},
        {"a plain number", 0x10, false, false, 0},
        {"the address of a word", reinterpret_cast<uintptr_t>(notAPayload), true, false, 0},
        {"a payload of another kind", counting, true, false, 0},
        {"the right kind", counting, false, true, 1},
        {"the same value taken twice", counting, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The returned owner is a temporary that dies at the end of this statement, so a taken
        // payload is already freed when the counter is checked.
        const bool taken = c.asText ? TakeFramePayload<TextPayload>(c.value) != nullptr
                                    : TakeFramePayload<CountingPayload>(c.value) != nullptr;
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(g_payloadsFreed, c.freedAfter);
    }
    EXPECT_EQ(PeekFramePayload<CountingPayload>(counting), nullptr) << "gone once taken";
    EXPECT_EQ(win32::LivePayloadCount(), live);

    // A record lent around a sent message is found while it lives, as its own
    // kind only, and never after.
    uintptr_t handle = 0;
    {
        LentFramePayload<TextPayload> lent(std::string("abc"));
        // The handle is copied out of the block so that it can be looked up again after the lent
        // record has gone.
        handle = lent.Handle();
        ASSERT_NE(PeekFramePayload<TextPayload>(handle), nullptr);
        EXPECT_EQ(PeekFramePayload<TextPayload>(handle)->value, "abc");
        EXPECT_EQ(PeekFramePayload<CountingPayload>(handle), nullptr);
    }
    EXPECT_EQ(PeekFramePayload<TextPayload>(handle), nullptr);
    EXPECT_EQ(win32::LivePayloadCount(), live);
}
