// The map browser through the real start-up: Home > "Map Browser" opens one
// "Preview Map" window over the workspace's maps folder; it lists the maps
// and drawings there (not other files) with their kind in every view mode,
// their size and date in the details table, which sorts by a header click;
// the kind filter, F5, the folder asked for through the GUI centre, the
// process-wide mode of a new window, the hovered item, and the window going
// with its workspace.
#include "MapBrowserRoad.h"

#include "chartroom/ChartroomCenter.h"
#include "corelib/CConf.h"
#include "outside/CallLog.h"
#include "outside/modhub/GuiCenter.h"
#include "resdeck/Resdeck.h"

#include <QDateTime>
#include <QHeaderView>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStandardItemModel>
#include <QTreeView>

#include <chrono>

using namespace mapbrowserroad;

namespace {

// Kept in the same case-insensitive order that Sorted gives, so a sorted listing can be compared
// with it directly; a name added here must go in its sorted place.
const std::vector<std::string> kSampleMaps = {"Branch Access.map", "HQ Campus.map", "Sample Network.map"};

// Takes its own copy, so the caller's order is untouched. Case is ignored: "a.Dgraph" comes before
// "A.VSD" because d sorts before v, where a plain byte compare would put the capital first. Tests
// use it on both sides where only the set of names matters, and leave it out where the order is
// the point.
std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) < 0;
    });
    return names;
}

// The helpers dereference List() without a check, and it is null while no browser is open, so each
// test asserts OpenBrowser() before using them.
class MapBrowserViewRoadTest : public MapBrowserRoadTest {
protected:
    // Creates the file or replaces its content with that many 'x' bytes. The stream is a temporary
    // that closes at the end of the statement, so the full size is on disk on return. The parent
    // folder must exist already, since a failed open is not reported.
    void Write(const fs::path& path, size_t bytes) {
        std::ofstream(path, std::ios::binary) << std::string(bytes, 'x');
    }
    // The size and date the details table shows for a file, worked out
    // apart from the view.
    static std::string ExpectedSize(const fs::path& path) {
        // Integer division after adding a whole 1024, so the result is at least 1 and an exact
        // multiple still goes one up: 0 bytes give "1 KB", 1024 and 1500 both give "2 KB", 5000
        // gives 6024 / 1024 = "5 KB".
        return std::to_string((fs::file_size(path) + 1024) / 1024) + " KB";
    }
    static std::string ExpectedDate(const fs::path& path) {
        // The file clock may count from another epoch than the system clock, so the time is
        // converted before its seconds are handed to Qt as seconds since 1970.
        const auto when = std::chrono::file_clock::to_sys(fs::last_write_time(path));
        const qint64 seconds =
            std::chrono::duration_cast<std::chrono::seconds>(when.time_since_epoch()).count();
        // fromSecsSinceEpoch yields local time, so the expected text depends on the machine's time
        // zone. In the pattern MM is the month and mm the minutes.
        return QDateTime::fromSecsSinceEpoch(seconds).toString("yyyy-MM-dd HH:mm").toStdString();
    }
    // The key goes to whichever list the current mode shows, so this works in every view mode.
    void PressF5() {
        QTest::keyClick(List()->GetShownList(), Qt::Key_F5);
        testsupport::PumpEvents(10);
    }
    // Only meaningful in details mode, where the header is on screen. The click lands 10 pixels
    // inside the section's left edge, away from the boundary where a press could be taken as a
    // column resize; sectionViewportPosition already allows for horizontal scrolling.
    void ClickHeader(int column) {
        QHeaderView* header = List()->GetDetailsList()->header();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 10, header->height() / 2));
        testsupport::PumpEvents(10);
    }
    // Texts come in the rows' current order, so index i here belongs to index i of ListedNames().
    std::vector<std::string> Column(int column) const {
        std::vector<std::string> texts;
        for (int row = 0; row < List()->GetItemCount(); ++row)
            texts.push_back(List()->GetItemText(row, column).toStdString());
        return texts;
    }
};

