// The event console through the real start-up: opened from the ribbon, it
// lists the events that reach the program's event viewer with their fields,
// takes new and repeated events as they come, groups them by a field, keeps
// one row per event when the log reloads, and goes with its window. And the
// map's collaboration commands, which need a shared workspace: they say so
// once and leave the map as it was.
#include "MapRoad.h"

#include "mapcommands/CollaborationCmdTarget.h"
#include "mapcommands/events/CEventPropertiesDlg.h"
#include "mapcommands/events/CEventReportView.h"
#include "outside/collaboration/GuiCollaborationCenter.h"
#include "outside/eventlog/EventViewer.h"
#include "resdeck/Resdeck.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QHeaderView>
#include <QListWidget>
#include <QMimeData>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace maproad;
using namespace mapcommands::events;
using QV_Event::EventViewer;
using QV_Event::RaisedEvent;

// One id serves the ribbon button, the check state read by Checked() and the direct Command()
// calls, so all the tests reach the same toggle.
constexpr UINT kEventConsole = 33110;

// The interface is fixed at Gi0/0, so the tests' events differ by name, device, criticality and
// message. Raising the same name on the same device again is how they make a repeat, even when the
// message differs.
RaisedEvent Raised(const std::string& name, const std::string& device, int criticality,
                   const std::string& message) {
    RaisedEvent r;
    r.eventName = name;
    r.device = device;
    r.interfaceName = "Gi0/0";
    r.criticality = criticality;
    r.message = message;
    return r;
}

// The helpers look the console up through the frame on each call, because tests close it and have
// it made again. A view or tree pointer taken earlier holds only as long as that console stays
// open.
class EventConsoleRoadTest : public MapRoadTest {
protected:
    // Gives null when there is no event frame and also when its active view is of another class,
    // so callers assert on the result before using it.
    CEventReportView* Console() {
        CEventChildFrame* console = frame->GetEventFrame();
        return console ? dynamic_cast<CEventReportView*>(console->GetActiveView()) : nullptr;
    }
    // Runs the command's own update handler on the frame and reads back the check mark it set, the
    // way a menu or ribbon does before it is drawn. A command that sets no check reads as
    // unchecked.
    bool Checked(UINT id) {
        CCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(frame, FALSE);
        return ui.m_nCheck != 0;
    }
    // The rows as shown: "[group]" for a group row, else the visible cells
    // of the given columns joined by '|'.
    static std::vector<std::string> Shown(CEventReportView& view, std::vector<int> columns) {
        std::vector<std::string> out;
        QTreeWidget* tree = view.GetReportControl();
        // The text comes from the row item, not from the screen, so a hidden column still gives
        // its text. The columns appear in the order the caller lists them.
        auto cells = [&columns](const QTreeWidgetItem* row) {
            std::string s;
            // The separator is added only once something has been written, so empty leading cells
            // leave no trace: "", "a", "b" gives "a|b", not "|a|b". An empty cell further on keeps
            // its separator.
            for (int c : columns)
                s += (s.empty() ? "" : "|") + row->text(c).toStdString();
            return s;
        };
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* top = tree->topLevelItem(i);
            // A row with a record is an event; one without is a group header, whose event rows are
            // its direct children. This is how one helper reads both the flat and the grouped
            // list.
            if (view.RecordOf(top)) {
                out.push_back(cells(top));
                continue;
            }
            out.push_back("[" + top->text(0).toStdString() + "]");
            for (int j = 0; j < top->childCount(); ++j)
                out.push_back(cells(top->child(j)));
        }
        return out;
    }
    EventViewer* Viewer() { return app->GetEventViewer(); }
};

