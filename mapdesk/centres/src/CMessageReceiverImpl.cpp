// The message table of the program's receiver. Records carried by pointer
// are checked for their kind before they are read; texts are C strings of the
// sending code in this process.
#include "centres/CMessageReceiverImpl.h"

#include "devicedata/CPropertyBar.h"
#include "devicedata/DeviceConfigFileAction.h"
#include "outside/notepanel/NotepanelCenter.h"

#include "centres/ConfigDiff.h"
#include "centres/ContextHelper.h"
#include "centres/MessageRecords.h"

#include "canvas/CNetMap.h"
#include "corelib/QVFileSystem.h"
#include "devstock/GlobalDevstock.h"
#include "mfc/CWnd.h"
#include "outside/CallLog.h"
#include "taskcore/PESLogEntity.h"
#include "topostore/Topostore.h"
#include "win32/MessageBox.h"

#include <log4cpp/Category.hh>

using namespace centres;

namespace {

log4cpp::Category& Log() {
    return log4cpp::Category::getInstance("gui");
}

std::string Text(std::intptr_t word) {
    const char* text = reinterpret_cast<const char*>(word);
    return text != nullptr ? std::string(text) : std::string();
}

} // namespace

std::intptr_t ReceiverHost::Forward(const std::string& op, const std::vector<std::string>& texts,
                                    const std::vector<std::intptr_t>& values) {
    std::string call = op;
    for (const std::string& text : texts) {
        call += " " + text;
    }
    OUTSIDE_RECORD(call);
    return 0;
}

bool ReceiverHost::CompareDeviceConfigFiles(const std::string& device, int subType, std::intptr_t context,
                                            const std::string& path) {
    Forward("CompareDeviceConfigFiles", {device, path}, {subType, context});
    CContextHelper::CompareDeviceConfigFiles(device, subType, context, path.empty() ? nullptr : path.c_str());
    return true;
}

bool ReceiverHost::BuildDeviceContextMenu(CMenu* menu, int deviceType) {
    return Forward("BuildDeviceContextMenu", {}, {reinterpret_cast<std::intptr_t>(menu), deviceType}) != 0;
}

CMessageReceiverImpl::CMessageReceiverImpl(std::shared_ptr<ReceiverHost> host)
    : MessageReceiver(kReceiverId), m_host(host ? std::move(host) : std::make_shared<ReceiverHost>()) {}

CMessageReceiverImpl::~CMessageReceiverImpl() = default;

std::string CMessageReceiverImpl::DeviceNameFromConfigPath(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (slash != std::string::npos) {
        const size_t dot = name.rfind('.');
        if (dot != std::string::npos) {
            name.erase(dot);
        }
    }
    if (name.size() > 127) {
        name.resize(127);
    }
    return name;
}

LRESULT CMessageReceiverImpl::HandlePaneRequest(int paneId, int action) {
    if (m_host->GetFrame() == nullptr) {
        return 0;
    }
    switch (action) {
    case 0:
        return m_host->ShowPane(paneId);
    case 1:
        return m_host->ClosePane(paneId);
    case 2:
        return reinterpret_cast<LRESULT>(m_host->GetPane(paneId));
    case 3:
        return m_host->SelectPane(paneId);
    case 4:
        return m_host->IsPaneOpen(paneId) ? 1 : 0;
    case 5:
        return m_host->IsPaneUnselected(paneId) ? 1 : 0;
    default:
        return 0;
    }
}

void* CMessageReceiverImpl::FindPaneByKind(int type, int kind) {
    int pane = 0;
    switch (type) {
    case 2: {
        static const int kKindPanes[] = {277, 278, 279, 281, 280};
        if (kind < 0 || kind > 4) {
            return nullptr;
        }
        pane = kKindPanes[kind];
        break;
    }
    case 3:
        pane = 1429;
        break;
    case 4:
        pane = 33707;
        break;
    case 5:
        pane = 1436;
        break;
    default:
        return nullptr;
    }
    return m_host->GetPane(pane);
}

