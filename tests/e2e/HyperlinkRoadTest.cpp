// Notes with a hyperlink on the sample map, clicked with the mouse in the
// running program: a web or mail address and a file attached inside the
// page's folder go to the desktop's opener as its one argument; a file
// outside the page's folder and hostile addresses are refused with a box and
// nothing is opened. Other modules' hyperlink requests (message 0x4B2) must
// carry the tagged record. The stored show-command results of the map, of a
// device and of a show-command link open in the results window; live access
// to the map's devices says that it is not available here, and is handed
// what the map holds.
#include "MapRoad.h"

#include "maps/HyperlinkAction.h"
#include "notepanel/ShowResultsWindow.h"

#include "canvas/CDGraphFileSystem.h"
#include "canvas/CompPath.h"
#include "corelib/QVFileSystem.h"
#include "dataport/QVDataFolderManager.h"
#include "outside/CallLog.h"

#include <algorithm>
#include <set>
#include <sstream>

namespace {

using namespace maproad;
using maps::HyperlinkAction;
using notepanel::ShowResultsWindow;

canvas::HyperlinkParams Params(std::initializer_list<std::pair<std::string, std::string>> values) {
    canvas::HyperlinkParams params;
    for (const auto& [key, value] : values)
        params[key] = {"", value};
    return params;
}

class HyperlinkRoadTest : public MapRoadTest {
protected:
    void SetUp() override {
        MapRoadTest::SetUp();
        // The desktop's opener is never started: what it would get is kept.
        QVFileSystem::SetShellOpenHook([this](const std::string& target) {
            opened.push_back(target);
            return true;
        });
        answers->RecordMessageBoxes(boxes);
    }
    void TearDown() override {
        QVFileSystem::SetShellOpenHook(nullptr);
        if (ShowResultsWindow* window = ShowResultsWindow::Current())
            delete window;
        MapRoadTest::TearDown();
    }
    // A note with the link put on the page as a module's drop puts it.
    canvas::CCompRichTextHyperlink* AddNote(OpenMap& m, int kind, const canvas::HyperlinkParams& params) {
        maps::HyperlinkNoteRecord record{m.Map()->GetFullName().string(), kind, "link", params};
        if (!m.Page()->AddDMemoWithHyperlink(&record))
            return nullptr;
        for (auto it = m.Map()->GetComponentList().rbegin(); it != m.Map()->GetComponentList().rend(); ++it)
            if (auto* note = dynamic_cast<canvas::CCompRichTextHyperlink*>(it->get());
                note && !note->IsDeleted())
                return note;
        return nullptr;
    }
    // A click on the note with the mouse.
    static void Click(CTopologyView& view, const canvas::CCompBase& note) {
        view.OnSetZoom(1.0);
        view.ScrollToPosition(CPoint(0, 0));
        testsupport::PumpEvents(5);
        const QPoint at = view.GetViewport().MapToWindow(note.Center());
        QTest::mouseClick(view.GetPaintWidget(), Qt::LeftButton, {}, at);
        testsupport::PumpEvents(10);
    }
    static int LiveNotes(const CNetMap& map) {
        return static_cast<int>(
            std::count_if(map.GetComponentList().begin(), map.GetComponentList().end(), [](const auto& c) {
                return c->GetType() == canvas::kTypeNoteHyperlink && !c->IsDeleted();
            }));
    }
    std::vector<std::string> opened;
    std::vector<std::string> boxes;
};

TEST_F(HyperlinkRoadTest, ANoteHyperlinkOfEachKindOpensOnlyWhatIsSafe) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    const canvas::CDGraphFileSystem files(m.Map()->GetFullName());
    const fs::path pageDocs = files.GetSub_ExtDocFolder(true);
    const fs::path mapDocs = files.GetExtDocFolder(true);
    std::ofstream(pageDocs / "HQ rack.pdf") << "%PDF";
    std::ofstream(mapDocs / "core.NET") << "net";
    const fs::path outside = fs::path(HomeFolder()) / "outside.txt";
    std::ofstream(outside) << "secret";
    fs::create_symlink(outside, pageDocs / "escape.txt");