TEST_F(MapBrowserViewRoadTest, RibbonOpensOnePreviewMapWindowOverTheMapsFolder) {
    CThumbnailWnd* browser = OpenBrowser();
    ASSERT_NE(browser, nullptr);
    CString title;
    browser->GetWindowText(title);
    EXPECT_STREQ(title.GetString(), mapbrowser::text::kWindowTitle);
    EXPECT_FALSE(browser->GetWidget()->windowIcon().isNull());
    EXPECT_EQ(frame->MDIGetActive(), browser);
    EXPECT_EQ(View()->GetList()->objectName(), mapbrowser::text::kListViewName);
    // Compared with SameFolder rather than as strings, because one folder can be spelled in
    // several ways, for example with a trailing separator.
    EXPECT_TRUE(mapbrowser::SameFolder(View()->GetShownFolder(), MapsFolder().string()))
        << View()->GetShownFolder();
    EXPECT_EQ(Sorted(ListedNames()), kSampleMaps);
    EXPECT_TRUE(GuiCenter::Instance()->IsMapBrowserActive());

    // A second press brings the same window forward.
    OpenBrowser();
    // The same pointer as before means the second press reused the window instead of replacing it.
    EXPECT_EQ(frame->GetThumbnailWnd(), browser);
    int windows = 0;
    for (QMdiSubWindow* sub : frame->GetMdiArea()->subWindowList())
        windows += CWnd::FromWidget(sub) == browser ? 1 : 0;
    EXPECT_EQ(windows, 1);
}

TEST_F(MapBrowserViewRoadTest, ListsMapsAndDrawingsWithTheirKindInEveryMode) {
    ASSERT_NE(OpenBrowser(), nullptr);
    const fs::path maps = MapsFolder();
    // The upper-case extension checks that kinds are recognised whatever the case; notes.txt must
    // stay out of the list.
    Write(maps / "A.VSD", 10);
    Write(maps / "notes.txt", 10);
    Write(maps / "a.Dgraph", 3000);
    fs::create_directory(maps / "Old.map"); // a folder is never listed
    // The files were written after the browser had listed the folder, so it has to read the folder
    // again before they can show.
    PressF5();
    std::vector<std::string> expected = kSampleMaps;
    expected.insert(expected.end(), {"A.VSD", "a.Dgraph"});
    EXPECT_EQ(Sorted(ListedNames()), Sorted(expected));

    // Each command with the mode number it must select and the icon size the shown list must then
    // use. Details comes last on purpose: the column titles and the step from mode 4 to 1 below
    // rely on it.
    const struct {
        UINT command;
        int mode;
        QSize icon;
    } modes[] = {
        {mapbrowser::ID_VIEW_LARGEICON, 1, {192, 196}},
        {mapbrowser::ID_VIEW_SMALLICON, 2, {96, 98}},
        {mapbrowser::ID_VIEW_LIST, 3, {16, 16}},
        {mapbrowser::ID_VIEW_DETAILS, 4, {16, 16}},
    };
    for (const auto& m : modes) {
        SCOPED_TRACE(m.mode);
        ViewCommand(m.command);
        EXPECT_EQ(CThumbnailVisioMapView::GetViewMode(), m.mode);
        ASSERT_EQ(List()->GetMode(), m.mode);
        EXPECT_EQ(List()->GetShownList()->iconSize(), m.icon);
        EXPECT_EQ(Sorted(ListedNames()), Sorted(expected));
        const auto& entries = View()->GetEntries();
        for (int row = 0; row < List()->GetItemCount(); ++row) {
            // A row is not an index into the entries; GetItemEntry gives the link between them.
            // The bounds are asserted first because the index is used right after.
            const int entry = List()->GetItemEntry(row);
            ASSERT_GE(entry, 0);
            ASSERT_LT(entry, int(entries.size()));
            const fs::path path = entries[entry].FullPath();
            EXPECT_EQ(entries[entry].name, List()->GetItemText(row, 0).toStdString());
            const int kind = CThumbnailVisioMapView::GetFileKind(path.string());
            // The only drawing in this folder is "A.VSD", so a case-sensitive compare is enough
            // here; the other four files are maps, kind 2.
            EXPECT_EQ(kind, path.extension() == ".VSD" ? 1 : 2) << path;
            if (m.mode <= 2) {
                // One image slot per entry, a drawing's or a map's picture.
                EXPECT_EQ(List()->GetImageCount(), int(entries.size()));
                // In the two picture modes the image slot has the same number as the entry, so a
                // picture can be found for an item without a further table.
                EXPECT_EQ(List()->GetItemImage(row), entry);
                EXPECT_EQ(List()->GetImage(entry).size(), m.icon);
            } else {
                // List and details modes share one small picture per kind instead: slot 0 for
                // drawings (kind 1), slot 1 for maps (kind 2).
                EXPECT_EQ(List()->GetItemImage(row), kind - 1) << path;
            }
            if (m.mode == 4) {
                EXPECT_EQ(List()->GetItemText(row, 1).toStdString(), ExpectedSize(path)) << path;
                EXPECT_EQ(List()->GetItemText(row, 2).toStdString(), ExpectedDate(path)) << path;
            }
        }
        EXPECT_EQ(List()->GetImage(0).isNull(), false);
    }
    EXPECT_EQ(List()->GetColumnTitle(0), "Name");
    EXPECT_EQ(List()->GetColumnTitle(1), "Size");
    EXPECT_EQ(List()->GetColumnTitle(2), "Date Modified");
    // The drawing's and the map's small pictures differ.
    EXPECT_NE(List()->GetImage(0), List()->GetImage(1));

    // The view-mode button steps through the modes: after 4 comes 1.
    ViewCommand(mapbrowser::ID_THUMBNIAL_VIEWS);
    EXPECT_EQ(List()->GetMode(), 1);

    // The kind filter: drawings only, maps only, all.
    const struct {
        // Uses the same numbers as GetFileKind, 1 for drawings and 2 for maps, with 0 letting both
        // through.
        int filter;
        std::vector<std::string> listed;
    } filters[] = {
        {1, {"A.VSD"}},
        {2, {"a.Dgraph", "Branch Access.map", "HQ Campus.map", "Sample Network.map"}},
        {0, Sorted(expected)},
    };
    for (const auto& f : filters) {
        View()->SetKindFilter(f.filter, false);
        testsupport::PumpEvents(5);
        EXPECT_EQ(Sorted(ListedNames()), Sorted(f.listed)) << "filter " << f.filter;
    }
}

