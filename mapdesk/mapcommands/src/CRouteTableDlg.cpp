// The route-table view of a device, read from the workspace's data folder,
// whose rows are dragged onto maps.
#include "mapcommands/CRouteTableDlg.h"

#include "mapcommands/PathCommands.h"
#include "pathpanel/WorkspacePathEngine.h"

#include "corelib/StrFormat.h"
#include "devstock/GlobalDevstock.h"
#include "topostore/Topostore.h"

#include "mfc/CWinApp.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTreeWidget>

#include <map>

namespace mapcommands {

// Shows a device's route table in a modeless window and lets selected rows be dragged onto maps.
// ShowRouteTable reads the routes and hands the window to OpenTables, which owns it by device
// name. The window keeps its own copy of the routes, with list row i standing for m_routes[i]. An
// event filter on the list turns a mouse drag into a call of SelectedRows and DragOfRows and sends
// the encoded result as mime data.
IMPLEMENT_DYNAMIC(CRouteTableDlg, CDialog)

namespace {

// Owns the windows that ShowRouteTable opens. A modeless window outlives the function that creates
// it, so its object has to be held here.
std::map<std::string, std::unique_ptr<CRouteTableDlg>>& OpenTables() {
    static std::map<std::string, std::unique_ptr<CRouteTableDlg>> tables;
    return tables;
}

// Starts a drag of the selected rows once the mouse has moved far enough
// with the button held.
class RowDragStarter : public QObject {
public:
    explicit RowDragStarter(CRouteTableDlg& dlg) : m_dlg(dlg) {}
    // Remembers where the button went down and starts the drag once the pointer has moved far
    // enough. The distance is horizontal plus vertical: from (10,10) to (16,15) is 6 + 5 = 11,
    // which passes a limit of 10. Returning false lets the list handle the event as usual, so
    // selection by click still works.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress) {
            m_press = static_cast<QMouseEvent*>(e)->position().toPoint();
        } else if (e->type() == QEvent::MouseMove) {
            auto* m = static_cast<QMouseEvent*>(e);
            if ((m->buttons() & Qt::LeftButton) &&
                (m->position().toPoint() - m_press).manhattanLength() >= QApplication::startDragDistance()) {
                const std::vector<int> rows = m_dlg.SelectedRows();
                if (rows.empty())
                    return false;
                auto* data = new QMimeData;
                data->setData(kRouteEntriesMime, EncodeRouteEntries(m_dlg.DragOfRows(rows)));
                auto* drag = new QDrag(watched);
                // The drag object takes ownership of the mime data, so it is not deleted here.
                drag->setMimeData(data);
                // Blocks until the drop or its cancellation; the move that started the drag is
                // then kept from the list.
                drag->exec(Qt::CopyAction);
                return true;
            }
        }
        return false;
    }

private:
    CRouteTableDlg& m_dlg;
    QPoint m_press;
};

} // namespace

CRouteTableDlg::CRouteTableDlg(std::string device, std::vector<RouteEntry> routes, CWnd* pParent)
    : CDialog(IDD_ROUTE_TABLE, pParent), m_device(std::move(device)), m_routes(std::move(routes)) {}

// Builds the five cells in column order. A route with distance 110 and metric 20 shows "[110/20]",
// while a connected one shows no cost. Without a next hop the cell reads "directly connected" for
// a connected route and stays empty for another kind.
std::vector<std::string> CRouteTableDlg::RowOf(const RouteEntry& r) {
    const bool showCost = !r.isConnected();
    return {r.code, r.prefix.textForm(),
            showCost ? "[" + std::to_string(r.distance) + "/" + std::to_string(r.metric) + "]"
                     : std::string(),
            r.nextHop.isNull() ? (r.isConnected() ? std::string("directly connected") : std::string())
                               : r.nextHop.textForm(),
            r.outInterface};
}

void CRouteTableDlg::BuildLayout() {
    SetWindowText(("Route Table of " + m_device).c_str());
    SetDialogSize(640, 420);
    m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT, RECT{8, 8, 632, 372}, this,
                  IDC_ROUTES);
    m_count.Create("", WS_CHILD | WS_VISIBLE, RECT{8, 384, 400, 404}, this);
    m_close.Create("Close", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, RECT{552, 382, 632, 408}, this, IDOK);
    SetDefID(IDOK);
}

