// The map element difference dialog: the group headings of a device's
// differences, and the dialog showing the rows of the map's last comparison
// for one device, grouped by element type.
#include "mapfiles/CMapElementDeffDlg.h"
#include "mapfiles/MapValidation.h"

#include "canvas/CDrawObject.h"
#include "canvas/CNetMap.h"
#include "canvas/CanvasIds.h"
#include "chartroom/CTopologyBaseView.h"
#include "corelib/DeviceType.h"
#include "testsupport/GuiTest.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using mapfiles::DifferenceGroupCaption;

TEST(DifferenceGroupCaptionTest, AnInterfaceGroupNamesItsKindAndDeviceDataStays) {
    // Stands in for the test of whether a name is a port; here just Gi0/2 is one, so the other
    // names fall to "Interface".
    const auto ports = [](const std::string& name) { return name == "Gi0/2"; };
    struct Case {
        std::string caption;
        std::string shown;
    };
    // The heading is split at its first ": ", and what follows is wrapped whole, so "Gi0/1: sub"
    // stays in one piece. A heading without that mark, or with nothing before it, comes back
    // unchanged, and an empty element still gets its brackets.
    const Case cases[] = {
        {"Element Type: Gi0/1", "Element Type: Interface(Gi0/1)"},
        {"Element Type: Gi0/2", "Element Type: Port(Gi0/2)"},
        {"Element Type: Device Data", "Element Type: Device Data"},
        {"Element Type Gi0/1", "Element Type Gi0/1"},
        {": Gi0/1", ": Gi0/1"},
        {"Element Type: Gi0/1: sub", "Element Type: Interface(Gi0/1: sub)"},
        {"Element Type: ", "Element Type: Interface()"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DifferenceGroupCaption(c.caption, ports), c.shown) << c.caption;
    // The port test may be missing; then Gi0/2 is called an interface as well.
    EXPECT_EQ(DifferenceGroupCaption("Element Type: Gi0/2", nullptr), "Element Type: Interface(Gi0/2)");
}

class MapElementDeffDlgTest : public testsupport::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        answers = std::make_unique<testsupport::ModalAnswerers>();
        for (const char* name : {"R1", "R2"}) {
            auto d = std::make_unique<canvas::CCompDevice>(static_cast<std::uint16_t>(DeviceType::router));
            d->SetName(name);
            d->SetRect(QRect(0, 0, 40, 40));
            // The map takes over the device here, so d is empty afterwards and must not be used.
            map.AddComponent(std::move(d));
        }
        map.InvalidateFinder();
        // The callback is asked about each device, and the map keeps the answers for the dialog to
        // read later. R2 gets an untouched difference, which counts as a match.
        map.CompareAllDevicesBetweenMapAndWorkspace([](const canvas::CCompDevice& d) {
            canvas::DeviceDifference diff;
            if (d.GetName() != "R1")
                return diff;
            diff.code = mapfiles::kDiffInterface | mapfiles::kDiffDeviceType;
            // Rows are stored under their element, and the first text of each row repeats that
            // key. The four texts are the four columns of the report.
            diff.rows["Gi0/1"] = {{"Gi0/1", "Interface", "Gi0/1", "Not in workspace"},
                                  {"Gi0/1", "Link", "R2 Gi0/2", "Not in workspace"}};
            // This group is added second but is expected first in the dialog, so the order shown
            // does not follow the order of adding.
            diff.rows[mapfiles::kDeviceDataGroup] = {
                {mapfiles::kDeviceDataGroup, "Device Type", "Router", "Switch"}};
            return diff;
        });
        view.SetNetMap(&map);
    }

    // Runs the dialog for the device; returns each row as its texts joined by
    // "|" (a group row as its heading), and the title.
    std::vector<std::string> Shown(const std::string& device, std::string& title) {
        std::vector<std::string> rows;
        // The answer has to be in place before DoModal, which does not return until the dialog
        // ends. It runs while the dialog is open, the one time its controls can be read.
        answers->AnswerDialog("CMapElementDeffDlg", [&](win32::ModalContext& m) {
            title = m.Caption();
            auto* dlg = dynamic_cast<CMapElementDeffDlg*>(static_cast<CDialog*>(m.Object()));
            // A dialog of another class gives null here; the reading is skipped, but the dialog is
            // still ended below, so the test cannot hang.
            if (dlg != nullptr) {
                CXTPReportControl& report = dlg->GetReport();
                for (int i = 0; i < report.GetRows()->GetCount(); ++i) {
                    const CXTPReportRow* row = report.GetRows()->GetAt(i);
                    std::string text = report.GetRowText(row, 0).str();
                    // A group row has just its heading, in column 0; the other rows add columns 1
                    // to 3.
                    if (!row->IsGroupRow())
                        for (int c = 1; c < 4; ++c)
                            text += "|" + report.GetRowText(row, c).str();
                    rows.push_back(text);
                }
                header = qobject_cast<QTreeWidget*>(report.GetWidget())->headerItem()->text(3).toStdString();
                groups = report.GetColumns()->GetGroupsOrder()->GetCount();
                // The report keeps its 2-pixel margin as the dialog grows.
                dlg->GetWidget()->resize(800, 500);
                // The new size reaches the report through queued layout events, so they must run
                // before its geometry is read.
                testsupport::PumpEvents();
                reportRect = report.GetWidget()->geometry();
            }
            m.End(IDOK);
        });
        CMapElementDeffDlg dlg(nullptr);
        // View and device name must be set before DoModal, as the dialog fills its title and rows
        // from them when it opens.
        dlg.SetView(&view);
        dlg.SetDeviceName(device);
        dlg.DoModal();
        return rows;
    }

    std::unique_ptr<testsupport::ModalAnswerers> answers;
    // Declared before the view, so it is destroyed after it and the view's pointer to the map
    // stays good for the view's whole life.
    canvas::CNetMap map;
    CTopologyBaseView view;
    // This and the next two are filled by the dialog's answer and overwritten by each call of
    // Shown, so a test has to check them before it opens the dialog again.
    std::string header;
    int groups = 0;
    QRect reportRect;

    void TearDown() override {
        // Undone in the reverse order of SetUp: the answerers go while the GUI base is still up.
        answers.reset();
        GuiTest::TearDown();
    }
};

TEST_F(MapElementDeffDlgTest, TheDevicesDifferencesAreListedUnderTheirElementTypes) {
    std::string title;
    const std::vector<std::string> rows = Shown("R1", title);
    EXPECT_EQ(title, "Map Element Difference (R1)");
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "Element Type: Device Data",
                        "Device Data|Device Type|Router|Switch",
                        "Element Type: Interface(Gi0/1)",
                        "Gi0/1|Interface|Gi0/1|Not in workspace",
                        "Gi0/1|Link|R2 Gi0/2|Not in workspace",
                    }));
    EXPECT_EQ(header, "In Workspace");
    EXPECT_EQ(groups, 1);
    // With the window at 800 by 500, a margin of 2 on each side leaves 800 - 4 = 796 by 500 - 4 =
    // 496.
    EXPECT_EQ(reportRect, QRect(2, 2, 796, 496));

    // A device that matched, and one the comparison never saw, list nothing.
    EXPECT_TRUE(Shown("R2", title).empty());
    // The title names the device even when there is nothing to list.
    EXPECT_EQ(title, "Map Element Difference (R2)");
    EXPECT_TRUE(Shown("R9", title).empty());
}

} // namespace