TEST_F(MapBrowserViewRoadTest, DetailsSortBySizeAndDateUntilTheNextRefill) {
    ASSERT_NE(OpenBrowser(), nullptr);
    const fs::path folder = fs::path(HomeFolder()) / "sizes";
    // The ages are chosen so that name, size and date each give a different order. "c.map" and
    // "d.vsd" differ in bytes but both show "2 KB", which makes them a tie when sorting by size.
    fs::create_directories(folder);
    // name, bytes, age in hours
    const struct {
        const char* name;
        size_t bytes;
        int hours;
    } files[] = {{"a.map", 5000, 1}, {"b.map", 0, 3}, {"c.map", 1500, 2}, {"d.vsd", 1024, 4}};
    // Taken from the file clock so that subtracting the hours gives a value last_write_time
    // accepts.
    const auto now = fs::file_time_type::clock::now();
    for (const auto& f : files) {
        // Write first, date second: writing the file afterwards would set its time back to now.
        Write(folder / f.name, f.bytes);
        fs::last_write_time(folder / f.name, now - std::chrono::hours(f.hours));
    }
    // Another module asks for the folder through the GUI centre.
    GuiCenter::Instance()->ShowMapBrowserFolder(folder.string(), false);
    testsupport::PumpEvents(10);
    ASSERT_TRUE(mapbrowser::SameFolder(View()->GetShownFolder(), folder.string()));
    // The header clicks below need the details table to be the shown list.
    ViewCommand(mapbrowser::ID_VIEW_DETAILS);
    ASSERT_EQ(ListedNames(), (std::vector<std::string>{"a.map", "b.map", "c.map", "d.vsd"}));
    EXPECT_EQ(Column(1), (std::vector<std::string>{"5 KB", "1 KB", "2 KB", "2 KB"}));

    ClickHeader(1);
    // "c.map" (1500 bytes) stays ahead of "d.vsd" (1024 bytes), so rows are ordered by the size
    // shown, not by exact bytes, and equal sizes keep their earlier order.
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"b.map", "c.map", "d.vsd", "a.map"}))
        << "smallest first";
    ClickHeader(1);
    // The tied pair is still c before d: descending order is not the ascending list read
    // backwards.
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"a.map", "c.map", "d.vsd", "b.map"}))
        << "largest first";
    // A click on another column starts ascending again, although the size column was last
    // descending. Ages of 4, 3, 2 and 1 hours give d, b, c, a.
    ClickHeader(2);
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"d.vsd", "b.map", "c.map", "a.map"}))
        << "oldest first";
    ClickHeader(0);
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"a.map", "b.map", "c.map", "d.vsd"}));
    ClickHeader(0);
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"d.vsd", "c.map", "b.map", "a.map"}));
    // The entries go with their rows.
    for (int row = 0; row < List()->GetItemCount(); ++row)
        EXPECT_EQ(View()->GetEntries()[List()->GetItemEntry(row)].name, ListedNames()[row]);

    // Any refill shows the label order again.
    View()->Refill();
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"a.map", "b.map", "c.map", "d.vsd"}));
}

