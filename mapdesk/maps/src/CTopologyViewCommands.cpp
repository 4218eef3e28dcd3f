// The map view's commands on the whole map (tips, the project pane, analysis
// tasks, instant messaging, network documentation), the rules that enable
// its device and map commands, and its small window duties (paint before the
// first scroll set-up, the zoom box, the scroll-bar allowance).
#include "maps/CTopologyView.h"

#include "maps/MapDrawing.h"

#include "centres/PreferenceSettings.h"
#include "widgetry/CZoomWnd.h"

#include "maps/CChildFrame.h"

#include "mapcommands/TaskLaunchRequest.h"

#include "centres/DeviceCommandRules.h"

#include "benchbase/Baseline.h"
#include "canvas/CDGraphFileSystem.h"
#include "canvas/CDrawObject.h"
#include "canvas/CNetMap.h"
#include "chartroom/CMapPath.h"
#include "chartroom/CTopologyBaseDoc.h"
#include "chartroom/INetMapMediator.h"
#include "chartroom/MapOpContext.h"
#include "corelib/CConf.h"
#include "corelib/CHostName.h"
#include "corelib/DeviceType.h"
#include "corelib/MessageDispatcher.h"
#include "corelib/QVDeviceFactory.h"
#include "devstock/GlobalDevstock.h"
#include "modhub/CModhubBase.h"
#include "outside/chatpanel/ChatpanelCenter.h"

#include "corelib/FrameMessages.h"
#include "mfc/AfxCtrls.h"
#include "mfc/CDC.h"
#include "mfc/CWinApp.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>
#include <QStyle>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Device actions the enabling rules ask the device-type registry about.
constexpr int kActionIpAccounting = 17;
constexpr int kActionSingleDevice = 24;
constexpr int kActionL2Device = 28;
// A port label: a label that shows a switch port's value.
constexpr int kValuePortLabel = 9;

const canvas::CCompDevice* AsDevice(const canvas::CCompBase* comp) {
    if (!comp || comp->IsDeleted() || comp->GetBaseType() != canvas::kBaseDevice)
        return nullptr;
    return dynamic_cast<const canvas::CCompDevice*>(comp);
}

// The workspace's record of a device component; invalid when there is none.
TopoDevice WorkspaceDevice(const GlobalDevstock* topo, const canvas::CCompBase* comp) {
    const canvas::CCompDevice* dev = AsDevice(comp);
    return topo && dev ? topo->FindDevice(dev->GetDevNmgrID()) : TopoDevice();
}

// The device sub type of a component: the workspace's when it knows the
// device, else the type of the component's default symbol; -1 without a
// topology or for anything but a device.
int CompDeviceType(const canvas::CCompBase* comp, const GlobalDevstock* topo) {
    const canvas::CCompDevice* dev = AsDevice(comp);
    if (!topo || !dev)
        return -1;
    const TopoDevice known = topo->FindDevice(dev->GetDevNmgrID());
    if (known.isValid())
        return known.getSubType();
    return QVDeviceFactory::Instance()->GetDeviceTypeBySymbolID(dev->GetDefaultSymbolID());
}

bool WorkspaceOpen() {
    return QVRoot::Instance()->GetCurrentWorkspace() != nullptr;
}

// What the analysis tasks run on: the names of the map's live components of
// one base kind (paths 7, route-propagation icons 16), in map order.
std::vector<std::string> TargetsOfKind(const canvas::CNetMap& map, int baseType) {
    std::vector<std::string> names;
    for (const auto& c : map.GetComponentList())
        if (!c->IsDeleted() && c->GetBaseType() == baseType)
            names.push_back(c->GetName());
    return names;
}

std::vector<std::string> DeviceNames(const std::vector<const canvas::CCompBase*>& comps) {
    std::vector<std::string> names;
    for (const canvas::CCompBase* c : comps)
        if (const canvas::CCompDevice* dev = AsDevice(c))
            names.push_back(dev->GetDevNmgrID());
    return names;
}

} // namespace

// ---- map-level commands ----------------------------------------------------------