bool CMessageReceiverImpl::OnBusyStart(WPARAM wParam, LPARAM lParam) {
    if (lParam <= 0) {
        m_host->SetBusyCount(m_host->GetBusyCount() + 1);
    }
    m_host->SetStatusText(Text(static_cast<std::intptr_t>(wParam)));
    if (CWnd* frame = m_host->GetFrame()) {
        frame->SendMessage(kMsgStatusProgress, static_cast<WPARAM>(-1), 100);
    }
    return true;
}

bool CMessageReceiverImpl::OnBusyEnd(WPARAM wParam, LPARAM lParam) {
    if (lParam != 0) {
        m_host->SetBusyCount(m_host->GetBusyCount() - 1);
    }
    m_host->SetStatusText("Ready");
    CWnd* frame = m_host->GetFrame();
    if (frame != nullptr) {
        frame->SendMessage(kMsgStatusProgress, 100, 100);
    }
    if (wParam != 0 && lParam != 0) {
        ::MessageBox(frame != nullptr ? frame->GetSafeHwnd() : nullptr, Text(lParam).c_str(),
                     "Quorvane Ke Mapdesk", MB_OK);
    }
    return true;
}

bool CMessageReceiverImpl::OnCompareDeviceFiles(const char* path, LPARAM deviceType) {
    if (path == nullptr) {
        return true;
    }
    const std::string name = DeviceNameFromConfigPath(path);
    if (deviceType != 0) {
        GlobalDevstock* topo = GetCurrentGlobalDevstock();
        const TopoDevice device = topo != nullptr ? topo->GetDevice(name) : TopoDevice();
        if (!device.isValid()) {
            CWnd* frame = m_host->GetFrame();
            ::MessageBox(frame != nullptr ? frame->GetSafeHwnd() : nullptr, kDeviceMissing,
                         "Quorvane Ke Mapdesk", MB_OK | MB_ICONWARNING);
            return true;
        }
        m_host->CompareDeviceConfigFiles(device.name, device.subType, deviceType, path);
        return true;
    }
    m_host->CompareDeviceConfigFiles(name, 1021, 0, path);
    return true;
}

bool CMessageReceiverImpl::OnDeviceFileRequest(LPARAM lParam) {
    const auto* request = RecordFrom<DeviceFileRequest>(lParam);
    if (request == nullptr) {
        return lParam == 0;
    }
    switch (request->kind) {
    case 0: {
        // The file given, or the device's live copy, in the viewer.
        std::string path = request->fileText;
        if (path.empty())
            DeviceConfigFileAction(request->deviceName, request->deviceType).GetLiveConfigPath(path);
        if (!path.empty())
            NotepanelCenter::Instance()->ShowLiveConfig(request->deviceName, path, 1, 0);
        break;
    }
    case 1: {
        // The stored configuration beside the live copy.
        const DeviceConfigFileAction files(request->deviceName, request->deviceType);
        std::string stored, live;
        if (files.GetConfigPath(stored) && files.GetLiveConfigPath(live)) {
            OnMessage(1090, reinterpret_cast<WPARAM>(stored.c_str()), reinterpret_cast<LPARAM>(live.c_str()),
                      nullptr);
        }
        break;
    }
    case 2:
        CContextHelper::AfterUpdateDeviceConfigFileByLive(request->deviceName, request->deviceType,
                                                          request->fileText);
        break;
    case 3:
        CContextHelper::ReplaceConfigFile(request->deviceName, request->deviceType,
                                          request->fileText.c_str());
        break;
    default:
        break;
    }
    return true;
}