TEST_F(MapBrowserViewRoadTest, ShowsAFolderAgainOnlyWhenForcedOrRefreshed) {
    ASSERT_NE(OpenBrowser(), nullptr);
    const fs::path maps = MapsFolder();
    // Serves as a probe: it appears in the list only once the folder has really been read again.
    Write(maps / "new.map", 10);
    // The same folder, written with a trailing separator: nothing changes.
    View()->ShowFolder(maps.string() + "/", false);
    // The new file is on disk but not listed, so the unforced call kept the old listing.
    EXPECT_EQ(Sorted(ListedNames()), kSampleMaps);
    View()->ShowFolder(maps.string() + "/", true);
    EXPECT_EQ(ListedNames().size(), 4u);
    fs::remove(maps / "new.map");
    // The file was removed after the forced read, so the count falling from 4 to 3 shows that F5
    // reads the folder too.
    PressF5();
    EXPECT_EQ(Sorted(ListedNames()), kSampleMaps);
    // The centre's browser folder follows the view; the workspace test below relies on this when
    // it expects the value to be cleared.
    EXPECT_TRUE(mapbrowser::SameFolder(ChartroomCenter::Instance()->GetBrowserFolder(), maps.string()));

    // The recent-files pseudo folder lists the recent maps and drawings,
    // this program's map packages among them, in label order whatever
    // order they were used in.
    const fs::path recent = fs::path(HomeFolder()) / "recent";
    fs::create_directories(recent);
    // Used in the order z, a, b, m, which differs from label order, so the entries (m, b, a, z)
    // and the rows (a, b, m, z) can be told apart.
    for (const char* name : {"z.vsd", "a.dgraph", "b.map", "m.VSD"}) {
        Write(recent / name, 10);
        app->AddToRecentFileList((recent / name).c_str());
    }
    ViewCommand(mapbrowser::ID_VIEW_SMALLICON);
    View()->ShowFolder(mapbrowser::text::kRecentMaps, false);
    EXPECT_EQ(View()->GetShownFolder(), mapbrowser::text::kRecentMaps);
    EXPECT_EQ(ChartroomCenter::Instance()->GetBrowserFolder(), mapbrowser::text::kRecentMaps);
    // Only entries from this test's folder are collected, so other recent files do not disturb the
    // comparison.
    std::vector<std::string> used;
    for (const MapFileEntry& entry : View()->GetEntries())
        if (fs::path(entry.folder) == recent)
            used.push_back(entry.name);
    EXPECT_EQ(used, (std::vector<std::string>{"m.VSD", "b.map", "a.dgraph", "z.vsd"})) << "most recent first";
    // The rows give bare names without a folder, so those belonging to this test are picked out by
    // looking for them in its folder.
    std::vector<std::string> listed;
    for (const std::string& name : ListedNames())
        if (fs::exists(recent / name))
            listed.push_back(name);
    EXPECT_EQ(listed, (std::vector<std::string>{"a.dgraph", "b.map", "m.VSD", "z.vsd"}));

    // An unreadable folder lists nothing and says nothing.
    View()->ShowFolder((fs::path(HomeFolder()) / "no such folder").string(), false);
    EXPECT_TRUE(ListedNames().empty());

    // F1 asks for the view's help topic.
    std::vector<std::string> boxes;
    answers->RecordMessageBoxes(boxes);
    // Empties the call log so that a match below can only come from the F1 press.
    outside::ClearCalls();
    QTest::keyClick(List()->GetShownList(), Qt::Key_F1);
    testsupport::PumpEvents(10);
    EXPECT_TRUE(outside::WasCalled("HelpViewer::ShowTopic 133784"));

    // The standard new-file command only empties the list.
    View()->ShowFolder(maps.string(), false);
    ASSERT_EQ(ListedNames().size(), 3u);
    ViewCommand(mapbrowser::ID_FILE_NEW);
    EXPECT_TRUE(ListedNames().empty());
    // The rows are gone but the entries stay, so code must not take the entry count for the number
    // of listed items.
    EXPECT_EQ(View()->GetEntries().size(), 3u);
}