    struct Case {
        const char* what;
        int kind;
        canvas::HyperlinkParams params;
        std::string opens; // what the opener gets; empty: nothing
        std::string box;   // the refusal; empty: none
    };
    const std::string page = fs::weakly_canonical(pageDocs).string();
    const Case cases[] = {
        {"web", maps::kLinkAddress,
         Params({{HyperlinkAction::kKeyAddress, "https://intranet.example/racks?site=HQ"}}),
         "https://intranet.example/racks?site=HQ", ""},
        {"mail", maps::kLinkAddress, Params({{HyperlinkAction::kKeyAddress, "noc@example.net"}}),
         "mailto:noc@example.net", ""},
        {"file inside", maps::kLinkAttachment,
         Params({{HyperlinkAction::kKeyMapOrPage, "1"}, {HyperlinkAction::kKeyAttachment, "HQ rack.pdf"}}),
         page + "/HQ rack.pdf", ""},
        {".NET file inside, as any file", maps::kLinkAttachment,
         Params({{HyperlinkAction::kKeyMapOrPage, "0"}, {HyperlinkAction::kKeyAttachment, "core.NET"}}),
         fs::weakly_canonical(mapDocs).string() + "/core.NET", ""},
        {"file outside", maps::kLinkAttachment,
         Params({{HyperlinkAction::kKeyAttachment, "../../../../outside.txt"}}), "",
         "The attached file \"../../../../outside.txt\" is not opened: it must be a file inside the map's "
         "folder."},
        {"link out of the folder", maps::kLinkAttachment,
         Params({{HyperlinkAction::kKeyAttachment, "escape.txt"}}), "",
         "The attached file \"escape.txt\" is not opened: it must be a file inside the map's folder."},
        {"absolute file", maps::kLinkAttachment,
         Params({{HyperlinkAction::kKeyAttachment, outside.string()}}), "",
         "The attached file \"" + outside.string() +
             "\" is not opened: it must be a file inside the map's folder."},
        {"hostile script", maps::kLinkAddress,
         Params({{HyperlinkAction::kKeyAddress, "javascript:alert(1)"}}), "",
         "The address \"javascript:alert(1)\" is not opened: a hyperlink opens only http, https and mailto "
         "addresses."},
        {"hostile file address", maps::kLinkAddress,
         Params({{HyperlinkAction::kKeyAddress, "file:///etc/passwd"}}), "",
         "The address \"file:///etc/passwd\" is not opened: a hyperlink opens only http, https and mailto "
         "addresses."},
        {"hostile option", maps::kLinkAddress, Params({{HyperlinkAction::kKeyAddress, "--help"}}), "",
         "The address \"--help\" is not opened: a hyperlink opens only http, https and mailto addresses."},
        {"hostile bare path", maps::kLinkAddress, Params({{HyperlinkAction::kKeyAddress, "/usr/bin/xterm"}}),
         "",
         "The address \"/usr/bin/xterm\" is not opened: a hyperlink opens only http, https and mailto "
         "addresses."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        opened.clear();
        boxes.clear();
        const int before = LiveNotes(*m.Map());
        canvas::CCompRichTextHyperlink* note = AddNote(m, c.kind, c.params);
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(LiveNotes(*m.Map()), before + 1);
        Click(*m.Page(), *note);
        EXPECT_EQ(opened, c.opens.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.opens});
        EXPECT_EQ(boxes, c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
        // The note was one undo step.
        Command(kUndo);
        EXPECT_EQ(LiveNotes(*m.Map()), before);
    }

    // A note meant for another map is not added.
    maps::HyperlinkNoteRecord other{(fs::path(HomeFolder()) / "Other.dgraph").string(), maps::kLinkAddress,
                                    "x", Params({{HyperlinkAction::kKeyAddress, "https://a.example"}})};
    EXPECT_FALSE(m.Page()->AddDMemoWithHyperlink(&other));
    EXPECT_EQ(LiveNotes(*m.Map()), 0);
}

TEST_F(HyperlinkRoadTest, AHyperlinkRequestMustCarryItsTaggedRecord) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    CTopologyView& view = *m.Page();
    {
        LentFramePayload<maps::HyperlinkRequestPayload> lent(maps::HyperlinkRequest{
            Params({{HyperlinkAction::kKeyAddress, "http://nms.example/"}}), maps::kLinkAddress, "NMS"});
        EXPECT_EQ(
            view.SendMessage(CTopologyView::kMsgHyperlinkRequest, 0, static_cast<LPARAM>(lent.Handle())), 1);
    }
    EXPECT_EQ(opened, std::vector<std::string>{"http://nms.example/"});
    opened.clear();
    // A record of another kind, a plain number, none, and a link of kind -1.
    LentFramePayload<TextPayload> text(std::string("http://nms.example/"));
    EXPECT_EQ(view.SendMessage(CTopologyView::kMsgHyperlinkRequest, 0, static_cast<LPARAM>(text.Handle())),
              0);
    EXPECT_EQ(view.SendMessage(CTopologyView::kMsgHyperlinkRequest, 0, 0x12345678), 0);
    EXPECT_EQ(view.SendMessage(CTopologyView::kMsgHyperlinkRequest, 0, 0), 0);
    LentFramePayload<maps::HyperlinkRequestPayload> none(maps::HyperlinkRequest{
        Params({{HyperlinkAction::kKeyAddress, "http://nms.example/"}}), maps::kLinkNone, ""});
    EXPECT_EQ(view.SendMessage(CTopologyView::kMsgHyperlinkRequest, 0, static_cast<LPARAM>(none.Handle())),
              0);
    // A request for a hostile address is answered but opens nothing.
    LentFramePayload<maps::HyperlinkRequestPayload> hostile(maps::HyperlinkRequest{
        Params({{HyperlinkAction::kKeyAddress, "javascript:alert(1)"}}), maps::kLinkAddress, ""});
    EXPECT_EQ(view.SendMessage(CTopologyView::kMsgHyperlinkRequest, 0, static_cast<LPARAM>(hostile.Handle())),
              1);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(HyperlinkRoadTest, StoredShowCommandResultsOpenInTheResultsWindow) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    QVDataFolder* own = QVDataFolderManager::Instance()->GetConfigDataFolder();
    ASSERT_NE(own, nullptr);
    const std::string route = own->FindTableFile("HQ-CORE1", DeviceTable::Route, true);
    ASSERT_FALSE(route.empty());