bool CMessageReceiverImpl::OnPropertyPane(UINT message, WPARAM wParam, LPARAM lParam) {
    CPropertyBar* pane = CPropertyBar::GetMain();
    if (pane == nullptr || (lParam == 0 && !pane->IsWindowVisible())) {
        return true;
    }
    const auto* request = RecordFrom<PropertyPaneRequest>(static_cast<std::intptr_t>(wParam));
    switch (message) {
    case 1064:
        pane->ResetPageKind();
        return true;
    case 1065:
        if (request == nullptr) {
            return true;
        }
        if (const auto* second = RecordFrom<PropertyPaneRequest>(lParam)) {
            pane->ShowDeviceConfigFile(request->deviceName, &second->deviceName, true);
        } else {
            pane->ShowDeviceProperty(request->deviceName, false);
        }
        return true;
    case 1066:
        if (request != nullptr) {
            pane->ShowInterfaceProperty(request->deviceName, request->itemName, false);
        }
        return true;
    case 1069:
        if (request != nullptr) {
            pane->ShowGridPage(false);
        }
        return true;
    case 1070:
        pane->ShowBaselineProperty(false);
        return true;
    case 1071:
        pane->ShowProjectProperty(false);
        return true;
    case 1072:
        if (request != nullptr) {
            pane->ShowRouteTable(request->deviceName, request->itemName, request->value, false);
        }
        return true;
    default:
        return false;
    }
}

bool CMessageReceiverImpl::AddNoteToMap(const NoteRequest* request, bool prepare, bool drop) {
    if (request == nullptr || request->noteText.empty() || m_host->GetFrame() == nullptr ||
        request->deviceName.empty()) {
        return false;
    }
    CView* view = m_host->GetActiveMapView();
    if (view == nullptr && prepare) {
        view = m_host->PrepareWorkingMap();
    }
    canvas::CNetMap* map = view != nullptr ? m_host->GetMapOfView(view) : nullptr;
    if (map == nullptr) {
        return false;
    }
    std::string device = request->deviceName;
    canvas::CCompBase* comp = nullptr;
    if (request->mapObjectId != 0) {
        comp = map->GetMapCompFinder().FindById(request->mapObjectId);
    } else {
        comp = map->GetMapCompFinder().FindDevice(device, false);
    }
    if (comp == nullptr && map->GetNetMapType() == canvas::kMapL2) {
        const std::string mark = m_host->GetPortSpaceMark();
        const size_t cut = mark.empty() ? std::string::npos : device.rfind(mark);
        if (cut != std::string::npos) {
            if (canvas::CCompDevice* sw = map->GetMapCompFinder().FindDevice(device.substr(0, cut), false)) {
                comp = sw;
                device = sw->GetName();
            }
        }
    }
    if (comp == nullptr) {
        if (!drop || !m_host->DropDevice(view, device, 200, 250)) {
            return false;
        }
        comp = map->GetMapCompFinder().FindDevice(device, false);
        if (comp == nullptr) {
            return false;
        }
    }
    const int existing = m_host->CountDeviceNotes(view, device);
    if (auto* port = dynamic_cast<canvas::CCompSwitchPort*>(comp)) {
        // A port's note belongs at its switch.
        if (canvas::CCompDevice* sw = map->GetMapCompFinder().FindDevice(port->GetSwitchName(), false)) {
            comp = sw;
        }
    }
    const QRect rect = comp->GetRect().translated(38, -38);
    m_host->AddDeviceNote(view, device, request->caption, request->noteText, rect.right() + 8 * existing,
                          rect.bottom() + 8 * existing, request->mapObjectId);
    return true;
}

