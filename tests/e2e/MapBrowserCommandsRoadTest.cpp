// The map browser's search and file commands through the real start-up: the
// search box finds the maps that hold a device and keeps its history, Copy
// Full Path, a delete that asks and takes the map out of the list and the
// index, Locate on Disk with the folder as one argument, the context menus,
// and opening a map or a drawing with a double click.
#include "MapBrowserRoad.h"

#include "mapfiles/mapbrowser/CDlgOpenVisioOption.h"

#include "corelib/CConf.h"
#include "corelib/CGlobalSet.h"
#include "findindex/FindindexCenter.h"
#include "mfc/CMenu.h"
#include "xtp/CommandBars.h"
#include "xtp/StatusBar.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QToolButton>

#include <cstdlib>
#include <fstream>

using namespace mapbrowserroad;
using namespace mapbrowser;

namespace {

const std::set<std::string> kAllMaps = {"Branch Access.map", "HQ Campus.map", "Sample Network.map"};

class MapBrowserCommandsRoadTest : public MapBrowserRoadTest {
protected:
    void SetUp() override {
        MapBrowserRoadTest::SetUp();
        if (FindindexCenter* index = FindindexCenter::Instance())
            EXPECT_TRUE(testsupport::PumpUntil([&] { return index->WaitUntilIdle(50); }, 20000, "the index"));
        ASSERT_NE(OpenBrowser(), nullptr);
        ASSERT_NE(Box(), nullptr);
    }
    CXTPControlComboBox* Box() const { return Browser() ? Browser()->GetSearchBox() : nullptr; }
    QLineEdit* Edit() const {
        auto* combo = Box() ? qobject_cast<QComboBox*>(Box()->GetWidget()) : nullptr;
        return combo ? combo->lineEdit() : nullptr;
    }
    // The engineer types the text over what the search box held and
    // presses Enter.
    void Search(const std::string& text) {
        // The keys go to the box, which holds the focus and hands them to
        // its field, as a real keyboard's do.
        Edit()->selectAll();
        QWidget* box = Box()->GetWidget();
        QTest::keyClicks(box, QString::fromStdString(text));
        QTest::keyClick(box, Qt::Key_Return);
        testsupport::PumpEvents(10);
    }
    std::vector<std::string> History() const {
        std::vector<std::string> items;
        for (int i = 0; i < Box()->GetCount(); ++i)
            items.push_back(Box()->GetListText(i).GetString());
        return items;
    }
    // The row of a listed file, -1 when it is not listed.
    int RowOf(const std::string& name) const {
        const std::vector<std::string> names = ListedNames();
        const auto it = std::find(names.begin(), names.end(), name);
        return it == names.end() ? -1 : int(it - names.begin());
    }
    QPoint ItemPoint(int row) const {
        QAbstractItemView* shown = List()->GetShownList();
        return shown->visualRect(List()->GetModel()->index(row, 0)).center();
    }
    // A right click on the row's item: the menu's layout (0 a separator),
    // closed without a choice.
    std::vector<unsigned> MenuAt(int row) {
        if (!m_menusAnswered) {
            m_menusAnswered = true;
            AnswerMenusWith(m_noChoice, [this](win32::ModalContext& modal) {
                m_menuLayout.clear();
                if (const auto* menu = static_cast<const CMenu*>(modal.Object()))
                    for (const CMenu::Item& item : menu->Items())
                        m_menuLayout.push_back(item.flags & MF_SEPARATOR ? 0u : unsigned(item.id));
            });
        }
        m_menuLayout.clear();
        QTest::mouseClick(List()->GetShownList()->viewport(), Qt::RightButton, {}, ItemPoint(row));
        testsupport::PumpEvents(10);
        return m_menuLayout;
    }
    bool m_menusAnswered = false;
    const int m_noChoice = 0;
    std::vector<unsigned> m_menuLayout;
    // The first click of a double click selects, the second opens.
    void DoubleClick(const std::string& name) {
        QWidget* viewport = List()->GetShownList()->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, ItemPoint(RowOf(name)));
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, ItemPoint(RowOf(name)));
        testsupport::PumpEvents(20);
    }
    void SelectOnly(const std::string& name) {
        const int row = RowOf(name);
        ASSERT_GE(row, 0) << name;
        List()->SelectRow(row, true);
    }
    // The files the index finds for a device name.
    static std::set<std::string> IndexFinds(const std::string& device) {
        std::set<std::string> names;
        FindindexCenter* index = FindindexCenter::Instance();
        IFullSearcher* searcher = index->CreateSearcher();
        if (searcher) {
            searcher->SetQuery(device);
            searcher->SetCategories({findindex::kCategoryMap});
            if (searcher->Search(findindex::kOutputMaps)) {
                const QVOutput& out = searcher->GetOutput(findindex::kOutputMaps);
                for (size_t i = 0; i < out.GetCount(); ++i)
                    names.insert(fs::path(out.GetOutputItem(i)->GetFieldValue(findindex::kFieldFullPath))
                                     .filename()
                                     .string());
            }
        }
        index->ReleaseSearcher(searcher);
        return names;
    }
    // A folder of the test's own with copies of sample maps and the named
    // extra files, shown in the browser.
    fs::path ShowOwnFolder(const std::string& name, const std::vector<std::string>& maps,
                           const std::vector<std::string>& others = {}) {
        const fs::path folder = fs::path(HomeFolder()) / name;
        fs::create_directories(folder);
        for (const std::string& map : maps)
            fs::copy_file(MapsFolder() / map, folder / map, fs::copy_options::overwrite_existing);
        for (const std::string& other : others)
            std::ofstream(folder / other) << "drawing";
        View()->ShowFolder(folder.string(), true);
        testsupport::PumpEvents(10);
        return folder;
    }
};

