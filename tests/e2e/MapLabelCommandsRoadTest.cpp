// The icon, label and text-colour commands and the device operations of the
// map's own menus and buttons on "Sample Network" after the real start-up:
// each command that changes the selection is one undo step that one undo
// takes back whole; the label commands hide and show the labels of their
// kind on the drawn page; a monitor label switches between its two values
// or says that the one asked for is zero; the selected devices go onto a new
// master page; the blank map's "Add to > Site..." hands every device of the
// map to the device panel.
#include "ContextMenuRoad.h"

#include "mapcommands/CDlgSelectIcon.h"

#include "canvas/CMapEditCtrl.h"
#include "canvas/CSymbolManager.h"
#include "canvas/CompMonitor.h"
#include "canvas/MapPageXml.h"
#include "mfc/CColorDialog.h"
#include "outside/CallLog.h"
#include "win32/ModalHook.h"

#include <QAction>

using namespace maproad;
using namespace mapcommands;

namespace {

class MapLabelCommandsRoadTest : public ContextMenuRoadTest {
protected:
    void SetUp() override {
        ContextMenuRoadTest::SetUp();
        m = Open(package);
        ASSERT_NE(m.Page(), nullptr);
        ShowAtOrigin(*m.Page());
    }
    canvas::CMapEditCtrl& Edit() { return *m.Page()->GetMapEditCtrl(); }
    size_t Steps() { return Edit().GetCommandsControler().GetUndoCount(); }
    // A ribbon button or an entry of its popup pressed, after the bars'
    // update pass that runs before a click.
    void Press(UINT id) {
        frame->GetCommandBars()->UpdateCommandBars();
        QAction* action = frame->GetCommandBars()->GetAction(id);
        ASSERT_TRUE(action->isEnabled()) << id;
        action->trigger();
        testsupport::PumpEvents(10);
    }
    void SelectOnly(std::initializer_list<canvas::CCompBase*> objects) {
        Edit().SelectClear();
        for (canvas::CCompBase* o : objects)
            Edit().SetObjectSelect(o);
    }
    canvas::CCompDevice* Device(const char* name) { return m.Map()->GetMapCompFinder().FindDevice(name); }
    // A LAN of the map; the sample draws none, so one is put down.
    canvas::CCompDevice* ALan() {
        for (const auto& c : m.Map()->GetComponentList())
            if (c->GetType() == canvas::kTypeLan && !c->IsDeleted())
                return static_cast<canvas::CCompDevice*>(c.get());
        auto lan = std::make_unique<canvas::CCompDevice>(canvas::kTypeLan);
        lan->SetName("10.9.9.0/24");
        lan->SetRect(QRect(EmptySpace(*m.Page()), QSize(60, 30)));
        return static_cast<canvas::CCompDevice*>(m.Map()->AddComponent(std::move(lan)));
    }
    template <typename Label = canvas::CCompLabel>
    Label* LabelUnder(canvas::CCompDevice& device, int kind, const std::string& text, int below = 20) {
        auto made = std::make_unique<Label>();
        made->SetOwnerName(device.GetName());
        made->SetValueType(kind);
        made->SetTexts({text});
        made->SetRect(QRect(device.Center().x() - 30, device.GetRect().bottom() + below, 60, 14));
        return static_cast<Label*>(m.Map()->AddComponent(std::move(made)));
    }
    // The page as drawn, and the part of it that a map rectangle covers.
    QImage Drawn() {
        testsupport::PumpEvents(5);
        return m.Page()->GetPaintWidget()->grab().toImage();
    }
    QImage Part(const QImage& drawn, const QRect& mapRect) {
        return drawn.copy(QRect(m.Page()->GetViewport().MapToWindow(mapRect.topLeft()), mapRect.size()));
    }
    OpenMap m;
};

// Each command of the ribbon's Edit group that changes the selection, on a
// selection of a router, a LAN, a text and a label too wide for its text:
// what it changes, as one undo step that one undo takes back whole and redo
// puts back.
TEST_F(MapLabelCommandsRoadTest, EachIconAndLabelCommandChangesTheSelectionAsOneUndoStep) {
    canvas::CCompDevice* router = Device("HQ-WAN-R1");
    canvas::CCompDevice* lan = ALan();
    ASSERT_TRUE(router && lan);
    ASSERT_EQ(router->GetIconSizeLevel(), 1);
    auto made = std::make_unique<canvas::CCompText>();
    made->SetText("Core");
    made->SetRect(QRect(EmptySpace(*m.Page()), QSize(120, 24)));
    auto* text = static_cast<canvas::CCompText*>(m.Map()->AddComponent(std::move(made)));
    canvas::CCompLabel* label = LabelUnder(*router, 0, "edge router");
    label->SetRect(QRect(label->GetRect().topLeft(), QSize(300, 60)));

    struct Look {
        QRect router, lan, label;
        int symbol;
        QColor text;
        bool operator==(const Look&) const = default;
    };
    auto look = [&] {
        return Look{router->GetRect(), lan->GetRect(), label->GetRect(), router->GetSymbolID(),
                    text->GetTextColor()};
    };
    // Another symbol than the router's, chosen in the icon dialog.
    const canvas::CSymbol* firewall = canvas::CSymbolManager::Instance().FindASymbol(canvas::kTypeFirewall);
    ASSERT_NE(firewall, nullptr);
    const QColor picked(0x20, 0x60, 0xA0);
    answers->AnswerDialog("CDlgSelectIcon", [&](win32::ModalContext& dialog) {
        auto* icons = static_cast<CDlgSelectIcon*>(static_cast<CDialog*>(dialog.Object()));
        icons->GetList().SetCurSel(icons->GetList().FindStringExact(-1, firewall->GetName().c_str()));
        dialog.Press(IDOK);
    });
    answers->AnswerDialog("CColorDialog", [&](win32::ModalContext& dialog) {
        dialog.SetItemText(CColorDialog::kColorId, picked.name().toStdString());
        dialog.Press(IDOK);
    });
    struct Case {
        const char* command;
        UINT id;
        std::function<bool(const Look& before, const Look& after)> changed;
    };
    const Case cases[] = {
        {"large icon", ID_MAP_ICON_LARGE,
         [&](const Look& b, const Look& a) {
             return a.router.size() == QSize(56, 56) && a.router.center() == b.router.center() &&
                    router->GetIconSizeLevel() == 2 && a.lan == b.lan;
         }},
        {"small icon", ID_MAP_ICON_SMALL,
         [&](const Look& b, const Look& a) {
             return a.router.size() == QSize(28, 28) && router->GetIconSizeLevel() == 0 && a.lan == b.lan;
         }},
        {"change icon", CMapCmdTarget::ID_CHANGE_ICON,
         [&](const Look&, const Look& a) { return a.symbol == firewall->GetID(); }},
        {"font color", CMapCmdTarget::ID_TEXT_COLOR_DIALOG,
         [&](const Look&, const Look& a) { return a.text == picked; }},
        {"label size to content", CMapCmdTarget::ID_LABEL_SIZE_TO_CONTENT,
         [&](const Look& b, const Look& a) {
             return a.label.width() < b.label.width() && a.label.height() < b.label.height() &&
                    std::abs(a.label.center().x() - b.label.center().x()) <= 1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // The router first: the icon commands and Change Icon take it.
        SelectOnly({router, lan, text, label});
        m.Map()->SetModified(false);
        const Look before = look();
        const size_t steps = Steps();
        Press(c.id);
        const Look after = look();
        EXPECT_TRUE(c.changed(before, after));
        EXPECT_EQ(Steps(), steps + 1) << "one undo step";
        EXPECT_TRUE(m.Map()->IsModified());
        Command(kUndo);
        EXPECT_TRUE(look() == before) << "one undo takes it all back";
        Command(kRedo);
        EXPECT_TRUE(look() == after);
        Command(kUndo);
    }
    // The entry of the first selected device's level is checked.
    SelectOnly({router});
    Press(ID_MAP_ICON_LARGE);
    frame->GetCommandBars()->UpdateCommandBars();
    EXPECT_TRUE(frame->GetCommandBars()->GetAction(ID_MAP_ICON_LARGE)->isChecked());
}

// Nothing to change is no step: the icon size of a selection of a LAN
// alone, the icon and colour dialogs cancelled, the text colour on a
// selection without a text. No notice, and the map is left unmarked.
TEST_F(MapLabelCommandsRoadTest, ACommandWithNothingToChangeAddsNoStepAndSaysNothing) {
    canvas::CCompDevice* lan = ALan();
    canvas::CCompDevice* router = Device("HQ-WAN-R1");
    ASSERT_TRUE(lan && router);
    answers->AnswerDialog("CDlgSelectIcon", [](win32::ModalContext& dialog) { dialog.Press(IDCANCEL); });
    answers->AnswerDialog("CColorDialog", [](win32::ModalContext& dialog) { dialog.Press(IDCANCEL); });
    auto made = std::make_unique<canvas::CCompText>();
    made->SetText("Core");
    made->SetRect(QRect(EmptySpace(*m.Page()), QSize(120, 24)));
    auto* text = static_cast<canvas::CCompText*>(m.Map()->AddComponent(std::move(made)));
    struct Case {
        const char* what;
        UINT id;
        std::vector<canvas::CCompBase*> selection;
    };
    // The other kinds that keep their drawn size.
    std::vector<canvas::CCompBase*> clouds;
    for (int type :
         {int(canvas::kTypeWan), int(canvas::kTypeWanCloud), 1026, int(canvas::kTypeInternetWan)}) {
        auto cloud = std::make_unique<canvas::CCompDevice>(static_cast<std::uint16_t>(type));
        cloud->SetName("cloud " + std::to_string(type));
        cloud->SetRect(QRect(EmptySpace(*m.Page()), QSize(60, 30)));
        clouds.push_back(m.Map()->AddComponent(std::move(cloud)));
        ASSERT_EQ(clouds.back()->GetType(), type);
    }
    const Case cases[] = {
        {"large icon on a LAN", ID_MAP_ICON_LARGE, {lan}},
        {"small icon on a LAN", ID_MAP_ICON_SMALL, {lan}},
        {"large icon on the other clouds", ID_MAP_ICON_LARGE, clouds},
        {"small icon on the other clouds", ID_MAP_ICON_SMALL, clouds},
        {"change icon cancelled", CMapCmdTarget::ID_CHANGE_ICON, {router}},
        {"font color cancelled", CMapCmdTarget::ID_TEXT_COLOR_DIALOG, {text}},
        {"text colour on a router", ID_TEXT_COLOR, {router}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Edit().SelectClear();
        for (canvas::CCompBase* o : c.selection)
            Edit().SetObjectSelect(o);
        m.Map()->SetModified(false);
        const std::string page = canvas::MapPageXml::Write(*m.Map());
        const size_t steps = Steps(), told = boxes.size();
        Press(c.id);
        EXPECT_EQ(Steps(), steps);
        EXPECT_TRUE(canvas::MapPageXml::Write(*m.Map()) == page) << "the map as it was";
        EXPECT_FALSE(m.Map()->IsModified());
        EXPECT_EQ(boxes.size(), told);
    }
}

// The Labels entries hide and show the device labels of their kind on the
// drawn page (6 interface, 5 address labels), and Hide All Labels every
// label; none of them is a step of the map's history.
TEST_F(MapLabelCommandsRoadTest, TheLabelEntriesHideAndShowTheLabelsOfTheirKind) {
    canvas::CCompDevice* router = Device("HQ-WAN-R1");
    ASSERT_NE(router, nullptr);
    const canvas::CCompLabel* interfaces = LabelUnder(*router, 6, "Gi0/1", 20);
    const canvas::CCompLabel* addresses = LabelUnder(*router, 5, "10.1.1.1", 40);
    Edit().SelectClear();
    m.Page()->ScrollToPosition(
        CPoint(std::max(0, router->Center().x() - 300), std::max(0, router->Center().y() - 200)));
    const QImage start = Drawn();
    const QImage interfacesShown = Part(start, interfaces->GetRect());
    const QImage addressesShown = Part(start, addresses->GetRect());
    struct Case {
        UINT id;
        bool interfaces, addresses; // drawn after the entry
    };
    const size_t steps = Steps();
    for (const Case& c : {Case{CMapCmdTarget::ID_HIDE_LABELS_6, false, true},
                          Case{CMapCmdTarget::ID_HIDE_LABELS_5, false, false},
                          Case{CMapCmdTarget::ID_SHOW_LABELS_6, true, false},
                          Case{CMapCmdTarget::ID_SHOW_LABELS_5, true, true},
                          Case{CMapCmdTarget::ID_HIDE_LABELS, false, false}}) {
        SCOPED_TRACE(c.id);
        Press(c.id);
        const QImage drawn = Drawn();
        EXPECT_EQ(Part(drawn, interfaces->GetRect()) == interfacesShown, c.interfaces);
        EXPECT_EQ(Part(drawn, addresses->GetRect()) == addressesShown, c.addresses);
    }
    EXPECT_EQ(Steps(), steps);
}

// "Show Output Link Error" and "Show Input Link Error" of a link-error
// label's menu: the label shows the value asked for; when that value is
// empty it says the count is zero and keeps what it showed.
TEST_F(MapLabelCommandsRoadTest, ALinkErrorLabelShowsTheValueAskedForOrSaysItIsZero) {
    canvas::CCompDevice* router = Device("HQ-WAN-R1");
    ASSERT_NE(router, nullptr);
    auto* label = LabelUnder<canvas::CCompPerfLabel>(*router, 28, "");
    label->SetValueString("12");
    label->SetValueAlias("");
    label->SetShowAlias(false);
    struct Case {
        int command;
        const char* alias; // the label's second value first
        bool showsAlias;
        const char* told; // or null
    };
    const Case cases[] = {
        {CMapCmdTarget::ID_LABEL_SHOW_SECOND, "", false, CMapCmdTarget::kNoInboundErrorsText},
        {CMapCmdTarget::ID_LABEL_SHOW_SECOND, "3", true, nullptr},
        {CMapCmdTarget::ID_LABEL_SHOW_FIRST, "3", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.alias) + " " + std::to_string(c.command));
        label->SetValueAlias(c.alias);
        SelectOnly({label});
        const size_t told = boxes.size();
        ASSERT_TRUE(RightClick(m, label->GetRect().center(), c.command));
        EXPECT_TRUE(shown.ids.count(c.command));
        EXPECT_EQ(label->IsShowAlias(), c.showsAlias);
        EXPECT_EQ(label->GetShownText(), c.showsAlias ? c.alias : "12");
        if (c.told) {
            ASSERT_EQ(boxes.size(), told + 1);
            EXPECT_EQ(boxes.back(), c.told);
        } else {
            EXPECT_EQ(boxes.size(), told);
        }
    }
    // The first value empty: the outbound count is zero.
    label->SetValueString("");
    label->SetValueAlias("3");
    label->SetShowAlias(true);
    ASSERT_TRUE(RightClick(m, label->GetRect().center(), CMapCmdTarget::ID_LABEL_SHOW_FIRST));
    EXPECT_TRUE(label->IsShowAlias());
    EXPECT_EQ(boxes.back(), CMapCmdTarget::kNoOutboundErrorsText);
}

// "Copy to New Master Page": the selected workspace devices go onto a new
// layer-3 page of the map that becomes its master page; the page they came
// from keeps its devices. A LAN alone carries no configuration: no page.
TEST_F(MapLabelCommandsRoadTest, CopyingDevicesToANewMasterPageDrawsThemThere) {
    CTopologyView* first = m.Page();
    const size_t devices = m.Map()->GetRealDevices().size();
    std::vector<CWnd*> pages;
    m.tabs->GetPageWindows(pages);
    const size_t before = pages.size();
    SelectOnly({ALan()});
    Press(CMapCmdTarget::ID_COPY_TO_NEW_MASTER_PAGE);
    m.tabs->GetPageWindows(pages);
    EXPECT_EQ(pages.size(), before) << "nothing to copy";

    SelectOnly({Device("HQ-CORE1"), Device("HQ-WAN-R1"), ALan()});
    Press(CMapCmdTarget::ID_COPY_TO_NEW_MASTER_PAGE);
    m.tabs->GetPageWindows(pages);
    ASSERT_EQ(pages.size(), before + 1);
    canvas::CNetMap* added = m.Map();
    ASSERT_NE(m.Page(), first) << "the new page is in front";
    EXPECT_TRUE(m.tabs->IsMasterMap(added));
    EXPECT_FALSE(m.tabs->IsMasterMap(first->GetNetMap()));
    EXPECT_EQ(added->GetNetMapType(), canvas::kMapL3);
    std::set<std::string> names;
    for (const canvas::CCompDevice* d : added->GetRealDevices())
        names.insert(d->GetDevNmgrID());
    EXPECT_EQ(names, (std::set<std::string>{"HQ-CORE1", "HQ-WAN-R1"}));
    EXPECT_EQ(first->GetNetMap()->GetRealDevices().size(), devices);
}

// The blank map's "Add to > Site..." hands every device of the map to the
// device panel, which says what it says of adding devices to a site.
TEST_F(MapLabelCommandsRoadTest, AddToSiteOnTheBlankMapHandsEveryDeviceOfTheMap) {
    std::vector<std::string> all;
    m.Page()->GetMapDeviceNames(all);
    ASSERT_FALSE(all.empty());
    Edit().SelectClear();
    outside::ClearCalls();
    const size_t told = boxes.size();
    ASSERT_TRUE(RightClick(m, EmptySpace(*m.Page()), CMapCmdTarget::ID_DEVICES_TO_DEVICE_PANEL));
    EXPECT_TRUE(outside::WasCalled("DevicepanelCenter::AddDevicesToSite " + std::to_string(all.size())));
    ASSERT_EQ(boxes.size(), told + 1);
    EXPECT_NE(boxes.back().find("Adding devices to a site"), std::string::npos) << boxes.back();
}

} // namespace