// One console is followed all the way through, so the counts build on each other: 2 rows at
// opening, 3 after the new fan event (the repeat adds none), 23 after twenty probes, and still 23
// when it is opened again.
TEST_F(EventConsoleRoadTest, TheRibbonOpensTheConsoleWithTheEventsThatReachedTheProgram) {
    // Both events are raised before any console exists, so their rows can only come from what the
    // viewer already holds, not from notices of new events.
    EventViewer::Raise(Raised("CPU high", "R1", QV_Event::kWarning, "cpu 85%"));
    EventViewer::Raise(Raised("Link down", "R2", QV_Event::kCritical, "Gi0/0 down"));

    QAction* button = RibbonAction(kEventConsole);
    ASSERT_NE(button, nullptr) << "the ribbon offers the event console";
    button->trigger();
    testsupport::PumpEvents(10);
    CEventReportView* view = Console();
    ASSERT_NE(view, nullptr);
    CString title;
    frame->GetEventFrame()->GetWindowText(title);
    EXPECT_EQ(title.str(), "Event Console");
    EXPECT_TRUE(Checked(kEventConsole));
    // This order sets the order of the parts in the expected strings: number, device, interface,
    // name, criticality, message, count.
    const std::vector<int> fields = {kColNumber,      kColDevice,  kColInterface, kColName,
                                     kColCriticality, kColMessage, kColCount};
    EXPECT_EQ(Shown(*view, fields), (std::vector<std::string>{"1|R1|Gi0/0|CPU high|Warning|cpu 85%|1",
                                                              "2|R2|Gi0/0|Link down|Critical|Gi0/0 down|1"}));
    // The interface text was compared above although its column is hidden, because Shown reads the
    // items.
    EXPECT_TRUE(view->GetReportControl()->isColumnHidden(kColInterface)) << "shown only when chosen";
    EXPECT_FALSE(view->GetReportControl()->isColumnHidden(kColDevice));

    // Events that reach the viewer while the console is open: a new one
    // gets a row, a repeat counts up in its own row.
    EventViewer::Raise(Raised("Fan failed", "SW1", QV_Event::kError, "fan 2"));
    // Same name and device as the first event, with a new message: row 1 keeps its number and
    // place, takes "cpu 97%" and counts 2, while the fan event becomes row 3.
    EventViewer::Raise(Raised("CPU high", "R1", QV_Event::kWarning, "cpu 97%"));
    // Notices of raised events wait in the event queue, so the rows are compared only after it has
    // been pumped.
    testsupport::PumpEvents(10);
    EXPECT_EQ(Shown(*view, {kColNumber, kColMessage, kColCount}),
              (std::vector<std::string>{"1|cpu 97%|2", "2|Gi0/0 down|1", "3|fan 2|1"}));

    // The log may tell from any thread: the rows are still made here.
    std::thread worker([] {
        // The devices SW0 to SW19 make twenty different events; with one device name they would be
        // repeats counted in a single row.
        for (int i = 0; i < 20; ++i)
            EventViewer::Raise(
                Raised("Probe failed", "SW" + std::to_string(i), QV_Event::kNotice, "no answer"));
    });
    // Joined before pumping, so that all twenty events have been raised when this thread handles
    // their notices. That makes the count exact: 3 + 20 = 23.
    worker.join();
    testsupport::PumpEvents(10);
    EXPECT_EQ(view->GetReportControl()->topLevelItemCount(), 23);

    // The ribbon button puts the console away with its field chooser and
    // its tab, the window used before it (the map, not the start page made
    // first) comes to the front, and the next press shows the events again.
    auto consoleTabs = [this] {
        // Each matching title adds 1, so 0 means the tab is gone and a second console would show
        // up as 2.
        int n = 0;
        for (int i = 0; i < frame->GetTabClient().GetItemCount(); ++i)
            n += frame->GetTabClient().GetItemText(i).str() == "Event Console";
        return n;
    };
    Console()->ToggleFieldChooser();
    // A QPointer turns null if the window is destroyed, so the later check can accept either
    // outcome, destroyed or merely hidden, without touching a dead pointer.
    QPointer<QWidget> chooser = frame->GetEventFrame()->GetFieldChooserList()->window();
    ASSERT_TRUE(chooser->isVisible());
    ASSERT_EQ(consoleTabs(), 1);
    button->trigger();
    testsupport::PumpEvents(10);
    EXPECT_FALSE(Checked(kEventConsole));
    EXPECT_TRUE(chooser.isNull() || !chooser->isVisible()) << "the chooser goes with the console";
    EXPECT_EQ(consoleTabs(), 0);

    // The start page is made first and the map is used last, so the two rules "first made" and
    // "last used" would pick different windows. The final check on the active frame tells them
    // apart.
    frame->ShowStartPage();
    OpenMap m = Open(package);
    ASSERT_NE(m.frame, nullptr);
    button->trigger();
    testsupport::PumpEvents(10);
    EXPECT_TRUE(Checked(kEventConsole));
    // The view is looked up again rather than taken from the variable above, since that one
    // belongs to the console that was put away.
    ASSERT_NE(Console(), nullptr);
    EXPECT_EQ(frame->MDIGetActive(), frame->GetEventFrame());
    // The events outlive the console because the viewer keeps them; the new console fills its rows
    // from there.
    EXPECT_EQ(Console()->GetReportControl()->topLevelItemCount(), 23);
    EXPECT_EQ(consoleTabs(), 1);
    button->trigger();
    testsupport::PumpEvents(10);
    EXPECT_EQ(consoleTabs(), 0);
    EXPECT_EQ(frame->MDIGetActive(), m.frame);
}