TEST_F(MapBrowserCommandsRoadTest, WindowCarriesItsToolBarKindButtonsAndStatusPanes) {
    CThumbnailWnd* window = Browser();
    CXTPCommandBars* bars = window->GetCommandBars();
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(bars->FindToolBarControl(ID_THUMBNIAL_SEARCH), Box());
    ASSERT_NE(bars->FindToolBarControl(ID_THUMBNIAL_SHOWTIP), nullptr);
    EXPECT_EQ(bars->FindToolBarControl(ID_THUMBNIAL_SHOWTIP)->GetType(), xtpControlCheckBox);
    CXTPControl* views = bars->FindToolBarControl(ID_THUMBNIAL_VIEWS);
    ASSERT_TRUE(views && views->GetButton() && views->GetButton()->menu());
    EXPECT_EQ(views->GetButton()->menu()->actions().size(), 4);

    // The kind buttons: "All" starts selected; the maps button lists the
    // maps, the drawings button the drawings.
    ShowOwnFolder("kinds", {"HQ Campus.map"}, {"A.VSD"});
    ViewCommand(ID_VIEW_LIST);
    const struct {
        int button;
        std::set<std::string> listed;
    } kinds[] = {{1, {"A.VSD"}}, {2, {"HQ Campus.map"}}, {0, {"A.VSD", "HQ Campus.map"}}};
    ASSERT_NE(window->GetOptionButton(0), nullptr);
    EXPECT_EQ(window->GetOptionButton(0)->GetCheck(), 1);
    for (const auto& k : kinds) {
        window->GetOptionButton(k.button)->Click();
        testsupport::PumpEvents(10);
        EXPECT_EQ(ListedSet(), k.listed) << "button " << k.button;
        EXPECT_EQ(window->GetOptionButton(k.button)->GetCheck(), 1);
    }

    // The folder pane names the shown folder, "&" as a blank, ending in the
    // separator the folder is written with.
    const fs::path amp = ShowOwnFolder("R&D maps", {"HQ Campus.map"});
    CXTPStatusBar* status = window->GetStatusBar();
    const int folderPane = status->CommandToIndex(ID_INDICATOR_LOGO);
    ASSERT_GE(folderPane, 0);
    EXPECT_NE(std::string(status->GetPaneText(folderPane).GetString())
                  .find("<Run Foreground='Black'>" + (amp.parent_path() / "R D maps").string() + "/</Run>"),
              std::string::npos)
        << status->GetPaneText(folderPane).GetString();
    EXPECT_EQ(status->GetPaneCaption(folderPane), text::kLogoCaption);

    // The panes' widths: the switch pane as wide as "NWidth" says, the
    // folder pane the rest, again after a resize.
    CGlobalSet::GetConf().SetValue(setting::kMapCenterSection, setting::kStatusWidthKey, 200);
    for (int width : {1000, 760}) {
        window->GetWidget()->showNormal();
        window->GetWidget()->resize(width, 500);
        testsupport::PumpEvents(20);
        const int bar = status->GetStatusBar()->width();
        EXPECT_EQ(status->GetPaneWidth(status->CommandToIndex(ID_INDICATOR_VIEW)), 200);
        EXPECT_EQ(status->GetPaneWidth(folderPane), std::abs(bar - 200)) << "window " << width;
    }

    // Next and previous move the selection one item.
    ShowOwnFolder("three", {"Branch Access.map", "HQ Campus.map", "Sample Network.map"});
    List()->SelectRow(0, true);
    status->GetSwitch(ID_INDICATOR_PREVIEWMAPS_NEXT)->click();
    status->GetSwitch(ID_INDICATOR_PREVIEWMAPS_NEXT)->click();
    EXPECT_EQ(List()->GetSelectedRows(), std::vector<int>{2});
    status->GetSwitch(ID_INDICATOR_PREVIEWMAPS_PREVIOUS)->click();
    EXPECT_EQ(List()->GetSelectedRows(), std::vector<int>{1});
}

