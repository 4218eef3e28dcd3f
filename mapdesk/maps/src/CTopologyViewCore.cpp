// The core of a design-map page view: what it makes with itself (tip window,
// event subscriber, message receiver), attaching its map, telling the map
// centre and the modules when it is activated, and the hover tip.
#include "maps/CTopologyView.h"
#include "maps/MapDesignReaderHelper.h"

#include "widgetry/CZoomWnd.h"

#include <QTimer>

#include "maps/CChildFrame.h"
#include "maps/MapIds.h"
#include "maps/TopViewNotices.h"

#include "mfc/CWinApp.h"

#include "canvas/CNetMap.h"
#include "chartroom/CTopologyBaseDoc.h"
#include "chartroom/ChartroomCenter.h"
#include "chartroom/MapOpContext.h"

#include "corelib/CConf.h"
#include "corelib/EventDispatcher.h"
#include "corelib/MessageDispatcher.h"
#include "devstock/GlobalDevstock.h"
#include "outside/modhub/GuiCenter.h"
#include "xtp/TipWindow.h"

#include <atomic>

namespace {
// Every view's receiver needs an id of its own with the message dispatcher.
std::atomic<int> g_nextReceiverId{0x4D00000};
} // namespace

void CTopologyView::ConstructCore() {
    m_pTipWnd = std::make_unique<CXTTipWindowEx>();
    m_pEventSubscriber = std::make_unique<TopEventSubscriber>(this);
    for (int event : maps::kMapViewEvents)
        EventDispatcher::Instance()->Register(event, m_pEventSubscriber.get());
    m_pMessageReceiver = std::make_unique<TopMessageReceiver>(this, g_nextReceiverId++);
    m_nMessageReceiverId = MessageDispatcher::Instance()->Register(m_pMessageReceiver.get());
    // Selected routers (and switches on layer-2 maps) and sites carry the
    // expand marker.
    m_editCtrl.SetExpandable([this](const canvas::CCompBase& c) { return IsExpandableObject(c); });
}

void CTopologyView::DestroyCore() {
    // Off the dispatchers first: nothing published from now on reaches a
    // view that is going.
    if (m_pEventSubscriber)
        EventDispatcher::Instance()->UnRegister(m_pEventSubscriber.get());
    if (m_nMessageReceiverId >= 0)
        MessageDispatcher::Instance()->UnRegister(m_nMessageReceiverId);
    m_pEventSubscriber.reset();
    m_pMessageReceiver.reset();
    m_editCtrl.SetExpandable(nullptr);
    if (m_pTipWnd)
        m_pTipWnd->DestroyWindow();
    m_zoomWnd.reset();
    m_pTipWnd.reset();
    // The validate-map pane must not keep this view.
    GuiCenter::Instance()->ForgetValidateMapView(this);
}

void CTopologyView::OnDestroy() {
    // The page's map may go with its document before the view object goes:
    // from here on no event or message of the dispatchers reaches the view.
    if (m_pEventSubscriber)
        EventDispatcher::Instance()->UnRegister(m_pEventSubscriber.get());
    if (m_nMessageReceiverId >= 0)
        MessageDispatcher::Instance()->UnRegister(m_nMessageReceiverId);
    m_nMessageReceiverId = -1;
    CTopologyBaseView::OnDestroy();
}

void CTopologyView::OnInitialUpdate() {
    // The base view has taken the document's map when the view had none.
    CTopologyBaseView::OnInitialUpdate();
    AttachNetMap(m_pNetMap);
    // Hover tips and the design-reader information follow the user's choice.
    CConf settings("canvas.ini");
    m_bShowTip = settings.GetBoolValue("DGraph", "ShowTip", true);
    if (m_pTipWnd && !m_pTipWnd->HasWindow())
        m_pTipWnd->Create(this);
    EnsureZoomWindow();
    ShowZoomIfInFront();
    AcceptDrops();
}

void CTopologyView::ShowZoomIfInFront() {
    // A map window activated before its page existed, or one whose page
    // changed, shows the page's zoom now; the box takes it from here.
    auto* main = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    if (CChildFrame* frame = GetChildFrame(); frame && main && main->GetActiveFrame() == frame)
        SetZoomComboValue();
}