    // The ribbon's results of the map: every device of the map with what
    // the workspace stored of it.
    m.Page()->GetMapEditCtrl()->SelectClear();
    Command(shell::ID_MAP_SHOW_COMMAND_RESULTS);
    ShowResultsWindow* window = ShowResultsWindow::Current();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    const std::vector<std::string> entries = window->Entries();
    EXPECT_NE(std::find(entries.begin(), entries.end(), "HQ-CORE1: Route table"), entries.end());
    ASSERT_TRUE(window->Select("HQ-CORE1: Route table"));
    EXPECT_EQ(window->ShownText(), ReadBytes(route));
    EXPECT_TRUE(boxes.empty()) << boxes.front();

    // One selected device's results (33840): that device only.
    CCompDevice* core = m.Map()->GetMapCompFinder().FindDevice("HQ-CORE1");
    ASSERT_NE(core, nullptr);
    Select(*m.Page(), *core);
    Command(CTopologyView::kCmdShowDeviceCommandResult);
    ASSERT_EQ(ShowResultsWindow::Current(), window);
    for (const std::string& e : window->Entries())
        EXPECT_EQ(e.rfind("HQ-CORE1", 0), 0u) << e;

    // A show-command link opens its stored folder in the map's data.
    const fs::path run =
        canvas::CDGraphFileSystem(m.Map()->GetFullName()).GetMapDataFolder(true) / "Last run";
    fs::create_directories(run / "HQ-CORE1.show");
    std::ofstream(run / "HQ-CORE1.show" / "show version.txt") << "Cisco IOS XE Software, Version 17.9.4\n";
    canvas::CCompRichTextHyperlink* note = AddNote(m, maps::kLinkShowResult,
                                                   Params({{HyperlinkAction::kKeyMapFolder, "Last run"},
                                                           {HyperlinkAction::kKeyDevice, "HQ-CORE1"},
                                                           {HyperlinkAction::kKeyCommand, "show version"}}));
    ASSERT_NE(note, nullptr);
    m.Page()->GetMapEditCtrl()->SelectClear();
    Click(*m.Page(), *note);
    EXPECT_EQ(window->ShownEntry(), "HQ-CORE1: show version");
    EXPECT_EQ(window->ShownText(), "Cisco IOS XE Software, Version 17.9.4\n");
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(HyperlinkRoadTest, LiveAccessGetsTheMapsDevicesAndSaysItIsNotAvailable) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    outside::ClearCalls();
    outside::ResetNotAvailableNotices();
    m.Page()->GetMapEditCtrl()->SelectClear();
    Command(shell::ID_MAP_SHOW_COMMAND);
    EXPECT_EQ(boxes, std::vector<std::string>{
                         "Executing show commands on devices is not available on this platform."});
    std::set<std::string> names;
    for (const CCompDevice* d : m.Map()->GetRealDevices())
        names.insert(d->GetDevNmgrID());
    std::string call;
    for (const std::string& c : outside::Calls())
        if (c.rfind("SlapanelCenter::OpenLiveAccessForMapObjects ", 0) == 0)
            call = c;
    // Every device of the map, the interfaces its links end on, no path
    // addresses, the map's name.
    std::istringstream words(call.substr(call.find(' ') + 1));
    size_t devices = 0, interfaces = 0;
    words >> devices >> interfaces;
    EXPECT_EQ(devices, names.size()) << call;
    EXPECT_GT(interfaces, 0u) << call;
    EXPECT_EQ(call.substr(call.size() - std::string("   Sample Network").size()), "   Sample Network")
        << call;

    // A selected path hands the devices it crosses, the interfaces of each
    // hop and its two addresses without their mask lengths.
    auto path = std::make_unique<canvas::CPathLinkBezier>();
    path->SetSource("10.1.1.1/24");
    path->SetDestination("10.2.2.2/32");
    path->SetHops({{"HQ-CORE1", "Gi0/1", "10.1.1.2", "Gi0/2", "10.9.9.1", "HQ-WAN-R1", ""},
                   {"HQ-WAN-R1", "Gi0/0", "10.9.9.2", "", "", "", ""}});
    canvas::CCompBase* drawn = m.Map()->AddComponent(std::move(path));
    m.Page()->GetMapEditCtrl()->SelectClear();
    m.Page()->GetMapEditCtrl()->SetObjectSelect(drawn, true);
    outside::ClearCalls();
    Command(shell::ID_MAP_SHOW_COMMAND);
    EXPECT_TRUE(outside::WasCalled(
        "SlapanelCenter::OpenLiveAccessForMapObjects 2 3 10.1.1.1 10.2.2.2 Sample Network"))
        << (outside::Calls().empty() ? "" : outside::Calls().back());
}

} // namespace