// Image i of the rows' strip as a row shows it: the strip's magenta clear.
QImage StripImage(int index) {
    // The pictures lie side by side in one strip, so picture i starts at x = i * kEventImageSize:
    // the third one, index 2, starts two widths in. ARGB32 gives the copy an alpha channel to
    // clear and the same format as Shows().
    QImage image = resdeck::Bitmap(IDB_EVENT_IMAGES)
                       .copy(index * kEventImageSize, 0, kEventImageSize, kEventImageSize)
                       .toImage()
                       .convertToFormat(QImage::Format_ARGB32);
    // qRgb gives a fully opaque magenta, so just those pixels match. They become 0, fully
    // transparent, and the comparison of images takes the alpha into account.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == qRgb(255, 0, 255))
                image.setPixel(x, y, 0);
    return image;
}

// The icon is drawn at the strip's picture size and in the same format as StripImage, since images
// of different size or format would not compare as equal.
QImage Shows(const QIcon& icon) {
    return icon.pixmap(kEventImageSize, kEventImageSize).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST_F(EventConsoleRoadTest, RowsShowTheirReadMarkTheSelectedRowItsMarkAndColourAndTheTabItsIcon) {
    EventViewer::Raise(Raised("CPU high", "R1", QV_Event::kWarning, "cpu 85%"));
    EventViewer::Raise(Raised("Link down", "R2", QV_Event::kCritical, "Gi0/0 down"));
    // No events are pumped after the command, so the rows for events already logged must be there
    // as soon as it returns.
    Command(kEventConsole);
    CEventReportView* view = Console();
    ASSERT_NE(view, nullptr);
    QTreeWidget* tree = view->GetReportControl();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    QTreeWidgetItem* first = tree->topLevelItem(0);
    QTreeWidgetItem* second = tree->topLevelItem(1);
    // If both pictures were the same, for instance both blank, the comparisons below would pass
    // whatever mark a row showed.
    ASSERT_NE(StripImage(kImageUnread), StripImage(kImageSelectedRow)) << "the strip has both pictures";
    EXPECT_EQ(Shows(first->icon(kColSelected)), StripImage(kImageUnread));
    EXPECT_EQ(Shows(second->icon(kColSelected)), StripImage(kImageUnread));

    // Selecting a row marks it and keeps its event's colour under the mark.
    tree->setCurrentItem(second);
    testsupport::PumpEvents(5);
    EXPECT_EQ(Shows(second->icon(kColSelected)), StripImage(kImageSelectedRow));
    EXPECT_EQ(Shows(first->icon(kColSelected)), StripImage(kImageUnread));
    // The picture is taken of the viewport alone because visualItemRect is in viewport
    // coordinates, without the header above it.
    const QRect row = tree->visualItemRect(second);
    const QImage shown = tree->viewport()->grab().toImage();
    // A COLORREF keeps red in its lowest byte while Qt's packed colours keep blue there, so the
    // channels are taken out one by one. The sample lies 4 pixels in from the right edge at the
    // row's middle height, and must show the event's colour rather than a selection colour.
    const COLORREF colour = EventRowColour(*view->RecordOf(second)->item, true);
    EXPECT_EQ(QColor(shown.pixel(tree->viewport()->width() - 4, row.center().y())),
              QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
    // The row that loses the selection goes back to the unread mark, not the read one: being
    // selected does not by itself count as having been read.
    tree->setCurrentItem(first);
    testsupport::PumpEvents(5);
    EXPECT_EQ(Shows(second->icon(kColSelected)), StripImage(kImageUnread));
    EXPECT_EQ(Shows(first->icon(kColSelected)), StripImage(kImageSelectedRow));

    // The console's tab shows its own icon.
    CXTPTabClientWorkspace* tabs = nullptr;
    int at = -1;
    // The tab may be in any of the workspaces. The outer loop stops as soon as an index is found,
    // before tabs is set again, so tabs and at belong to the same workspace.
    for (int w = 0; w < frame->GetTabClient().GetWorkspaceCount() && at < 0; ++w) {
        tabs = frame->GetTabClient().GetWorkspace(w);
        for (int i = 0; i < tabs->GetItemCount(); ++i)
            if (tabs->GetItem(i) == frame->GetEventFrame())
                at = i;
    }
    ASSERT_GE(at, 0);
    // Without this check a missing icon could compare equal to a tab that has none.
    ASSERT_TRUE(resdeck::HasIcon(IDI_EVENTVIEW));
    EXPECT_EQ(Shows(tabs->GetTabBar()->tabIcon(at)), Shows(resdeck::Icon(IDI_EVENTVIEW)));
}

TEST_F(EventConsoleRoadTest, TheHeaderMenuGroupsTheEventsByAFieldAndHidesAField) {
    // The first event is on R2 and the second on R1, so an order of groups by device differs from
    // the order in which the events came.
    EventViewer::Raise(Raised("CPU high", "R2", QV_Event::kWarning, "cpu 85%"));
    EventViewer::Raise(Raised("Link down", "R1", QV_Event::kCritical, "down"));
    EventViewer::Raise(Raised("Fan failed", "R2", QV_Event::kCritical, "fan 2"));
    Command(kEventConsole);
    CEventReportView* view = Console();
    ASSERT_NE(view, nullptr);

    // The menu answers follow this variable: later steps only assign a new command to it and open
    // the menu again. It must therefore live as long as menus are being answered.
    int choose = ID_EVENT_GROUP_BY;
    AnswerMenusWith(choose);
    view->ShowHeaderMenu(kColDevice, CPoint(10, 10));
    // R1 comes before R2 although R2's event was raised first; inside a group the rows keep the
    // order in which they were raised.
    EXPECT_EQ(Shown(*view, {kColName}), (std::vector<std::string>{"[Device: R1]", "Link down", "[Device: R2]",
                                                                  "CPU high", "Fan failed"}));
    // Grouping by a second field replaces the first grouping instead of nesting in it: the events
    // sit directly under the criticality groups.
    view->ShowHeaderMenu(kColCriticality, CPoint(10, 10));
    EXPECT_EQ(Shown(*view, {kColName}),
              (std::vector<std::string>{"[Criticality: Critical]", "Link down", "Fan failed",
                                        "[Criticality: Warning]", "CPU high"}));
    choose = ID_EVENT_HIDE_COLUMN;
    view->ShowHeaderMenu(kColMessage, CPoint(10, 10));
    EXPECT_TRUE(view->GetReportControl()->isColumnHidden(kColMessage));
    // The menu has one command per column, the first id plus the column's number, and choosing a
    // hidden column shows it again. The menu is opened on the device header because the message
    // header is hidden by now.
    choose = ID_EVENT_COLUMN_FIRST + kColMessage;
    view->ShowHeaderMenu(kColDevice, CPoint(10, 10));
    EXPECT_FALSE(view->GetReportControl()->isColumnHidden(kColMessage));
    // Clearing the grouping brings back the flat list in the order the events were raised.
    choose = ID_EVENT_CLEAR_GROUPING;
    view->ShowHeaderMenu(kColDevice, CPoint(10, 10));
    EXPECT_EQ(Shown(*view, {kColName}), (std::vector<std::string>{"CPU high", "Link down", "Fan failed"}));
}

// Rows grouped by a field show their marks as ungrouped rows do: the read
// mark of a read event, the unread mark of another, the selected row's mark,
// each inside the "Selected" column where the engineer sees it.
TEST_F(EventConsoleRoadTest, GroupedRowsShowTheirReadAndSelectedMarks) {
    EventViewer::Raise(Raised("CPU high", "R2", QV_Event::kWarning, "cpu 85%"));
    EventViewer::Raise(Raised("Link down", "R1", QV_Event::kCritical, "down"));
    EventViewer::Raise(Raised("Fan failed", "R2", QV_Event::kCritical, "fan 2"));
    Command(kEventConsole);
    CEventReportView* view = Console();
    ASSERT_NE(view, nullptr);
    QTreeWidget* tree = view->GetReportControl();
    // The read flag is set on the records before grouping, so the marks checked later show that
    // the grouped rows take it from the record. Only "Link down" is read.
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (EventRecord* record = view->RecordOf(tree->topLevelItem(i)))
            record->read = record->item->GetEventName() == "Link down";
    int choose = ID_EVENT_GROUP_BY;
    AnswerMenusWith(choose);
    view->ShowHeaderMenu(kColDevice, CPoint(10, 10));
    testsupport::PumpEvents(5);

    // The rows are collected after grouping, by event name, from the children of the group rows.
    // The names are unique here, so three entries mean that no event is missing and the at() calls
    // below cannot throw.
    std::map<std::string, QTreeWidgetItem*> rows;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j)
            rows[tree->topLevelItem(i)->child(j)->text(kColName).toStdString()] =
                tree->topLevelItem(i)->child(j);
    ASSERT_EQ(rows.size(), 3u) << "three rows under their devices";
    tree->setCurrentItem(rows.at("Fan failed"));
    testsupport::PumpEvents(5);
    // The edges are in viewport coordinates, like the cell rectangles they are compared with
    // below.
    const int left = tree->header()->sectionViewportPosition(kColSelected);
    const int right = left + tree->header()->sectionSize(kColSelected);
    // "Fan failed" is unread as well as selected, so its case shows that the selection mark takes
    // precedence over the read state.
    const struct {
        const char* row;
        int image;
    } cases[] = {{"Link down", kImageRead}, {"CPU high", kImageUnread}, {"Fan failed", kImageSelectedRow}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        QTreeWidgetItem* row = rows.at(c.row);
        EXPECT_EQ(Shows(row->icon(kColSelected)), StripImage(c.image));
        const QRect cell = tree->visualRect(tree->indexFromItem(row, kColSelected));
        // Child rows are indented, which can push a mark out of a narrow column. For example, a
        // cell starting at 20 with a 16 pixel mark ends at 36 and would not fit a column that ends
        // at 24.
        EXPECT_GE(cell.left(), left);
        EXPECT_LE(cell.left() + kEventImageSize, right) << "the mark fits its column";
    }
}

// The log's reload replaces its items: the console must show each event once
// and no row may keep an item the log let go.
TEST_F(EventConsoleRoadTest, AReloadOfTheLogShowsEachEventOnceAndAClearEmptiesTheConsole) {
    EventViewer::Raise(Raised("CPU high", "R1", QV_Event::kWarning, "cpu 85%"));
    EventViewer::Raise(Raised("Link down", "R2", QV_Event::kCritical, "down"));
    Command(kEventConsole);
    CEventReportView* view = Console();
    ASSERT_NE(view, nullptr);
    // Saved first, so that the reload finds both events in the store.
    ASSERT_TRUE(Viewer()->Save());
    ASSERT_TRUE(Viewer()->Reload());
    testsupport::PumpEvents(5);
    EXPECT_EQ(Shown(*view, {kColNumber, kColName}), (std::vector<std::string>{"1|CPU high", "2|Link down"}));
    // The row texts would look the same with old items behind them, so each record's item is also
    // checked against those the viewer holds now.
    for (int i = 0; i < view->GetReport().GetRecordCount(); ++i)
        EXPECT_TRUE(Viewer()->HasEvent(view->GetReport().GetRecord(i)->item)) << i;
    // A repeat after the reload reaches the row of the reloaded item.
    EventViewer::Raise(Raised("CPU high", "R1", QV_Event::kWarning, "cpu 99%"));
    testsupport::PumpEvents(5);
    EXPECT_EQ(Shown(*view, {kColNumber, kColCount}), (std::vector<std::string>{"1|2", "2|1"}));

    // An event that goes before its notice arrives leaves no row behind.
    EventViewer::Raise(Raised("Fan failed", "SW1", QV_Event::kError, "fan 2"));
    // Nothing is pumped between the raise and the clear: the notice of the new event is still
    // waiting when the event itself is gone. Pumping in between would turn this into a plain clear
    // of three rows.
    Viewer()->Clear();
    testsupport::PumpEvents(5);
    EXPECT_EQ(view->GetReportControl()->topLevelItemCount(), 0);
    EXPECT_EQ(view->GetReport().GetRecordCount(), 0);
}

TEST_F(EventConsoleRoadTest, DeletingARowDeletesItsEventFromTheStoreAndAClosedConsoleIsMadeAgain) {
    EventViewer::Raise(Raised("CPU high", "R1", QV_Event::kWarning, "cpu 85%"));
    EventViewer::Raise(Raised("Link down", "R2", QV_Event::kCritical, "down"));
    Command(kEventConsole);
    CEventReportView* view = Console();
    ASSERT_NE(view, nullptr);
    QTreeWidget* tree = view->GetReportControl();
    tree->topLevelItem(0)->setSelected(true);
    int choose = ID_EVENT_DELETE;
    AnswerMenusWith(choose);
    // The question comes up while ShowRowMenu runs, so its answer has to be prepared before the
    // menu is opened.
    answers->AnswerMessageBox(kDeleteQuestion, IDYES);
    view->ShowRowMenu(view->RecordOf(tree->topLevelItem(0)), CPoint(10, 10));
    EXPECT_EQ(Shown(*view, {kColName}), (std::vector<std::string>{"Link down"}));
    EXPECT_EQ(Viewer()->GetEvents().size(), 1u);
    // The test never calls Save(), so the deletion itself must have written the store.
    EXPECT_EQ(ReadBytes(Viewer()->GetStoreFile()).find("CPU high"), std::string::npos) << "saved";

    // The console's view and tree go with its frame; from here on only fresh lookups through the
    // frame are used.
    frame->GetEventFrame()->SendMessage(WM_CLOSE);
    testsupport::PumpEvents(10);
    EXPECT_EQ(frame->GetEventFrame(), nullptr);
    EventViewer::Raise(Raised("Fan failed", "SW1", QV_Event::kError, "fan 2")); // dropped: no console
    testsupport::PumpEvents(5);
    // The new console also lists "Fan failed", raised while none was open: only its notice was
    // lost, the viewer kept the event.
    EXPECT_EQ(frame->SendMessage(WM_SHOW_EVENT_CONSOLE), 1);
    ASSERT_NE(Console(), nullptr);
    EXPECT_EQ(Shown(*Console(), {kColName}), (std::vector<std::string>{"Link down", "Fan failed"}));
}

TEST_F(EventConsoleRoadTest, TheInformationOfARowTakesJournalNotesAndTheStoreKeepsThem) {
    EventViewer::Raise(Raised("CPU high", "R1", QV_Event::kWarning, "cpu 85%"));
    Command(kEventConsole);
    CEventReportView* view = Console();
    ASSERT_NE(view, nullptr);
    std::vector<std::string> grid;
    // The dialog runs inside ShowRowMenu and is gone when that returns, so the handler notes what
    // it saw in these locals and the checks follow afterwards.
    bool openAfterFirstOk = false, closedAfterSecondOk = false;
    answers->AnswerMessageBox(EventJournalList::kEmptyNoteText, IDOK);
    answers->AnswerDialog("CEventPropertiesDlg", [&](win32::ModalContext& dlg) {
        dlg.SetItemText(CEventPropertiesDlg::IDC_JOURNAL_EDIT, "   ");
        dlg.Press(CEventPropertiesDlg::IDC_JOURNAL_ADD); // refused
        dlg.SetItemText(CEventPropertiesDlg::IDC_JOURNAL_EDIT, "  checked the cable ");
        // The first OK finds a typed note, so it adds it and leaves the dialog open; the second
        // finds nothing left to add and closes it.
        dlg.Press(IDOK); // adds the typed note and stays
        openAfterFirstOk = !dlg.Ended();
        dlg.Press(IDOK);
        closedAfterSecondOk = dlg.Ended();
    });
    int choose = ID_EVENT_INFORMATION;
    AnswerMenusWith(choose);
    QTreeWidget* tree = view->GetReportControl();
    view->ShowRowMenu(view->RecordOf(tree->topLevelItem(0)), CPoint(10, 10));
    EXPECT_TRUE(openAfterFirstOk);
    EXPECT_TRUE(closedAfterSecondOk);
    const QV_Event::EventItem* item = Viewer()->GetEvents().begin()->second;
    // The three blanks added nothing, and "  checked the cable " was stored once without the
    // spaces around it.
    ASSERT_EQ(item->GetJournal().size(), 1u) << "the blank note was refused";
    EXPECT_EQ(item->GetJournal()[0].content, "checked the cable");
    EXPECT_NE(ReadBytes(Viewer()->GetStoreFile()).find("checked the cable"), std::string::npos);
}

// An event's properties are one sheet with two pages: the information
// grid on "Information", the notes and their controls on "Journal".
TEST_F(EventConsoleRoadTest, TheEventSheetHasAnInformationAndAJournalPage) {
    EventViewer::Raise(Raised("CPU high", "R1", QV_Event::kWarning, "cpu 85%"));
    Command(kEventConsole);
    CEventReportView* view = Console();
    ASSERT_NE(view, nullptr);
    std::string title;
    std::vector<std::string> tabs, grid;
    bool gridOnFirst = false, journalOnSecond = false;
    answers->AnswerDialog("CEventPropertiesDlg", [&](win32::ModalContext& d) {
        auto* sheet = static_cast<CEventPropertiesDlg*>(static_cast<CDialog*>(d.Object()));
        CString text;
        sheet->GetWindowText(text);
        title = text.str();
        QTabWidget* pages = sheet->GetPages();
        // A failed ASSERT in here leaves only this handler, not the test; the comparisons after
        // ShowRowMenu then fail on the values that were not filled in.
        ASSERT_NE(pages, nullptr);
        for (int i = 0; i < pages->count(); ++i)
            tabs.push_back(pages->tabText(i).toStdString());
        CWnd* gridWnd = sheet->GetDlgItem(CEventPropertiesDlg::IDC_EVENT_GRID);
        CWnd* note = sheet->GetDlgItem(CEventPropertiesDlg::IDC_JOURNAL_EDIT);
        ASSERT_TRUE(gridWnd && note && pages->count() == 2);
        // GetDlgItem finds a control wherever it sits in the sheet, so its place on the right page
        // is proved by the page being an ancestor of its widget.
        gridOnFirst = pages->widget(0)->isAncestorOf(gridWnd->GetWidget());
        journalOnSecond = pages->widget(1)->isAncestorOf(note->GetWidget()) &&
                          pages->widget(1)->isAncestorOf(
                              sheet->GetDlgItem(CEventPropertiesDlg::IDC_JOURNAL_ADD)->GetWidget());
        // The cast gives null if the grid is no tree widget; the loop then adds nothing and the
        // comparison of the rows fails instead of the test crashing. Only the first four rows are
        // read.
        auto* cells = qobject_cast<QTreeWidget*>(gridWnd->GetWidget());
        for (int r = 0; cells && r < cells->topLevelItemCount() && r < 4; ++r)
            grid.push_back(cells->topLevelItem(r)->text(0).toStdString() + "=" +
                           cells->topLevelItem(r)->text(1).toStdString());
        d.Press(IDCANCEL);
    });
    int choose = ID_EVENT_INFORMATION;
    AnswerMenusWith(choose);
    view->ShowRowMenu(view->RecordOf(view->GetReportControl()->topLevelItem(0)), CPoint(10, 10));
    EXPECT_EQ(title, kEventSheetTitle);
    EXPECT_EQ(tabs, (std::vector<std::string>{"Information", "Journal"}));
    EXPECT_TRUE(gridOnFirst);
    EXPECT_TRUE(journalOnSecond);
    EXPECT_EQ(grid, (std::vector<std::string>{"Device=R1", "Interface=Gi0/0", "Event Name=CPU high",
                                              "Message=cpu 85%"}));
}

// Rows are dragged in the console's own format, and dropped on a row they
// move before it: a drop on the first row puts them first.
TEST_F(EventConsoleRoadTest, DraggedRowsCarryTheirCellsAndDropBeforeARow) {
    EventViewer::Raise(Raised("CPU high", "R1", QV_Event::kWarning, "cpu 85%"));
    EventViewer::Raise(Raised("Link down", "R2", QV_Event::kCritical, "Gi0/0 down"));
    EventViewer::Raise(Raised("Fan failed", "SW1", QV_Event::kError, "fan 2"));
    Command(kEventConsole);
    CEventReportView* view = Console();
    ASSERT_NE(view, nullptr);
    QTreeWidget* tree = view->GetReportControl();
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    tree->topLevelItem(1)->setSelected(true);
    tree->topLevelItem(2)->setSelected(true);

    // The test owns the dragged data, and the drag events below only point to it, so it must live
    // until the drop has been handled.
    std::unique_ptr<QMimeData> dragged(view->DragRows(tree->selectedItems()));
    EXPECT_EQ(dragged->formats(), QStringList{"EventReportView"});
    const std::string carried = dragged->data("EventReportView").toStdString();
    // Each row ends with one line feed, so two rows give two. The tabs in the searches below pin
    // whole cells: "\t2\t" cannot match inside a 12.
    EXPECT_EQ(std::count(carried.begin(), carried.end(), '\n'), 2) << carried;
    EXPECT_NE(carried.find("\t2\tR2\t"), std::string::npos) << carried;
    EXPECT_NE(carried.find("\t3\tSW1\t"), std::string::npos) << carried;
    EXPECT_NE(carried.find("\tfan 2\t1"), std::string::npos) << carried;

    // The drop as the tree gets it from a drag over its first row's top.
    const QPoint at = tree->visualItemRect(tree->topLevelItem(0)).topLeft() + QPoint(20, 2);
    // Enter, move and drop are sent in the order of a real drag, and to the viewport, because that
    // is the widget of a scroll area that receives them.
    QDragEnterEvent enter(at, Qt::MoveAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tree->viewport(), &enter);
    QDragMoveEvent move(at, Qt::MoveAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tree->viewport(), &move);
    EXPECT_TRUE(move.isAccepted()) << "the console takes its own rows";
    QDropEvent drop(QPointF(at), Qt::MoveAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tree->viewport(), &drop);
    // The moved rows keep their order among themselves and their numbers: 1, 2, 3 becomes 2, 3, 1,
    // so the number names the event and not its position.
    EXPECT_EQ(Shown(*view, {kColNumber, kColName}),
              (std::vector<std::string>{"2|Link down", "3|Fan failed", "1|CPU high"}));
    EXPECT_EQ(tree->selectedItems().size(), 2) << "the moved rows stay selected";
}

// The field chooser floats over the main frame: another tab brought to the
// front hides it, the console brought back shows it again.
TEST_F(EventConsoleRoadTest, TheFieldChooserHidesWhileAnotherTabIsActive) {
    Command(kEventConsole);
    CEventReportView* view = Console();
    ASSERT_NE(view, nullptr);
    CEventChildFrame* console = frame->GetEventFrame();
    view->ToggleFieldChooser();
    testsupport::PumpEvents(5);
    ASSERT_TRUE(console->GetFieldChooser()->isVisible());

    OpenMap m = Open(package);
    ASSERT_NE(m.Page(), nullptr);
    testsupport::PumpEvents(5);
    EXPECT_FALSE(console->GetFieldChooser()->isVisible()) << "the map's tab is in front";
    // Two states are kept apart: isVisible() is what is on screen now, IsFieldChooserShown() is
    // whether the chooser is open and should return with the console.
    EXPECT_TRUE(console->IsFieldChooserShown()) << "still open";

    console->MDIActivate();
    testsupport::PumpEvents(5);
    EXPECT_TRUE(console->GetFieldChooser()->isVisible());

    // Closed while in front, it stays closed when the console comes back.
    view->ToggleFieldChooser();
    // The map goes to the front and the console comes back, the same switch that showed the
    // chooser above; now that it has been closed, the switch must not open it.
    m.Page()->GetParentFrame()->ActivateFrame();
    console->MDIActivate();
    testsupport::PumpEvents(5);
    EXPECT_FALSE(console->GetFieldChooser()->isVisible());
    answers->AnswerMessageBox("Save changes", IDNO);
}

TEST_F(EventConsoleRoadTest, TheMapsCollaborationCommandsSayOnceThatCollaborationIsNotHereAndChangeNothing) {
    OpenMap m = Open(package);
    ASSERT_NE(m.Page(), nullptr);
    CTopologyView* view = m.Page();
    ASSERT_FALSE(m.doc->IsModified());
    // TRUE has a command without a handler disabled, so a command counts as offered only if
    // something handles it and leaves it enabled.
    auto enabled = [view](UINT id) {
        CCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(view, TRUE);
        return ui.m_bEnabled != FALSE;
    };
    // A local workspace: the map commands are offered, the shared
    // workspace's device and root commands are not.
    EXPECT_TRUE(enabled(34006));
    EXPECT_TRUE(enabled(34007));
    for (UINT id : {34167u, 33097u, 33469u, 33472u, 33619u, 34057u})
        EXPECT_FALSE(enabled(id)) << id;

    std::vector<std::string> told;
    answers->RecordMessageBoxes(told);
    // The list is emptied before each command, so comparing it with a single text also fails if
    // one command tells twice.
    for (UINT id : {34006u, 34007u, 34008u}) {
        told.clear();
        view->SendMessage(WM_COMMAND, id, 0);
        testsupport::PumpEvents(5);
        EXPECT_EQ(told, (std::vector<std::string>{
                            outside::NotAvailableText(GuiCollaborationCenter::kSharedWorkspace)}))
            << id;
    }

    // The network-device commands reach the centre for a router only.
    const std::pair<const char*, size_t> devices[] = {{"HQ-WAN-R1", 1}, {"HQ-WEB1", 0}};
    // The second value is the number of notices expected: one for the router HQ-WAN-R1, none for
    // HQ-WEB1. Each device is selected before the command is sent, because the command works on
    // the selection.
    for (const auto& [name, notices] : devices) {
        CCompDevice* device = m.Map()->GetMapCompFinder().FindDevice(name);
        ASSERT_NE(device, nullptr) << name;
        Select(*view, *device);
        told.clear();
        view->SendMessage(WM_COMMAND, 33469, 0);
        testsupport::PumpEvents(5);
        EXPECT_EQ(told.size(), notices) << name;
    }
    EXPECT_FALSE(m.doc->IsModified());
    // A command that changed the map and put it back could leave the document unmodified but would
    // leave an undo step, so both are checked.
    EXPECT_FALSE(view->GetMapEditCtrl()->GetCommandsControler().CanUndo());
}

} // namespace