bool CMessageReceiverImpl::PutRunLogEntityOnMap(LPARAM lParam) {
    // Only a tagged record is read: a bare pointer of another kind must never
    // reach the casts below.
    const auto* message = RecordFrom<RunLogEntityMessage>(lParam);
    PESLogEntity* entity = message != nullptr ? message->entity : nullptr;
    if (entity == nullptr) {
        return false;
    }
    if (auto* note = dynamic_cast<PESLogEntityDeviceNote*>(entity)) {
        NoteRequest request;
        request.noteText = note->getNote() != nullptr ? note->getNote() : "";
        request.deviceName = note->getDevice();
        return AddNoteToMap(&request, true, true);
    }
    if (auto* link = dynamic_cast<PESLogEntityDeviceLink*>(entity)) {
        GlobalDevstock* topo = GetCurrentGlobalDevstock();
        if (m_host->GetFrame() == nullptr || topo == nullptr) {
            return false;
        }
        CView* view = m_host->GetActiveMapView();
        if (view == nullptr) {
            view = m_host->PrepareWorkingMap();
        }
        const auto right = topo->FindInterface(link->GetRightDevice(), link->GetRightIntf());
        if (view == nullptr || !right || !m_host->HasAccessSettings(link->GetLeftDevice())) {
            return false;
        }
        const std::string address =
            right->ip.isNull() ? std::string() : right->ip.unmaskedAddress().textForm();
        return m_host->DrawRouteIllustration(view, link->GetLeftDevice(), link->GetRightDevice(),
                                             link->GetLeftIntf(), address);
    }
    return false;
}

bool CMessageReceiverImpl::OnDeviceRect(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* rect = reinterpret_cast<RECT*>(pResult);
    const std::string name = Text(static_cast<std::intptr_t>(wParam));
    auto* view = reinterpret_cast<CView*>(lParam);
    canvas::CNetMap* map = view != nullptr ? m_host->GetMapOfView(view) : nullptr;
    if (rect == nullptr || map == nullptr || name.empty()) {
        return true;
    }
    canvas::CCompDevice* device = map->GetMapCompFinder().FindDevice(name, false);
    if (device == nullptr) {
        return true;
    }
    const double zoom = map->GetActiveZoom();
    const QRect r = device->GetRect();
    int left = static_cast<int>(r.left() * zoom), top = static_cast<int>(r.top() * zoom);
    int right = static_cast<int>((r.right() + 1) * zoom), bottom = static_cast<int>((r.bottom() + 1) * zoom);
    if (m_host->MapToScreen(view, left, top, right, bottom)) {
        rect->left = left;
        rect->top = top;
        rect->right = right;
        rect->bottom = bottom;
    }
    return true;
}

bool CMessageReceiverImpl::OnReceivedFile(WPARAM type, LPARAM path) {
    const std::string file = Text(path);
    const auto objectType = static_cast<std::intptr_t>(type);
    if (file.empty()) {
        return true;
    }
    if (objectType <= 0) {
        QVFileSystem::ShellOpen(file, 0, 1);
        return true;
    }
    m_host->Forward("ExtractReceivedFile", {file}, {objectType});
    return true;
}

