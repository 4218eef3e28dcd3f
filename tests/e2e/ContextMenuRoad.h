// The context-menu roads' fixture: Mapdesk started on the sample, every
// popup the window layer offers recorded (its ids and its layout) and
// answered with the chosen command, message boxes kept, and the right clicks
// an engineer makes on a map; shared by the device, object and format roads.
#pragma once

#include "MapRoad.h"

#include "devicedata/CPropertyBar.h"
#include "notepanel/ConfigViewerWindow.h"

#include "WorkspacePaneRoad.h"
#include "canvas/CMapEditCtrl.h"
#include "canvas/CompPath.h"
#include "canvas/MapPageXml.h"
#include "canvas/PathGeometry.h"
#include "corelib/DeviceType.h"
#include "devicedata/PropertyPaneIds.h"
#include "devicedata/SiteLookup.h"
#include "mapcommands/CMapContextMenu.h"
#include "mapcommands/CRouteTableDlg.h"
#include "mapcommands/DeviceContextMenu.h"
#include "mapcommands/L2MapCmdTarget.h"
#include "mapcommands/MapCmdTargets.h"
#include "mapcommands/MapObjectClipboard.h"
#include "mapcommands/PathCommands.h"
#include "maps/MapNoteWindows.h"
#include "mfc/CColorDialog.h"
#include "netmodel/Groups.h"
#include "outside/NotAvailable.h"
#include "outside/modhub/GuiCenter.h"
#include "outside/modhub/QVContextHelper.h"

#include "mfc/CFontDialog.h"

#include <QPlainTextEdit>

#include "mfc/CMenu.h"
#include "xtp/PropertyGrid.h"

#include <set>

using namespace maproad;

namespace contextmenuroad {

// One popup as the window layer offered it: its enabled command ids, and its
// layout as "caption" lines (popups as "caption>", their items indented);
// `lines` is the layout with its separators as "-".
struct ShownMenu {
    std::set<int> ids;
    std::vector<std::string> layout;
    std::vector<std::string> lines;
    int offered = 0;
};

// The value of the property pane's row of that caption, searched through
// every category and the rows below rows.
inline const CXTPPropertyGridItem*
FindPaneRow(const std::vector<std::unique_ptr<CXTPPropertyGridItem>>& items, const std::string& caption) {
    for (const auto& item : items) {
        if (item->GetCaption().GetString() == caption)
            return item.get();
        if (const CXTPPropertyGridItem* below = FindPaneRow(item->GetChilds(), caption))
            return below;
    }
    return nullptr;
}
inline std::string PaneValue(CXTPPropertyGrid& grid, const std::string& caption) {
    for (int i = 0; i < grid.GetCategoryCount(); ++i)
        if (const CXTPPropertyGridItem* item = FindPaneRow(grid.GetCategory(i)->GetChilds(), caption))
            return item->GetValue().GetString();
    return "<no row " + caption + ">";
}

inline void Describe(const CMenu& menu, const std::string& indent, std::vector<std::string>& out,
                     bool separators = false) {
    for (const CMenu::Item& item : menu.Items()) {
        if (item.flags & MF_SEPARATOR) {
            if (separators)
                out.push_back(indent + "-");
            continue;
        }
        if ((item.flags & MF_POPUP) && item.popup) {
            out.push_back(indent + item.text.str() + ">");
            Describe(*item.popup, indent + "  ", out, separators);
        } else {
            out.push_back(indent + item.text.str());
        }
    }
}

class ContextMenuRoadTest : public MapRoadTest {
protected:
    void SetUp() override {
        MapRoadTest::SetUp();
        // Every popup is recorded and answered with the command in `choose`
        // (0 closes it without a choice).
        answers->Add([this](win32::ModalContext& modal) {
            if (modal.Kind() != win32::ModalKind::PopupMenu)
                return false;
            shown = ShownMenu{};
            shown.offered = ++popups;
            for (int id : modal.ControlIds())
                shown.ids.insert(id);
            if (const auto* menu = static_cast<const CMenu*>(modal.Object())) {
                Describe(*menu, "", shown.layout);
                Describe(*menu, "", shown.lines, true);
            }
            if (choose != 0 && modal.HasControl(choose))
                modal.Press(choose);
            else
                modal.End(0);
            return true;
        });
        // Message boxes are answered with OK and their texts kept.
        answers->RecordMessageBoxes(boxes);
        // What an earlier road copied is not this one's.
        mapcommands::MapObjectClipboard::Instance().Clear();
    }