// The choice is the user's, for every map: it is kept in the user's settings,
// where OnInitialUpdate reads it.
void CTopologyView::ToggleMapTips() {
    m_bShowTip = !m_bShowTip;
    CConf settings("canvas.ini");
    settings.SetValue("DGraph", "ShowTip", m_bShowTip ? 1 : 0);
}

// The main frame shows the project's Workspace pane through its View command,
// which toggles: the pane is only asked to open when it is not open already.
void CTopologyView::ShowProjectPane() {
    MapOpContext context;
    CWnd* main = AfxGetMainWnd();
    if (!GetMapOpContext(&context) || context.pDocument == nullptr || main == nullptr)
        return;
    CCmdUI state;
    state.m_nID = kCmdViewWorkspacePane;
    main->OnCmdMsg(kCmdViewWorkspacePane, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr);
    if (state.m_nCheck == 0)
        main->SendMessage(WM_COMMAND, kCmdViewWorkspacePane, 0);
}

// Instant messaging is available when a module implements its centre; none
// does on this platform.
void CTopologyView::SendMapByInstantMessage() {
    if (!CModhubBase::HasFactory(ChatpanelCenter::kModhubKey)) {
        MessageBox(kImNotAvailable, "Warning", MB_ICONEXCLAMATION);
        return;
    }
    SaveMap();
}

namespace {
CTopologyView::NetworkDocumentHook& NetworkDocument() {
    static CTopologyView::NetworkDocumentHook hook;
    return hook;
}
} // namespace

void CTopologyView::SetNetworkDocumentHook(NetworkDocumentHook hook) {
    NetworkDocument() = std::move(hook);
}

// The documentation is made from the saved package, so unsaved changes
// would not reach it.
void CTopologyView::CreateMapNetworkDocument() {
    CTopologyBaseDoc* doc = GetDocument();
    INetMapMediator* mediator = doc ? doc->GetNetMapMediator() : nullptr;
    if (!mediator)
        return;
    if (mediator->NeedSaveDialog() || mediator->IsModified()) {
        if (AfxMessageBox(kSaveBeforeDocument, MB_OKCANCEL) != IDOK)
            return;
        SaveMap();
        if (mediator->NeedSaveDialog() || mediator->IsModified())
            return;
    }
    if (NetworkDocument())
        NetworkDocument()(this, doc->GetMapPath().GetZipPath().string());
}

void CTopologyView::LaunchAnalysisTaskForMap() {
    if (!m_pNetMap)
        return;
    std::vector<const canvas::CCompBase*> all;
    for (const auto& c : m_pNetMap->GetComponentList())
        all.push_back(c.get());
    LaunchAnalysisTask(DeviceNames(all));
}

void CTopologyView::LaunchAnalysisTaskForSelection() {
    if (!m_pNetMap)
        return;
    const auto& selected = m_editCtrl.GetSelectObjectList();
    LaunchAnalysisTask(DeviceNames(std::vector<const canvas::CCompBase*>(selected.begin(), selected.end())));
}

void CTopologyView::LaunchAnalysisTask(const std::vector<std::string>& devices) {
    mapcommands::TaskLaunchRequest request;
    request.taskName = m_pNetMap->GetName() + ".Task";
    request.params[0] = TargetsOfKind(*m_pNetMap, canvas::kBasePath);
    request.params[1] = TargetsOfKind(*m_pNetMap, canvas::kBasePropagation);
    if (request.params[0].empty() && request.params[1].empty()) {
        AfxMessageBox(kNoAnalysisTarget, MB_OK);
        return;
    }
    request.params[2] = devices;
    MapOpContext context;
    GetMapOpContext(&context);
    MessageDispatcher::Instance()->DispatchMessage(mapcommands::kMsgTaskLaunchRequest,
                                                   reinterpret_cast<WPARAM>(&request),
                                                   reinterpret_cast<LPARAM>(context.pDocument), nullptr);
}

// The frame's "Map Data" pane lists the page's devices again.
void CTopologyView::RefreshMapDataPane() {
    if (CChildFrame* frame = GetChildFrame())
        frame->PostMapWindowMessage();
}