bool CMessageReceiverImpl::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto answer = [pResult](LRESULT value) {
        if (pResult != nullptr) {
            *pResult = value;
        }
    };
    const auto w = static_cast<std::intptr_t>(wParam);
    const auto l = static_cast<std::intptr_t>(lParam);
    if (message > 2960) {
        return false;
    }
    switch (message) {
    case 1064:
    case 1065:
    case 1066:
    case 1069:
    case 1070:
    case 1071:
    case 1072:
        return OnPropertyPane(message, wParam, lParam);
    case 1074:
        return OnBusyStart(wParam, lParam);
    case 1075:
        return OnBusyEnd(wParam, lParam);
    case 1089: {
        auto* request = RecordFrom<DatasetRequestParam>(l);
        if (request != nullptr && !request->filePath.empty()) {
            request->flag1 = false;
            m_host->Forward("CShowFileContentDlg::ShowFileContent", {request->filePath},
                            {request->flag1, request->flag2, request->number, request->flag3});
        }
        return true;
    }
    case 1090:
        if (w != 0 && l != 0 && !ConfigDiff::CompareFiles(Text(w), Text(l))) {
            Log().warn("configuration compare failed");
        }
        return true;
    case 1091:
        return OnCompareDeviceFiles(reinterpret_cast<const char*>(w), lParam);
    case 1092:
        m_host->Forward("CheckUnknownDevicesByText", {Text(w)}, {});
        return true;
    case 1093:
        if (l != 0) {
            m_host->Forward("ShowPathOnMap", {}, {l, w != 0});
        }
        return true;
    case 1094:
        return OnDeviceFileRequest(lParam);
    case 1095:
        answer(reinterpret_cast<LRESULT>(FindPaneByKind(static_cast<int>(w), static_cast<int>(l))));
        return true;
    case 1096:
        if (m_host->GetActiveMapView() == nullptr) {
            return false;
        }
        if (l != 0) {
            m_host->Forward("CDropAssistant::ApplyRouteChangeColors", {}, {l, 0});
        }
        return true;
    case 1097:
        if (m_host->GetActiveMapView() == nullptr) {
            return false;
        }
        m_host->Forward("CTopologyView::RefreshRouteNextLabels", {}, {0});
        return true;
    case 1098: {
        CView* view = m_host->GetActiveMapView();
        if (view == nullptr || m_host->GetMapOfView(view) == nullptr) {
            return false;
        }
        m_host->Forward("CNetMap::ClearDeviceBackColors", {}, {1});
        return true;
    }
    case 1099:
        if (w == 1) {
            if (!m_host->IsPaneOpen(1523)) {
                m_host->ShowPane(1523);
            }
            m_host->SelectPane(1523);
        } else {
            m_host->ClosePane(1523);
        }
        return true;
    case 1100:
        m_host->Forward("CRtGridDlg::DoModal", {}, {l});
        return true;
    case 1101:
    case 1113:
    case 1114:
    case 1127:
        return true;
    case 1102:
        return m_host->SetPaneOption(228, 0x20, l != 0);
    case 1105:
        if (l != 0) {
            m_host->ShowPane(static_cast<int>(w));
        } else {
            m_host->ClosePane(static_cast<int>(w));
        }
        return true;
    case 1106:
        if (auto* request = RecordFrom<DeviceMenuRequest>(w)) {
            if (request->menu != nullptr) {
                m_host->BuildDeviceContextMenu(request->menu, request->deviceType);
            }
        }
        return true;
    case 1107:
        // A device command chosen in a module's device menu, the external
        // tools (20 to 29) among them, runs as the map's own menu runs it.
        if (auto* request = RecordFrom<DeviceMenuRequest>(w)) {
            CContextHelper::ExecuteDeviceCommand(request->commandId, request->deviceName, request->deviceType,
                                                 0);
        }
        return true;
    case 1108:
        m_host->Forward("CMainFrame::SendDeviceToLiveAccess", {Text(w)}, {});
        return true;
    case 1109:
        m_host->Forward("CMainFrame::SendMapDevicesToLiveAccess", {Text(w), "", ""}, {});
        return true;
    case 1110:
        m_host->Forward("OpenCliSession", {Text(w), Text(l)}, {1000});
        return true;
    case 1112:
        if (l != 0) {
            m_host->Forward("CheckUnknownDevicesByText", {Text(l)}, {});
        }
        return true;
    case 1115:
        // The device command dispatcher has no entry for 33041.
        m_host->Forward("ExecuteDeviceCommand", {Text(w)}, {33041, l, 0});
        return true;
    case 1116:
        m_host->Forward("PingDevice", {Text(w)}, {l});
        return true;
    case 1117:
        m_host->Forward("PingAddress", {Text(w)}, {1000});
        return true;
    case 1118:
        m_host->Forward("TraceRouteDevice", {Text(w)}, {l});
        return true;
    case 1119:
        m_host->Forward("RunLiveAccessTask", {Text(l), "", Text(w)}, {1000, 0, 0});
        return true;
    case 1120:
        m_host->Forward("OpenCliWindow", {Text(w), ""}, {l});
        return true;
    case 1121:
        if (l != 0) {
            m_host->Forward("PassTextToCli", {Text(w)}, {});
        } else {
            m_host->Forward("OpenCliToAddress", {Text(w), "", ""}, {});
        }
        return true;
    case 1122:
        m_host->Forward("ActivateLiveAccess", {}, {});
        return false;
    case 1123:
        if (auto* list = RecordFrom<DeviceListRecord>(w)) {
            m_host->Forward("ImportConfigFilesFromFolder", {Text(l)},
                            {static_cast<std::intptr_t>(list->devices.size())});
        }
        return true;
    case 1128:
        m_host->Forward("ViewDeviceConfigFile", {Text(w)}, {l, 0, -1});
        return true;
    case 1129:
        m_host->Forward("CheckUnknownDevicesById", {}, {w});
        return true;
    case 1138:
        if (m_host->GetFrame() != nullptr) {
            m_host->SetPaneTitle(static_cast<int>(w), Text(l));
        }
        return true;
    case 1144: {
        LRESULT result = HandlePaneRequest(236, static_cast<int>(w));
        if (w == 2 && !m_host->IsDesignCentreReady()) {
            result = 0;
        }
        answer(result);
        return true;
    }
    case 1145:
        AddNoteToMap(RecordFrom<NoteRequest>(l), (w & 1) != 0, (w & 1) != 0);
        return true;
    case 1146:
        return OnDeviceRect(wParam, lParam, pResult);
    case 1150:
        m_host->Forward("CMinMapWndManager::ShowPreviewMap", {Text(l)}, {1});
        return true;
    case 1154:
        m_host->Forward("MapDesignReaderHelper::ClearLastObject", {}, {});
        return true;
    case 1155: {
        CView* view = m_host->GetActiveMapView();
        if (view == nullptr || m_host->GetMapOfView(view) == nullptr) {
            return false;
        }
        m_host->Forward("CTopologyBaseView::DGraphVerifySwitch", {Text(w)}, {l});
        return true;
    }
    case 1157:
        answer(HandlePaneRequest(32775, static_cast<int>(w)));
        return true;
    case 1158:
        answer(HandlePaneRequest(32773, static_cast<int>(w)));
        return true;
    case 1159:
        answer(HandlePaneRequest(32774, static_cast<int>(w)));
        return true;
    case 1170:
        answer(HandlePaneRequest(291, static_cast<int>(w)));
        return true;
    case 1201:
        answer(HandlePaneRequest(284, static_cast<int>(w)));
        return true;
    case 1160:
        return OnReceivedFile(wParam, lParam);
    case 1196:
        PutRunLogEntityOnMap(lParam);
        return true;
    case 2564:
    case 2565:
    case 2566:
    case 2567: {
        const auto* monitor = RecordFrom<MonitorIdRecord>(w);
        if (monitor == nullptr) {
            return true;
        }
        static const char* kOps[] = {"CMainFrame::UpdateMonitorOnMap", "CMainFrame::AddMonitorToMap",
                                     "CMainFrame::DragMonitorItem", "CMainFrame::RemoveMonitorFromMap"};
        m_host->Forward(kOps[message - 2564], {}, {static_cast<std::intptr_t>(monitor->id), l});
        return true;
    }
    case 2568:
        m_host->Forward("CMainFrame::ShowMonitorPane", {}, {});
        return true;
    case 2569:
        m_host->Forward("CMainFrame::IgnoreMonitorMessage", {}, {});
        return true;
    case 2960:
        // Without the layer-2 module's window there is no text, and the
        // pane keeps the title it has.
        if (w == 915 || w == 284) {
            if (const std::string text = m_host->GetLayer2PaneText(static_cast<int>(w)); !text.empty())
                m_host->SetPaneTitle(static_cast<int>(w), text);
        }
        return true;
    default:
        return false;
    }
}
