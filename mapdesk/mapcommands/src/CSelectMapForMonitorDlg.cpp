// The map chooser of the main frame's monitor commands.
#include "mapcommands/CSelectMapForMonitorDlg.h"

#include "canvas/CDrawObject.h"
#include "canvas/CNetMap.h"
#include "chartroom/CTopologyBaseDoc.h"
#include "chartroom/CTopologyBaseView.h"
#include "chartroom/ChartroomCenter.h"
#include "chartroom/INetMapMediator.h"
#include "corelib/QVDeviceFactory.h"
#include "corelib/QVFileSystem.h"
#include "devstock/GlobalDevstock.h"
#include "topostore/Topostore.h"

#include "mfc/CFileDialog.h"
#include "mfc/CFrameWnd.h"
#include "mfc/CWinApp.h"

#include <QApplication>
#include <QFontMetrics>
#include <QListWidget>

#include <algorithm>

namespace mapcommands {

namespace {

// The monitoring action of the device-type registry.
constexpr int kActionMonitor = 44;

// The dialog's layout is given in dialog units: a quarter of the font's
// average character width across, an eighth of its height down.
RECT Dlu(int x, int y, int cx, int cy) {
    // The floors of 6 and 13 pixels keep the dialog usable under a very small font. With exactly
    // those bases Dlu(7, 139, 41, 14) gives left 7*6/4 = 10 and top 139*13/8 = 225; the integer
    // division drops the fraction.
    const QFontMetrics metrics(QApplication::font());
    const int baseX = std::max(6, metrics.averageCharWidth()), baseY = std::max(13, metrics.height());
    const auto px = [&](int v) { return v * baseX / 4; };
    const auto py = [&](int v) { return v * baseY / 8; };
    // The far edges are scaled from the sums x + cx and y + cy, not from a scaled width and height
    // added on, so controls that meet at one dialog unit also meet at one pixel.
    return RECT{px(x), py(y), px(x + cx), py(y + cy)};
}

} // namespace

// The result pairs a device name with its sub type, in the order the map yields its devices. The
// map supplies the names and the topology the types, so without a topology the list is empty.
MonitorDeviceList MonitorableDevicesOf(const canvas::CNetMap& map, const GlobalDevstock* topo) {
    MonitorDeviceList devices;
    if (!topo)
        return devices;
    const std::vector<int> types = QVDeviceFactory::Instance()->GetTypesSupportAction(kActionMonitor);
    for (const canvas::CCompDevice* device : map.GetRealDevices(true)) {
        const std::string& name = device->GetDevNmgrID();
        const TopoDevice found = topo->FindDevice(name);
        // A device the topology does not hold gets -1 and is dropped before the type list is
        // searched, whatever that list contains.
        const int subType = found.isValid() ? found.getSubType() : -1;
        if (subType == -1 || std::find(types.begin(), types.end(), subType) == types.end())
            continue;
        // A device drawn twice on the map is listed once, at its first place. The linear search
        // keeps the map's order, which a set would lose.
        if (std::none_of(devices.begin(), devices.end(), [&](const auto& d) { return d.first == name; }))
            devices.emplace_back(name, subType);
    }
    return devices;
}

// Two ways lead to a chosen map: OnMonitor takes the selected list entry, OnOpenMap a file. Both
// call CollectMonitorableDevices, which sets m_mapId and fills m_selection, and then
// EndWithChosenMap, which reads m_mapId to decide whether the dialog may close. The order matters,
// as the last step judges what the one before it stored.
IMPLEMENT_DYNAMIC(CSelectMapForMonitorDlg, CDialog)

BEGIN_MESSAGE_MAP(CSelectMapForMonitorDlg, CDialog)
ON_BN_CLICKED(IDC_MONITOR, &CSelectMapForMonitorDlg::OnMonitor)
ON_BN_CLICKED(IDC_OPEN_MAP, &CSelectMapForMonitorDlg::OnOpenMap)
ON_LBN_DBLCLK(IDC_MAP_LIST, &CSelectMapForMonitorDlg::OnMonitor)
END_MESSAGE_MAP()

CSelectMapForMonitorDlg::CSelectMapForMonitorDlg(CWnd* pParent)
    : CDialog(IDD_SELECT_MAP_FOR_MONITOR, pParent) {}

void CSelectMapForMonitorDlg::BuildLayout() {
    SetWindowText(kCaption);
    // The rectangle starts at 0, 0, so its right and bottom edges are the dialog's width and
    // height in pixels.
    const RECT whole = Dlu(0, 0, 160, 161);
    SetDialogSize(whole.right, whole.bottom);
    m_monitor.Create("Monitor", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, Dlu(7, 139, 41, 14),
                     this, IDC_MONITOR);
    m_cancel.Create("Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP, Dlu(111, 139, 41, 14), this, IDCANCEL);
    m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | LBS_SORT |
                      LBS_NOTIFY,
                  Dlu(6, 23, 147, 107), this, IDC_MAP_LIST);
    // The label keeps its whole text in the desktop's font.
    RECT label = Dlu(7, 10, 46, 8);
    // The 46 units are a minimum: where the measured text plus 4 pixels is wider, the right edge
    // moves out to hold it.
    label.right = std::max<LONG>(
        label.right,
        label.left + QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("Active Map:")) + 4);
    m_label.Create("Active Map:", WS_CHILD | WS_VISIBLE, label, this, static_cast<UINT>(-1));
    m_open.Create("Open Map", WS_CHILD | WS_VISIBLE | WS_TABSTOP, Dlu(60, 139, 41, 14), this, IDC_OPEN_MAP);
    SetDefID(IDC_MONITOR);
    // The vertical scroll bar stays when the list is short.
    if (auto* list = qobject_cast<QListWidget*>(m_list.GetWidget()))
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void CSelectMapForMonitorDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MAP_LIST, m_list);
}