void CTopologyView::EnsureZoomWindow() {
    QWidget* page = GetPaintWidget();
    if (!WantsZoomWindow() || m_zoomWnd || !page)
        return;
    m_zoomWnd = std::make_unique<CZoomWnd>();
    m_zoomWnd->Create(page, [this](int step) {
        CRect client;
        GetClientRect(&client);
        if (step == 0)
            ZoomAt(1.0, client.CenterPoint());
        else
            ZoomStep(step > 0 ? kCmdZoomIn : kCmdZoomOut, client.CenterPoint());
        SetZoomComboValue();
    });
    if (m_pNetMap)
        m_zoomWnd->SetZoom(m_pNetMap->GetActiveZoom());
    // A page made at its final size gets no size message: place the window
    // once the page is laid out.
    QTimer::singleShot(0, page, [this] { PositionZoomWindow(); });
}

void CTopologyView::AttachNetMap(canvas::CNetMap* map) {
    // Binding a page to its view is no change of the page.
    const bool modified = map && map->IsModified();
    m_pHoveredComp = nullptr;
    SetNetMap(map);
    if (map)
        map->SetModified(modified);
}

void CTopologyView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
    CTopologyBaseView::OnActivateView(bActivate, pActivateView, pDeactiveView);
    MapOpContext context;
    GetMapOpContext(&context);
    if (bActivate) {
        ChartroomCenter::Instance()->OnViewActivated(this);
        MapDesignReaderHelper::Instance()->OnViewActivated(this);
        if (CTopologyBaseDoc* doc = GetDocument())
            ChartroomCenter::Instance()->SetCurrentMapDocument(doc);
        FollowSelectionInPane(true);
    } else if (pActivateView != pDeactiveView) {
        if (auto* gone = dynamic_cast<CTopologyBaseView*>(pDeactiveView))
            ChartroomCenter::Instance()->OnViewDeactivated(gone);
        HideHoverTip();
        MapDesignReaderHelper::Instance()->HideTip(0);
        HideSimilarMapsDlg();
    }
    MessageDispatcher::Instance()->DispatchMessage(maps::kMsgMapViewActivation,
                                                   reinterpret_cast<WPARAM>(this),
                                                   reinterpret_cast<LPARAM>(context.pDocument), nullptr);
}

int CTopologyView::RemoveDeviceValueLabels(std::uint64_t mapId, const std::string& device,
                                           const std::string& port, int valueType) {
    if (!m_pNetMap || m_pNetMap->GetId() != mapId)
        return 0;
    if (m_pNetMap->IsMonitoring())
        return 1;
    for (const auto& c : m_pNetMap->GetComponentList()) {
        auto* label = dynamic_cast<canvas::CCompLabel*>(c.get());
        if (!label || label->IsDeleted() || label->GetValueType() != valueType ||
            label->GetOwnerName() != device)
            continue;
        if (!port.empty() && label->GetAlias() != port && label->GetName() != port)
            continue;
        m_editCtrl.SetObjectSelect(label, false);
        label->SetDeleted(true);
        m_pNetMap->InvalidateFinder();
        Invalidate(FALSE);
        break;
    }
    return 1;
}

std::string CTopologyView::TipTextFor(const canvas::CCompBase* comp) const {
    if (!comp || comp->IsDeleted())
        return {};
    const auto* dev = dynamic_cast<const canvas::CCompDevice*>(comp);
    if (!dev)
        return comp->GetType() == canvas::kTypeSite ? "Site: " + comp->GetName() : std::string();
    std::string text = dev->GetName();
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    const TopoDevice known = topo ? topo->FindDevice(dev->GetDevNmgrID()) : TopoDevice();
    if (!known.isValid())
        return text;
    if (!known.vendor.empty() || !known.model.empty())
        text += "\n" + known.vendor + (known.vendor.empty() || known.model.empty() ? "" : " ") + known.model;
    if (!known.manageIp.isNull())
        text += "\nManagement IP: " + known.manageIp.textForm();
    if (!known.site.empty())
        text += "\nSite: " + known.site;
    return text;
}

void CTopologyView::ShowHoverTip(const canvas::CCompBase* comp, CPoint client) {
    if (!m_pTipWnd || !m_pTipWnd->HasWindow() || !IsTipEnabled())
        return;
    if (comp == m_pTipComp && m_pTipWnd->IsShown())
        return;
    m_pTipComp = comp;
    const std::string text = TipTextFor(comp);
    if (text.empty()) {
        m_pTipWnd->HideTip();
        return;
    }
    CPoint screen(client.x + 16, client.y + 20);
    ClientToScreen(&screen);
    m_pTipWnd->ShowTip(text.c_str(), POINT{screen.x, screen.y});
}

void CTopologyView::HideHoverTip() {
    m_pTipComp = nullptr;
    if (m_pTipWnd)
        m_pTipWnd->HideTip();
}

void CTopologyView::OnKillFocus(CWnd*) {
    Default();
    HideHoverTip();
    MapDesignReaderHelper::Instance()->HideTip(0);
}