TEST_F(MapBrowserViewRoadTest, ADeletedEntryKeepsItsImageSlot) {
    ASSERT_NE(OpenBrowser(), nullptr);
    // A picture mode is needed, since only there does each entry have its own image slot.
    ViewCommand(mapbrowser::ID_VIEW_SMALLICON);
    const auto& entries = View()->GetEntries();
    ASSERT_EQ(entries.size(), 3u);
    // Copied before the deletion, so the comparison below does not depend on what happens to the
    // entry.
    const std::string gone = entries[1].FullPath();
    View()->MarkDeleted({gone});
    EXPECT_EQ(ListedNames().size(), 2u);
    EXPECT_EQ(List()->GetImageCount(), 3);
    for (int row = 0; row < List()->GetItemCount(); ++row) {
        // With entry 1 gone, the two rows left still use slots 0 and 2. Closing the gap would
        // leave entry 2 pointing past the last picture.
        EXPECT_EQ(List()->GetItemImage(row), List()->GetItemEntry(row));
        EXPECT_NE(entries[List()->GetItemEntry(row)].FullPath(), gone);
    }
}

TEST_F(MapBrowserViewRoadTest, HoveringFollowsTheItemsOnlyWithTipsOn) {
    ASSERT_NE(OpenBrowser(), nullptr);
    ViewCommand(mapbrowser::ID_VIEW_DETAILS);
    QTreeView* tree = List()->GetDetailsList();
    // visualRect gives viewport coordinates, which is why the mouse moves are sent to the viewport
    // and not to the tree itself.
    const QPoint first = tree->visualRect(List()->GetModel()->index(0, 0)).center();
    const QPoint second = tree->visualRect(List()->GetModel()->index(1, 0)).center();
    // The command toggles, so it is sent only when tips are off; sending it regardless could
    // switch them off.
    if (!View()->IsShowTip())
        ViewCommand(mapbrowser::ID_THUMBNIAL_SHOWTIP);
    QTest::mouseMove(tree->viewport(), first);
    EXPECT_EQ(View()->GetHoverItem(), 0);
    QTest::mouseMove(tree->viewport(), second);
    EXPECT_EQ(View()->GetHoverItem(), 1);
    // Three pixels above the bottom edge, below the last of the few rows, where no item lies; -1
    // stands for no item.
    QTest::mouseMove(tree->viewport(), QPoint(5, tree->viewport()->height() - 3));
    EXPECT_EQ(View()->GetHoverItem(), -1);

    // Tips off: moves no longer follow the items, and the choice is kept.
    ViewCommand(mapbrowser::ID_THUMBNIAL_SHOWTIP);
    EXPECT_FALSE(View()->IsShowTip());
    QTest::mouseMove(tree->viewport(), first);
    // The pointer is over row 0, which gave 0 while tips were on.
    EXPECT_EQ(View()->GetHoverItem(), -1);
    // The default passed is the opposite of the expected value, here and below, so a missing
    // setting fails the check instead of passing by accident.
    EXPECT_FALSE(CConf("canvas.ini").GetBoolValue("PreviewMap", "ShowTip", true));
    ViewCommand(mapbrowser::ID_THUMBNIAL_SHOWTIP);
    EXPECT_TRUE(CConf("canvas.ini").GetBoolValue("PreviewMap", "ShowTip", false));
}

TEST_F(MapBrowserViewRoadTest, ANewWindowStartsInTheLastModeAndGoesWithTheWorkspace) {
    CThumbnailWnd* browser = OpenBrowser();
    ASSERT_NE(browser, nullptr);
    // The mode belongs to the process, not the window, so it must outlive the close below.
    ViewCommand(mapbrowser::ID_VIEW_DETAILS);
    browser->SendMessage(WM_CLOSE);
    // Lets the close run to its end before the frame's pointer is checked; browser is not used
    // again after this.
    testsupport::PumpEvents(20);
    EXPECT_EQ(frame->GetThumbnailWnd(), nullptr) << "no stale pointer to the closed window";
    EXPECT_FALSE(GuiCenter::Instance()->IsMapBrowserActive());

    ASSERT_NE(OpenBrowser(), nullptr);
    EXPECT_EQ(List()->GetMode(), 4);
    EXPECT_EQ(List()->GetColumnTitle(1), "Size");
    EXPECT_EQ(Sorted(ListedNames()), kSampleMaps);
    ViewCommand(mapbrowser::ID_VIEW_SMALLICON); // as the next road expects it
    PressF5();
    // Makes sure there is a folder to clear, otherwise the last check would pass without the
    // workspace closing having done anything.
    ASSERT_FALSE(ChartroomCenter::Instance()->GetBrowserFolder().empty());

    // The window is still open here, so closing the workspace alone has to take it down and clear
    // the centre's folder.
    Command(shell::ID_CLOSE_WORKSPACE);
    testsupport::PumpEvents(20);
    EXPECT_EQ(frame->GetThumbnailWnd(), nullptr);
    EXPECT_TRUE(ChartroomCenter::Instance()->GetBrowserFolder().empty());
}

} // namespace