// An entry reads as the document's map name, "::" and the name of the map in the view, such as
// "campus::Core". A document whose path yields no map name is shown by its title instead. A view
// without a document or map gives an empty text.
std::string CSelectMapForMonitorDlg::EntryText(const CTopologyBaseView& view) {
    const CTopologyBaseDoc* doc = view.GetDocument();
    const canvas::CNetMap* map = view.GetNetMap();
    if (!doc || !map)
        return {};
    std::string shown = doc->GetMapPath().GetMapName();
    if (shown.empty())
        shown = doc->GetTitle().GetString();
    return shown + "::" + map->GetName();
}

BOOL CSelectMapForMonitorDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ChartroomCenter::Instance()->GetMapViews(m_views);
    for (CTopologyBaseView* view : m_views) {
        // These are the cases in which EntryText would return nothing, so no blank row gets into
        // the list.
        if (!view || !view->GetDocument() || !view->GetNetMap())
            continue;
        // The list is sorted, so a new row can land anywhere. The view must be tied to the index
        // AddString returns, not to the loop's count. The row holds a plain pointer that OnMonitor
        // casts back, so the view has to outlive the dialog's use of it.
        const int at = m_list.AddString(EntryText(*view).c_str());
        m_list.SetItemData(at, reinterpret_cast<DWORD_PTR>(view));
    }
    // The horizontal range fits the widest entry.
    if (auto* list = qobject_cast<QListWidget*>(m_list.GetWidget()); list && list->count() > 0) {
        const QFontMetrics metrics(list->font());
        int widest = 0;
        // Every row gets the width of the widest one: texts of 90 and 140 pixels both lead to a
        // hint of 148.
        for (int i = 0; i < list->count(); ++i)
            widest = std::max(widest, metrics.horizontalAdvance(list->item(i)->text()) + 8);
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setSizeHint(QSize(widest, metrics.height() + 2));
    }
    m_monitor.EnableWindow(!m_views.empty());
    m_list.SetCurSel(0);
    return TRUE;
}

void CSelectMapForMonitorDlg::OnMonitor() {
    // The Monitor button is enabled by the views found, while rows are added just for views with a
    // document and a map. The list can therefore be empty here, and a double click also arrives at
    // this method.
    if (m_list.GetCount() == 0)
        return;
    const int sel = m_list.GetCurSel();
    if (sel < 0) {
        MessageBox(kNoMapChosen, AfxGetApp() && AfxGetApp()->m_pszAppName ? AfxGetApp()->m_pszAppName : "",
                   MB_OK | MB_ICONINFORMATION);
        return;
    }
    auto* view = reinterpret_cast<CTopologyBaseView*>(m_list.GetItemData(sel));
    CollectMonitorableDevices(view);
    // Bringing the page forward is an extra: when the frame, document or mediator is null the step
    // is left out and the choice still goes on.
    if (view && view->GetParentFrame())
        if (CTopologyBaseDoc* doc = view->GetDocument(); doc && doc->GetNetMapMediator())
            doc->GetNetMapMediator()->ActivatePageWindow(view);
    EndWithChosenMap();
}

void CSelectMapForMonitorDlg::OnOpenMap() {
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kMapFilter,
                    AfxGetMainWnd());
    if (QVFileSystem* fs = GetCurrBaselineFileSystem())
        dlg.SetInitialFolder(fs->GetDocumentFolder(3).string().c_str());
    // Cancelling the file dialog returns to this one with its list and selection as they were.
    if (dlg.DoModal() != IDOK)
        return;
    CollectMonitorableDevices(ChartroomCenter::Instance()->OpenMap(dlg.GetPathName().GetString()));
    EndWithChosenMap();
}

void CSelectMapForMonitorDlg::EndWithChosenMap() {
    // A map that did not open leaves nothing to monitor: the engineer is
    // told and may choose again, rather than the frame asking for a monitor
    // of no map.
    if (m_mapId == 0) {
        MessageBox(kNoMapChosen, AfxGetApp() && AfxGetApp()->m_pszAppName ? AfxGetApp()->m_pszAppName : "",
                   MB_OK | MB_ICONINFORMATION);
        return;
    }
    EndDialog(IDOK);
}

// A null view changes nothing, so m_mapId keeps its value and EndWithChosenMap decides by that.
void CSelectMapForMonitorDlg::CollectMonitorableDevices(CTopologyBaseView* view) {
    if (!view)
        return;
    if (auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd()))
        if (CFrameWnd* child = view->GetParentFrame())
            main->MDIActivate(child);
    const canvas::CNetMap* map = view->GetNetMap();
    // The id is stored before the map is tested. A view without a map thus resets it to 0, and the
    // dialog stays open instead of closing with the id of an earlier attempt.
    m_mapId = map ? map->GetId() : 0;
    if (!map)
        return;
    // The devices are merged into m_selection, not put in its place: with R1 already there, a map
    // of R1 and R2 adds R2 alone. A map without monitorable devices adds none, yet its id still
    // lets the dialog close.
    for (auto& device : MonitorableDevicesOf(*map, GetCurrentGlobalDevstock()))
        if (std::none_of(m_selection.begin(), m_selection.end(),
                         [&](const auto& d) { return d.first == device.first; }))
            m_selection.push_back(std::move(device));
}

} // namespace mapcommands
