// The GUI centre's default host: what the shared layers allow without the
// shell's and the map windows' own classes.
#include "centres/GuiCenterHost.h"

#include "canvas/CNetMap.h"
#include "chartroom/CTopologyBaseDoc.h"
#include "chartroom/CTopologyBaseView.h"
#include "chartroom/ChartroomCenter.h"
#include "chartroom/INetMapMediator.h"
#include "dataport/KOMPlus.h"
#include "devstock/GlobalDevstock.h"
#include "mfc/CFrameWnd.h"
#include "mfc/CView.h"
#include "mfc/CWinApp.h"
#include "outside/CallLog.h"
#include "topostore/Topostore.h"

#ifdef MAPDESK_CENTRES_HAS_SESSION
#include "session/QVAccessToken.h"
#endif

#include <algorithm>
#include <filesystem>
#include <map>

namespace centres {

GuiCenterHost::~GuiCenterHost() = default;

CWnd* GuiCenterHost::GetMainWnd() {
    return AfxGetMainWnd();
}

session::IQVAccessToken* GuiCenterHost::GetAccessToken() {
#ifdef MAPDESK_CENTRES_HAS_SESSION
    return session::QVAccessToken::ApplicationToken();
#else
    return nullptr;
#endif
}

bool GuiCenterHost::IsWorkspaceOpen() {
    return GetCurrentGlobalDevstock() != nullptr;
}

size_t GuiCenterHost::GetWorkspaceDeviceCount() {
    GlobalDevstock* topo = GetCurrentGlobalDevstock();
    return topo != nullptr ? topo->DeviceCount() : 0;
}

bool GuiCenterHost::HasNetworkLogins() {
    std::vector<KOMP_TelnetInfo> logins;
    return KOMPlus::Instance()->GetTelnetInfos(logins) && !logins.empty();
}

std::string GuiCenterHost::GetTempFolder() {
    std::error_code ec;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    return ec ? std::string() : temp.string();
}

namespace {
std::map<std::string, GuiCenterHost::DialogRunner>& LentDialogs() {
    static std::map<std::string, GuiCenterHost::DialogRunner> dialogs;
    return dialogs;
}
} // namespace

void GuiCenterHost::LendDialog(const std::string& dialog, DialogRunner runner) {
    LentDialogs()[dialog] = std::move(runner);
}

bool GuiCenterHost::RunOutsideDialog(const std::string& dialog, const std::vector<std::string>& arguments) {
    if (const auto it = LentDialogs().find(dialog); it != LentDialogs().end() && it->second)
        return it->second(arguments);
    std::string call = dialog;
    for (const std::string& argument : arguments) {
        call += " " + argument;
    }
    OUTSIDE_RECORD(call);
    return false;
}

CView* GuiCenterHost::GetActiveView() {
    auto* frame = dynamic_cast<CFrameWnd*>(GetMainWnd());
    if (frame == nullptr) {
        return nullptr;
    }
    CFrameWnd* active = frame->GetActiveFrame();
    return active != nullptr ? active->GetActiveView() : nullptr;
}

CView* GuiCenterHost::ResolvePageView(CView* view) {
    return dynamic_cast<CTopologyBaseView*>(view) != nullptr ? view : nullptr;
}

bool GuiCenterHost::IsTopologyView(CView* view) {
    return dynamic_cast<CTopologyBaseView*>(view) != nullptr;
}

std::vector<CView*> GuiCenterHost::GetOpenMapViews() {
    std::vector<CTopologyBaseView*> views;
    ChartroomCenter::Instance()->GetMapViews(views);
    return std::vector<CView*>(views.begin(), views.end());
}

canvas::CNetMap* GuiCenterHost::GetMapOfView(CView* view) {
    auto* map = dynamic_cast<CTopologyBaseView*>(view);
    return map != nullptr ? map->GetNetMap() : nullptr;
}

CView* GuiCenterHost::CreateNewMap(int mapType) {
    return ChartroomCenter::Instance()->NewMap(mapType, 0, 0);
}

void GuiCenterHost::ActivateViewFrame(CView* view) {
    if (view == nullptr) {
        return;
    }
    if (CFrameWnd* frame = view->GetParentFrame()) {
        frame->ActivateFrame(-1);
        frame->SetActiveView(view);
    }
}

std::string GuiCenterHost::GetValidateMapTitle(CView* view) {
    return GetMapName(view);
}

std::string GuiCenterHost::GetMapName(CView* view) {
    auto* map = dynamic_cast<CTopologyBaseView*>(view);
    CTopologyBaseDoc* doc = map != nullptr ? map->GetDocument() : nullptr;
    return doc != nullptr ? doc->GetMapPath().GetMapName() : std::string();
}

void GuiCenterHost::SendCommand(CView* view, unsigned command) {
    if (view != nullptr) {
        view->SendMessage(WM_COMMAND, command, 0);
    }
}

std::string GuiCenterHost::GetMapPackagePath(CView* view) {
    auto* map = dynamic_cast<CTopologyBaseView*>(view);
    CTopologyBaseDoc* doc = map != nullptr ? map->GetDocument() : nullptr;
    return doc != nullptr ? doc->GetMapPath().GetZipPath().string() : std::string();
}

CView* GuiCenterHost::OpenDocumentFile(const std::string& path) {
    CWinApp* app = AfxGetApp();
    CDocument* doc = app != nullptr ? app->OpenDocumentFile(path.c_str()) : nullptr;
    if (doc == nullptr) {
        return nullptr;
    }
    if (auto* map = dynamic_cast<CTopologyBaseDoc*>(doc)) {
        if (INetMapMediator* mediator = map->GetNetMapMediator()) {
            return dynamic_cast<CView*>(mediator->GetActivePageWindow());
        }
        return map->Views().empty() ? nullptr : map->Views().front();
    }
    return nullptr;
}

void GuiCenterHost::BlinkAndCenter(CView* view, canvas::CCompDevice* device) {
    auto* page = dynamic_cast<CTopologyBaseView*>(view);
    if (page == nullptr || device == nullptr) {
        return;
    }
    page->GetMapEditCtrl()->SelectClear();
    page->GetMapEditCtrl()->SetObjectSelect(device, true);
    CRect client;
    page->GetClientRect(&client);
    const double zoom = page->GetZoom();
    const int x = static_cast<int>(device->Center().x() * zoom) - client.Width() / 2;
    const int y = static_cast<int>(device->Center().y() * zoom) - client.Height() / 2;
    page->ScrollToPosition(CPoint(std::max(0, x), std::max(0, y)));
    page->Invalidate(FALSE);
}

void GuiCenterHost::SelectDevicesByName(CView* view, const std::set<std::string>& devices, bool) {
    auto* page = dynamic_cast<CTopologyBaseView*>(view);
    if (page == nullptr || page->GetNetMap() == nullptr) {
        return;
    }
    page->DiagramDeviceNames(std::vector<std::string>(devices.begin(), devices.end()));
    canvas::CMapEditCtrl& edit = *page->GetMapEditCtrl();
    edit.SelectClear();
    for (const std::string& name : devices) {
        if (canvas::CCompDevice* device = page->GetNetMap()->GetMapCompFinder().FindDevice(name, false)) {
            edit.SetObjectSelect(device, true);
        }
    }
    page->Invalidate(FALSE);
}

void GuiCenterHost::AutoDiagramDeviceLists(CView* view, const std::vector<std::vector<std::string>>& lists) {
    std::set<std::string> devices;
    for (const auto& list : lists) {
        devices.insert(list.begin(), list.end());
    }
    SelectDevicesByName(view, devices, false);
}

void GuiCenterHost::VerifyMap(CView* view) {
    if (view != nullptr) {
        view->Invalidate(TRUE);
    }
}

void GuiCenterHost::HighlightDevices(CView* view, bool on, const std::vector<std::string>& devices, int) {
    if (auto* page = dynamic_cast<CTopologyBaseView*>(view)) {
        page->HighlightDevices(devices, on);
    }
}

std::vector<canvas::CNetMap*> GuiCenterHost::GetDesignMaps() {
    std::vector<canvas::CNetMap*> maps;
    for (CView* view : GetOpenMapViews()) {
        if (canvas::CNetMap* map = GetMapOfView(view)) {
            maps.push_back(map);
        }
    }
    return maps;
}

long GuiCenterHost::SendToMainFrame(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
    CWnd* frame = GetMainFrame();
    return frame != nullptr ? static_cast<long>(frame->SendMessage(message, wParam, lParam)) : 0;
}

} // namespace centres