BOOL CRouteTableDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const char* columns[] = {"Code", "Destination", "Distance/Metric", "Next Hop", "Interface"};
    const int widths[] = {45, 130, 95, 135, 200};
    for (int c = 0; c < 5; ++c)
        m_list.InsertColumn(c, columns[c], LVCFMT_LEFT, widths[c]);
    for (size_t i = 0; i < m_routes.size(); ++i) {
        const std::vector<std::string> row = RowOf(m_routes[i]);
        // Rows are inserted in route order because DragOfRows uses the row number as an index into
        // m_routes.
        const int item = m_list.InsertItem(static_cast<int>(i), row[0].c_str());
        for (int c = 1; c < 5; ++c)
            m_list.SetItemText(item, c, row[c].c_str());
    }
    m_count.SetWindowText((std::to_string(m_routes.size()) + (m_routes.size() == 1 ? " route" : " routes") +
                           "; drag routes onto a map to draw where they lead")
                              .c_str());
    if (auto* tree = qobject_cast<QTreeWidget*>(m_list.GetWidget())) {
        tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
        m_dragStarter = std::make_unique<RowDragStarter>(*this);
        // The filter sits on the viewport, since that is the widget of an item view that receives
        // the mouse events.
        tree->viewport()->installEventFilter(m_dragStarter.get());
    }
    return TRUE;
}

// Takes the filter off while m_dragStarter still exists; members are destroyed only after this
// body has run.
CRouteTableDlg::~CRouteTableDlg() {
    if (auto* tree = qobject_cast<QTreeWidget*>(m_list.GetWidget()); tree && m_dragStarter)
        tree->viewport()->removeEventFilter(m_dragStarter.get());
}

std::vector<int> CRouteTableDlg::SelectedRows() const {
    std::vector<int> rows;
    // Each search starts after the row just found, and a negative index ends the loop, so the rows
    // come out in the list's order.
    for (int i = m_list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = m_list.GetNextItem(i, LVNI_SELECTED))
        rows.push_back(i);
    return rows;
}

// Turns row numbers into the entries a map receives on a drop. Rows outside the table are skipped,
// and a route without a next hop leaves both next-hop fields empty.
RouteEntryDrag CRouteTableDlg::DragOfRows(const std::vector<int>& rows) const {
    RouteEntryDrag drag{m_device, {}};
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    for (int row : rows) {
        if (row < 0 || row >= static_cast<int>(m_routes.size()))
            continue;
        const RouteEntry& r = m_routes[static_cast<size_t>(row)];
        RouteEntryItem item{r.code, r.prefix.textForm(), r.outInterface, {}, {}};
        if (!r.nextHop.isNull()) {
            item.nextHopAddress = r.nextHop.textForm();
            const TopoDevice owner = topo ? topo->FindDeviceByIp(r.nextHop) : TopoDevice();
            // The next hop is named by the device that owns the address; with no workspace or no
            // owner, the address itself stands in for the name.
            item.nextHop = owner.isValid() ? owner.getName() : item.nextHopAddress;
        }
        drag.entries.push_back(item);
    }
    return drag;
}

// An entry may remain after its window is gone, so a stored dialog counts as open only while it
// has a window handle.
CRouteTableDlg* CRouteTableDlg::Find(const std::string& device) {
    const auto it = OpenTables().find(device);
    return it != OpenTables().end() && it->second->GetSafeHwnd() ? it->second.get() : nullptr;
}

void ShowRouteTable(const std::string& device) {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    if (!topo) {
        AfxMessageBox("Open a workspace first: route tables are read from its data.",
                      MB_OK | MB_ICONINFORMATION);
        return;
    }
    const TopoDevice known = topo->FindDevice(device);
    // The workspace's spelling of the name is used for both the lookup and the key in OpenTables;
    // an unknown device keeps the name as given.
    const std::string name = known.isValid() ? known.getName() : device;
    const std::optional<std::vector<RouteEntry>> routes = CurrentRouteTable(name);
    // Only a missing table is refused here; one with no routes still opens and reads "0 routes".
    if (!routes) {
        AfxMessageBox(StrFormat(kNoRouteTableText, name).c_str(), MB_OK | MB_ICONINFORMATION);
        return;
    }
    auto dlg = std::make_unique<CRouteTableDlg>(name, *routes, AfxGetMainWnd());
    if (!dlg->Create(CRouteTableDlg::IDD_ROUTE_TABLE, AfxGetMainWnd()))
        return;
    dlg->ShowWindow(SW_SHOW);
    // Storing a second window for the same device destroys the earlier one. This comes last, so a
    // failed Create leaves the earlier window in place.
    OpenTables()[name] = std::move(dlg);
}

} // namespace mapcommands