TEST_F(MapBrowserCommandsRoadTest, SearchListsTheMapsHoldingTheDeviceUntilTheTextIsGone) {
    ViewCommand(ID_VIEW_LIST);
    ASSERT_EQ(ListedSet(), kAllMaps);
    EXPECT_EQ(Box()->GetEditHint(), text::kSearchHint);

    Search("HQ-CORE1");
    EXPECT_EQ(ListedSet(), (std::set<std::string>{"HQ Campus.map", "Sample Network.map"}));
    EXPECT_EQ(View()->GetSearchText(), "HQ-CORE1");
    // Deleting the text shows every map again, without Enter.
    Edit()->selectAll();
    QTest::keyClick(Edit(), Qt::Key_Backspace);
    testsupport::PumpEvents(10);
    EXPECT_EQ(ListedSet(), kAllMaps);
    EXPECT_TRUE(View()->GetSearchText().empty());

    // The hint's own text (or an empty one) confirmed ends a search.
    Search("BR-ACC1");
    EXPECT_EQ(ListedSet(), (std::set<std::string>{"Branch Access.map", "Sample Network.map"}));
    Search(text::kSearchHint);
    EXPECT_EQ(ListedSet(), kAllMaps);
    EXPECT_TRUE(View()->GetSearchText().empty());
}

TEST_F(MapBrowserCommandsRoadTest, HistoryKeepsTheFiveMostRecentEarlierSearches) {
    const struct {
        std::vector<std::string> typed;
        std::vector<std::string> history;
    } cases[] = {
        {{"R1 R2", "R3"}, {"R1 R2"}},
        {{"R4", "R5", "R6", "R7", "R8"}, {"R7", "R6", "R5", "R4", "R3"}},
        // A text that the list finds (an item begins with it, case
        // ignored) is not added again.
        {{"R6", "X"}, {"R8", "R7", "R6", "R5", "R4"}},
        {{"r", "Y"}, {"X", "R8", "R7", "R6", "R5"}},
    };
    for (const auto& c : cases) {
        for (const std::string& text : c.typed)
            Search(text);
        // The typed text stays in the box.
        EXPECT_EQ(std::string(Box()->GetEditText().GetString()), c.typed.back());
        EXPECT_EQ(History(), c.history) << c.typed.front();
    }
}

TEST_F(MapBrowserCommandsRoadTest, CopyFullPathPutsTheFoldersPathOnTheClipboard) {
    ViewCommand(ID_VIEW_LIST);
    SelectOnly("HQ Campus.map");
    QGuiApplication::clipboard()->clear();
    ViewCommand(ID_THUMBNAIL_COPYFULLPATH);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), TrimFolder(MapsFolder().string()));
}