void CTopologyView::OnShowMapNote() {
    SendMessage(WM_COMMAND, kCmdBarShowMapNote, 0);
}

// The check follows the frame's "Map Note" pane. A frame without that pane
// leaves the command unavailable rather than offering a button that shows
// nothing.
void CTopologyView::OnUpdateShowMapNote(CCmdUI* pCmdUI) {
    CChildFrame* frame = GetChildFrame();
    pCmdUI->Enable(frame != nullptr && frame->HasMapNotePane());
    pCmdUI->SetCheck(frame != nullptr && frame->IsMapNotePaneShown() ? 1 : 0);
}

// The map's data: the frame's "Map Data" pane, shown or hidden.
void CTopologyView::OnAnalyseMap() {
    if (CChildFrame* frame = GetChildFrame(); frame && frame->GetSafeHwnd())
        frame->SendMessage(WM_COMMAND, CChildFrame::kCmdMapData, 0);
}

void CTopologyView::OnUpdateAnalyseMap(CCmdUI* pCmdUI) {
    CChildFrame* frame = GetChildFrame();
    pCmdUI->Enable(frame != nullptr);
    pCmdUI->SetCheck(frame != nullptr && frame->IsMapDataPaneShown() ? 1 : 0);
}

// ---- command enabling --------------------------------------------------------------

bool CTopologyView::CheckSelectedDeviceInWorkspace() const {
    return WorkspaceDevice(GetCurrentGlobalDevstock(), m_editCtrl.GetCurrentSelect()).isValid();
}

void CTopologyView::OnUpdateLocateInWorkspace(CCmdUI* pCmdUI) {
    pCmdUI->Enable(CheckSelectedDeviceInWorkspace());
}

// Without a workspace network the pane has nothing to show for the map.
void CTopologyView::OnUpdateShowProjectPane(CCmdUI* pCmdUI) {
    MapOpContext context;
    pCmdUI->Enable(GetMapOpContext(&context) && context.pDocument != nullptr);
}

void CTopologyView::OnUpdateToggleMapTips(CCmdUI* pCmdUI) {
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_bShowTip ? 1 : 0);
}

void CTopologyView::OnUpdateDeviceCommand(CCmdUI* pCmdUI) {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    const TopoDevice dev = WorkspaceDevice(topo, m_editCtrl.GetCurrentSelect());
    int action = -1;
    if (!dev.isValid() && WorkspaceOpen() && (pCmdUI->m_nID == 33050 || pCmdUI->m_nID == 33057)) {
        // Ping and traceroute need no workspace record: the menus of end
        // systems and unknown devices the workspace does not know offer them
        // towards the symbol's name.
        const canvas::CCompDevice* symbol = AsDevice(m_editCtrl.GetCurrentSelect());
        const int type = symbol ? symbol->GetType() : -1;
        pCmdUI->Enable(type == canvas::kTypeEndSystem || type == 1036 || type == canvas::kTypeUnknownDevice);
        return;
    }
    pCmdUI->Enable(WorkspaceOpen() && dev.isValid() &&
                   IsCommandValidForDeviceType(dev.getSubType(), pCmdUI->m_nID, action));
}

void CTopologyView::OnUpdateSelectedDeviceCommand(CCmdUI* pCmdUI) {
    if (!AsDevice(m_editCtrl.GetCurrentSelect())) {
        pCmdUI->ContinueRouting();
        return;
    }
    OnUpdateDeviceCommand(pCmdUI);
}

void CTopologyView::OnUpdateSelectedWorkspaceDevice(CCmdUI* pCmdUI) {
    const TopoDevice dev = WorkspaceDevice(GetCurrentGlobalDevstock(), m_editCtrl.GetCurrentSelect());
    pCmdUI->Enable(WorkspaceOpen() && dev.isValid() && dev.getMainType() != DeviceType::unknown_device);
}