    // Shows the point of the map at zoom 1 and gives its client point.
    static QPoint Show(CTopologyView& view, QPoint mapPoint) {
        view.OnSetZoom(1.0);
        view.ScrollToPosition(CPoint(std::max(0, mapPoint.x() - 300), std::max(0, mapPoint.y() - 200)));
        return view.GetViewport().MapToWindow(mapPoint);
    }
    // A right click on the map point, as the mouse makes it; returns whether
    // a menu was shown.
    bool RightClick(OpenMap& m, QPoint mapPoint, int command = 0) {
        return RightClick(*m.Page(), mapPoint, command);
    }
    bool RightClick(CTopologyView& view, QPoint mapPoint, int command = 0) {
        const int before = popups;
        choose = command;
        QWidget* surface = view.GetPaintWidget();
        const QPoint at = Show(view, mapPoint);
        QTest::mousePress(surface, Qt::RightButton, {}, at);
        QTest::mouseRelease(surface, Qt::RightButton, {}, at);
        testsupport::PumpEvents(10);
        choose = 0;
        return popups != before;
    }
    bool RightClickDevice(OpenMap& m, const char* name, int command = 0) {
        CCompDevice* dev = m.Map()->GetMapCompFinder().FindDevice(name);
        EXPECT_NE(dev, nullptr) << name;
        return dev && RightClick(m, dev->Center(), command);
    }
    // A point of the map far from every object.
    static QPoint EmptySpace(CTopologyView& view) {
        const QSize size = view.GetNetMap()->GetNetMapSize();
        for (int y = 20; y < size.height(); y += 40)
            for (int x = 20; x < size.width(); x += 40) {
                view.OnSetZoom(1.0);
                view.ScrollToPosition(CPoint(std::max(0, x - 300), std::max(0, y - 200)));
                const QPoint at = view.GetViewport().MapToWindow(QPoint(x, y));
                if (!view.HitTest(CPoint(at.x(), at.y())))
                    return QPoint(x, y);
            }
        return QPoint(-1, -1);
    }
    bool Told(std::size_t from, const std::string& part) const {
        for (std::size_t i = from; i < boxes.size(); ++i)
            if (boxes[i].find(part) != std::string::npos)
                return true;
        return false;
    }

    ShownMenu shown;
    int popups = 0;
    int choose = 0;
    std::vector<std::string> boxes;
};

using namespace mapcommands;

// What a network device offers on a design map: its neighbours and the
// device commands of its type.
inline std::set<int> With(std::set<int> a, std::initializer_list<int> more) {
    a.insert(more.begin(), more.end());
    return a;
}

// The device commands a router's menu offers besides its neighbours.
inline const std::set<int> kDeviceCommands = {ID_DEVICE_SETTINGS,
                                              ID_DEVICE_CLI,
                                              ID_DEVICE_PING,
                                              ID_DEVICE_TRACEROUTE,
                                              ID_DEVICE_CONFIGURATION,
                                              ID_DEVICE_ROUTE_TABLE,
                                              ID_DEVICE_ARP_TABLE,
                                              ID_DEVICE_MAC_TABLE,
                                              ID_DEVICE_CDP_TABLE,
                                              ID_DEVICE_STP_TABLE,
                                              ID_DEVICE_FIXUP_ROUTE_TABLE,
                                              ID_DEVICE_NAT_TABLE,
                                              ID_DEVICE_EXECUTE_SHOW,
                                              ID_DEVICE_VIEW_SHOW_OUTPUTS,
                                              ID_DEVICE_PING_FROM,
                                              ID_DEVICE_TRACEROUTE_FROM,
                                              ID_DEVICE_TOOLS_CUSTOMIZE,
                                              ID_DEVICE_SNMP_WALK,
                                              ID_DEVICE_PROPERTIES};
// On a map each layer-2 table of "Device Data" can also be compared between
// data sets.
inline const std::set<int> kNetworkDevice =
    With(With(kDeviceCommands, {ID_EXTEND_ALL_NEIGHBORS, ID_EXTEND_IP_NEIGHBORS, ID_EXTEND_L2_NEIGHBORS,
                                ID_EXTEND_SWITCH_NEIGHBORS, ID_CREATE_DEVICE_NOTE}),
         {CL2MapCmdTarget::ID_L2_COMPARE_ARP, CL2MapCmdTarget::ID_L2_COMPARE_MAC,
          CL2MapCmdTarget::ID_L2_COMPARE_CDP});

inline std::set<int> Without(std::set<int> a, std::initializer_list<int> less) {
    for (int id : less)
        a.erase(id);
    return a;
}

} // namespace contextmenuroad

using namespace contextmenuroad;