TEST_F(MapBrowserCommandsRoadTest, DeleteAsksAndTakesTheMapOutOfTheFolderTheListAndTheIndex) {
    ViewCommand(ID_VIEW_DETAILS);
    const fs::path branch = MapsFolder() / "Branch Access.map";
    ASSERT_EQ(IndexFinds("BR-ACC1"), (std::set<std::string>{"Branch Access.map", "Sample Network.map"}));
    SelectOnly("Branch Access.map");
    answers->AnswerMessageBox("Delete the 1 selected map file(s) from disk?", IDNO);
    std::vector<std::string> other;
    answers->RecordMessageBoxes(other);
    ViewCommand(ID_THUMBNAIL_DELETEFROMDISK);
    EXPECT_TRUE(fs::exists(branch)) << "No keeps the file";
    EXPECT_EQ(ListedSet(), kAllMaps);
    EXPECT_TRUE(other.empty()) << other.front();

    answers = std::make_unique<testsupport::ModalAnswerers>();
    answers->AnswerMessageBox("Delete the 1 selected map file(s) from disk?", IDYES);
    SelectOnly("Branch Access.map");
    ViewCommand(ID_THUMBNAIL_DELETEFROMDISK);
    EXPECT_FALSE(fs::exists(branch));
    EXPECT_EQ(ListedSet(), (std::set<std::string>{"HQ Campus.map", "Sample Network.map"}));
    FindindexCenter* index = FindindexCenter::Instance();
    EXPECT_TRUE(testsupport::PumpUntil([&] { return index->WaitUntilIdle(50); }, 20000, "the index"));
    EXPECT_EQ(IndexFinds("BR-ACC1"), std::set<std::string>{"Sample Network.map"})
        << "the index forgets the deleted map";
    EXPECT_EQ(IndexFinds("HQ-CORE1"), (std::set<std::string>{"HQ Campus.map", "Sample Network.map"}));
}

TEST_F(MapBrowserCommandsRoadTest, LocateOpensTheFoldersFileManagerWithTheFolderAsOneArgument) {
    // A desktop opener of the test's own that writes down its arguments.
    const fs::path bin = fs::path(HomeFolder()) / "bin";
    const fs::path record = fs::path(HomeFolder()) / "opener-args.txt";
    fs::create_directories(bin);
    {
        std::ofstream script(bin / "xdg-open");
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << record.string()
               << "'\n";
    }
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);

    const fs::path odd = ShowOwnFolder("odd; touch X", {"HQ Campus.map"});
    ViewCommand(ID_VIEW_LIST);
    SelectOnly("HQ Campus.map");
    ViewCommand(ID_THUMBNAIL_LOCATEONDISK);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return fs::exists(record) && fs::file_size(record) > 0; }, 5000,
                                       "the opener's arguments"));
    testsupport::PumpEvents(200);
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_EQ(maproad::ReadBytes(record), odd.string() + "\n") << "one argument: the folder";
    for (const fs::path& where : {fs::current_path(), fs::path(HomeFolder()), odd})
        EXPECT_FALSE(fs::exists(where / "X")) << "nothing ran the name as a command in " << where;
}

TEST_F(MapBrowserCommandsRoadTest, ContextMenuOffersTheCommandsOfTheSelectionAndPlace) {
    ViewCommand(ID_VIEW_LIST);
    EXPECT_EQ(MenuAt(RowOf("HQ Campus.map")),
              (std::vector<unsigned>{ID_THUMBNAIL_OPEN, 0, ID_THUMBNAIL_LOCATEONDISK,
                                     ID_THUMBNAIL_DELETEFROMDISK, ID_THUMBNAIL_COPYFULLPATH}));
    // The selected files come in the order they were selected.
    List()->SelectRow(2, true);
    List()->SelectRow(0, false);
    std::vector<std::string> paths;
    EXPECT_EQ(View()->GetSelectedPaths(paths), 2);
    EXPECT_EQ(paths, (std::vector<std::string>{View()->GetEntries()[List()->GetItemEntry(2)].FullPath(),
                                               View()->GetEntries()[List()->GetItemEntry(0)].FullPath()}));
    // Several selected, the click on one of them: the delete of several.
    List()->SelectRow(0, true);
    List()->SelectRow(1, false);
    List()->SelectRow(2, false);
    EXPECT_EQ(MenuAt(1), (std::vector<unsigned>{ID_THUMBNAIL_DELETEFROMDISKS}));
    // A click on an item outside the selection selects it alone.
    List()->SelectRow(0, true);
    List()->SelectRow(1, false);
    EXPECT_EQ(MenuAt(2).size(), 5u);
    EXPECT_EQ(List()->GetSelectedRows(), std::vector<int>{2});

    ShowOwnFolder("drawings", {"HQ Campus.map"}, {"A.VSD"});
    EXPECT_EQ(MenuAt(RowOf("A.VSD")),
              (std::vector<unsigned>{ID_THUMBNAIL_OPENBYQUORVANE, ID_THUMBNAIL_OPENBYVISIO,
                                     ID_THUMBNAIL_OPENBYCHOOSE, 0, ID_THUMBNAIL_LOCATEONDISK,
                                     ID_THUMBNAIL_DELETEFROMDISK, ID_THUMBNAIL_COPYFULLPATH}));

    // The workspace's shared maps: open and delete only.
    const fs::path shared = MapsFolder().parent_path() / text::kSharedMaps;
    fs::create_directories(shared);
    fs::copy_file(MapsFolder() / "HQ Campus.map", shared / "HQ Campus.map");
    View()->ShowFolder(shared.string(), true);
    testsupport::PumpEvents(10);
    EXPECT_EQ(MenuAt(RowOf("HQ Campus.map")),
              (std::vector<unsigned>{ID_THUMBNAIL_OPEN, ID_THUMBNAIL_DELETEFROMDISK}));
}