// A port label stands for a switch port, whose accounting needs no device of
// the workspace.
void CTopologyView::OnUpdateIpAccounting(CCmdUI* pCmdUI) {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    const canvas::CCompBase* current = m_editCtrl.GetCurrentSelect();
    bool enable = false;
    if (WorkspaceOpen() && topo && current) {
        const auto* label = dynamic_cast<const canvas::CCompLabel*>(current);
        if (label && !label->IsDeleted() && label->GetValueType() == kValuePortLabel) {
            enable = true;
        } else {
            const TopoDevice dev = WorkspaceDevice(topo, current);
            enable = dev.isValid() &&
                     QVDeviceFactory::Instance()->IsValidAction(dev.getSubType(), kActionIpAccounting);
        }
    }
    pCmdUI->Enable(enable);
}

// A package carries the configuration files its devices were drawn with, so
// a device the workspace no longer knows may still show one.
void CTopologyView::OnUpdateShowMapConfigFile(CCmdUI* pCmdUI) {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    const canvas::CCompDevice* dev = AsDevice(m_editCtrl.GetCurrentSelect());
    bool enable = false;
    if (WorkspaceOpen() && topo && dev && m_pNetMap) {
        if (!m_pNetMap->GetFullName().empty()) {
            const canvas::CDGraphFileSystem files(m_pNetMap->GetFullName());
            const std::filesystem::path config =
                files.GetSub_ConfigFolder(false) /
                (CHostName::TransformHostName(dev->GetDevNmgrID()) + ".config");
            std::error_code ec;
            enable = std::filesystem::exists(config, ec);
        }
        if (!enable) {
            const TopoDevice known = topo->FindDevice(dev->GetDevNmgrID());
            int action = -1;
            enable = known.isValid() &&
                     IsCommandValidForDeviceType(known.getSubType(), kCmdShowMapConfigFile, action);
        }
    }
    pCmdUI->Enable(enable);
}

void CTopologyView::AutoLayoutMap() {
    if (!m_pNetMap || RefuseReadOnly())
        return;
    // Every symbol, label and box the layout moves is recorded with its
    // place before and after: one undo puts the whole page back.
    // The overview site map is laid out as its tree of sites and a layer-2
    // page as such (maps::LayoutMapAsStep chooses); a tree of sites places
    // no device, so what was moved decides, not the count placed.
    auto bundle = std::make_unique<canvas::CXCmdMultiple>();
    maps::LayoutMapAsStep(*m_pNetMap, *bundle);
    if (!bundle->IsEmpty())
        m_editCtrl.AddMultiCmdToUndoList(std::move(bundle));
    SyncScrollBar();
    Invalidate(FALSE);
    // The document's title follows the mark by itself.
    m_pNetMap->SetModified(true);
}

void CTopologyView::OnUpdateAutoLinkSelected(CCmdUI* pCmdUI) {
    pCmdUI->Enable(GetCurrentGlobalDevstock() && m_pNetMap && m_pNetMap->GetNetMapType() != canvas::kMapL2);
}

void CTopologyView::OnUpdateAutoLayoutMap(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_pNetMap != nullptr);
}

void CTopologyView::OnUpdateToggleMapLock(CCmdUI* pCmdUI) {
    if (m_pNetMap)
        pCmdUI->SetCheck(m_pNetMap->IsLock() ? 1 : 0);
}

void CTopologyView::UpdateCmdUINetworkDevice(CCmdUI* pCmdUI) {
    const canvas::CCompBase* current = m_editCtrl.GetCurrentSelect();
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    int type = CompDeviceType(current, topo);
    if (!topo) {
        const canvas::CCompDevice* dev = AsDevice(current);
        type = dev ? QVDeviceFactory::Instance()->GetDeviceTypeBySymbolID(dev->GetDefaultSymbolID()) : -1;
    }
    pCmdUI->Enable(current != nullptr && DeviceType::IsNetworkDevice(type));
}