TEST_F(MapBrowserCommandsRoadTest, DoubleClickOpensAMapWindowAndAsksHowADrawingOpens) {
    // The details table shown once leaves its columns behind; a click in
    // the list still selects the file under it.
    ViewCommand(ID_VIEW_DETAILS);
    ViewCommand(ID_VIEW_LIST);
    const size_t before = frame->GetChildFrames().size();
    DoubleClick("HQ Campus.map");
    EXPECT_TRUE(testsupport::PumpUntil([&] { return frame->GetChildFrames().size() == before + 1; }, 5000,
                                       "the map window"));
    testsupport::PumpEvents(20);
    CMDIChildWnd* opened = frame->MDIGetActive();
    ASSERT_NE(opened, nullptr);
    CString title;
    opened->GetWindowText(title);
    EXPECT_NE(std::string(title.GetString()).find("HQ Campus"), std::string::npos) << title.GetString();
    EXPECT_GE(frame->GetTabClient().FindWorkspace(opened), 0) << "the new window has its tab";

    // A drawing: "Open With" unless the choice is saved.
    ShowOwnFolder("drawings", {}, {"A.VSD"});
    CConf& conf = CGlobalSet::GetConf();
    conf.SetValue(CDlgOpenVisioOption::kSection, CDlgOpenVisioOption::kSaveKey, false);
    CGlobalSet::SetOpenVisioBy(1);
    int asked = 0;
    answers->AnswerDialog("CDlgOpenVisioOption", [&](win32::ModalContext& d) {
        ++asked;
        d.Press(IDCANCEL);
    });
    const size_t windows = frame->GetChildFrames().size();
    DoubleClick("A.VSD");
    testsupport::PumpEvents(20);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(frame->GetChildFrames().size(), windows) << "Cancel opens nothing";
    EXPECT_EQ(CGlobalSet::GetOpenVisioBy(), 1);
    EXPECT_FALSE(conf.GetBoolValue(CDlgOpenVisioOption::kSection, CDlgOpenVisioOption::kSaveKey, true));

    // OK with "Save the option as default" cleared stores false: the next
    // double click asks again.
    answers = std::make_unique<testsupport::ModalAnswerers>();
    std::vector<std::string> notices; // what opening in Visio says here
    answers->RecordMessageBoxes(notices);
    for (int i = 0; i < 2; ++i) {
        answers->AnswerDialog("CDlgOpenVisioOption", [&](win32::ModalContext& d) {
            ++asked;
            d.Press(CDlgOpenVisioOption::kOpenByVisio);
            d.SetCheck(CDlgOpenVisioOption::kSaveAsDefault, 0);
            d.Press(IDOK);
        });
        DoubleClick("A.VSD");
    }
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(CGlobalSet::GetOpenVisioBy(), 0);
    EXPECT_FALSE(CDlgOpenVisioOption::IsChoiceSaved());

    // "Choose Default Program..." asks even with the choice saved.
    conf.SetValue(CDlgOpenVisioOption::kSection, CDlgOpenVisioOption::kSaveKey, true);
    answers->AnswerDialog("CDlgOpenVisioOption", [&](win32::ModalContext& d) {
        ++asked;
        d.Press(IDCANCEL);
    });
    SelectOnly("A.VSD");
    ViewCommand(ID_THUMBNAIL_OPENBYCHOOSE);
    EXPECT_EQ(asked, 4);
}

} // namespace