void CTopologyView::UpdateCmdUIDeviceAction(CCmdUI* pCmdUI) {
    const canvas::CCompDevice* dev = AsDevice(m_editCtrl.GetCurrentSelect());
    const QVDeviceFactory* factory = QVDeviceFactory::Instance();
    const QVDeviceTypeRegister* reg =
        dev ? factory->GetRegister(factory->GetDeviceTypeBySymbolID(dev->GetDefaultSymbolID())) : nullptr;
    pCmdUI->Enable(reg != nullptr && reg->SupportsAction(kActionL2Device));
}

void CTopologyView::UpdateCmdUISingleDeviceAction(CCmdUI* pCmdUI) {
    const int type = CompDeviceType(m_editCtrl.GetCurrentSelect(), GetCurrentGlobalDevstock());
    pCmdUI->Enable(type != -1 && WorkspaceOpen() && m_editCtrl.GetSelectCount() == 1 &&
                   QVDeviceFactory::Instance()->IsValidAction(type, kActionSingleDevice));
}

// ---- window housekeeping -----------------------------------------------------------

BOOL CTopologyView::PreCreateWindow(CREATESTRUCT& cs) {
    cs.style |= WS_CLIPSIBLINGS;
    return CTopologyBaseView::PreCreateWindow(cs);
}

// The map repaints itself when it changes; a document update only has to
// bring the scroll range in step with the map's size.
void CTopologyView::OnUpdate(CView*, LPARAM, CObject*) {
    SyncScrollBar();
}

// A view may be painted before anyone gave it its scroll sizes.
void CTopologyView::OnPaint() {
    if (GetTotalSize() == CSize(0, 0)) {
        SetScrollSizes(MM_TEXT, CSize(1000, 1000));
        SyncScrollBar();
    }
    if (m_zoomWnd && m_pNetMap)
        m_zoomWnd->SetZoom(m_pNetMap->GetActiveZoom());
    CTopologyBaseView::OnPaint();
}

void CTopologyView::OnMove(int, int) {
    Default();
    PositionZoomWindow();
}

void CTopologyView::PositionZoomWindow() {
    QWidget* page = GetPaintWidget();
    if (!page || !m_zoomWnd || !m_zoomWnd->IsWindow())
        return;
    QWidget* bar = m_zoomWnd->GetWidget();
    CRect client;
    GetClientRect(&client);
    const QRect place = ZoomWindowPlace(bar->size(), QSize(client.Width(), client.Height()));
    if (!place.isNull())
        bar->move(place.topLeft());
    bar->setVisible(!place.isNull());
    bar->raise();
    bar->update();
}

int CTopologyView::ZoomRateOf(const char* text) {
    std::string value = text ? text : "";
    if (!value.empty() && value.back() == '%')
        value.pop_back();
    const int rate = std::atoi(value.c_str());
    return rate >= 5 && rate <= 500 ? rate : 0;
}

void CTopologyView::OnZoomValueEntered(NMHDR* pNMHDR, LRESULT* pResult) {
    if (pResult)
        *pResult = 0;
    auto* combo = dynamic_cast<CComboBox*>(pNMHDR ? CWnd::FromHandle(pNMHDR->hwndFrom) : nullptr);
    if (!combo)
        return;
    const int rate = ZoomRateOf(combo->GetWindowText());
    if (rate == 0) {
        MessageBox(kBadZoomRate, kProductCaption, MB_ICONEXCLAMATION);
        return;
    }
    OnSetZoom(rate / 100.0);
}

// Windows that float beside the view keep clear of its vertical scroll bar,
// but only once the view has been laid out: the first answer is 0.
int CTopologyView::GetScrollBarAllowance() {
    auto* area = qobject_cast<QAbstractScrollArea*>(GetWidget());
    if (!area)
        return 0;
    const QScrollBar* bar = area->verticalScrollBar();
    const int allowance = GetTotalSize().cy > bar->maximum()
                              ? QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent)
                              : 0;
    if (m_bFirstScrollQuery) {
        m_bFirstScrollQuery = false;
        return 0;
    }
    // No range to scroll: the bar takes no room.
    if (bar->maximum() <= bar->minimum() || bar->pageStep() == 0)
        return 0;
    return allowance + 2;
}
