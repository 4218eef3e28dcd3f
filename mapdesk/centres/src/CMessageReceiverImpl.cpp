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
#include "topostore/Topostore.h"
#include "win32/MessageBox.h"

#include <log4cpp/Category.hh>

using namespace centres;

namespace {

// Turns numbered messages into calls on the ReceiverHost, the property pane and the configuration
// file helpers. OnMessage is the entry: one switch either does a short job itself or passes it to
// a handler such as OnPropertyPane or OnDeviceFileRequest, and each message number decides whether
// its two words are numbers, C strings or record pointers. The returned bool mostly says that the
// message was taken, not that the work succeeded; a value meant for the sender, such as a pane,
// goes through pResult. The shared host has to be set before any handler runs, which OnMessage
// checks first.
log4cpp::Category& Log() {
    return log4cpp::Category::getInstance("gui");
}

// A zero word gives an empty string, so callers test for emptiness instead of null. Any other
// value has to be the address of a terminated string, which is copied.
std::string Text(std::intptr_t word) {
    const char* text = reinterpret_cast<const char*>(word);
    return text != nullptr ? std::string(text) : std::string();
}

// A message whose text names what to work on is refused without one: the
// sender gets "handled" (there is nothing another receiver could do with it)
// and the refusal is logged.
bool Refused(UINT message, const std::string& text) {
    if (!text.empty())
        return false;
    Log().warn("message %u refused: it names no device, address, file or text", message);
    return true;
}

} // namespace

// The host is shared with whoever built the receiver. A null host is accepted here, and OnMessage
// then turns each message away.
CMessageReceiverImpl::CMessageReceiverImpl(std::shared_ptr<ReceiverHost> host)
    : MessageReceiver(kReceiverId), m_host(std::move(host)) {}

CMessageReceiverImpl::~CMessageReceiverImpl() = default;

// The extension is cut only when the path has a folder part: "cfg/r1.lab.cfg" gives "r1.lab",
// while a bare "r1.lab" is taken as a device name and stays whole. Both slash styles count as
// separators, and the name is searched for its dot after the folders are gone, so a dot in a
// folder name does no harm. The result has at most 127 bytes.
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

// Common action codes for the messages that control one fixed pane. Action 2 returns the pane's
// address as the result, the others 1 or 0; a zero can therefore mean a failed action, a missing
// frame or an unknown code.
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

// Kind counts only for type 2, where it is the index into the table; types 3 to 5 have one pane
// each and ignore it. Null means an unknown type or kind, or that the host has no such pane.
void* CMessageReceiverImpl::FindPaneByKind(int type, int kind) {
    int pane = 0;
    switch (type) {
    case 2: {
        // The order is not ascending: kind 3 gives pane 281 and kind 4 gives 280. Sorting the
        // table would swap these two, and a new entry needs the range check below widened.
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
    // A zero wParam clears the status text, because Text turns it into an empty string.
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
    // Here lParam is the text to show and wParam only asks for the box. The box blocks until it is
    // dismissed, so the status text and the progress are reset before it opens.
    if (wParam != 0 && lParam != 0) {
        ::MessageBox(frame != nullptr ? frame->GetSafeHwnd() : nullptr, Text(lParam).c_str(),
                     "Quorvane Ke Mapdesk", MB_OK);
    }
    return true;
}

// The device is identified by the file's name alone. With a non-zero type it must be in the
// current devstock, and the stock's own name and sub type go to the comparison, the type following
// as the context word. With zero the lookup is skipped and the name from the path is used as it
// is.
bool CMessageReceiverImpl::OnCompareDeviceFiles(const char* path, LPARAM deviceType) {
    if (path == nullptr) {
        return true;
    }
    const std::string name = DeviceNameFromConfigPath(path);
    if (deviceType != 0) {
        GlobalDevstock* topo = GetCurrentGlobalDevstock();
        // Without a current devstock a default TopoDevice takes the same validity check as a
        // failed lookup.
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
        // An empty message counts as handled, but a non-zero word that is no DeviceFileRequest is
        // reported as not handled.
        return lParam == 0;
    }
    switch (request->kind) {
    case 0: {
        // The file given, or the device's live copy, in the viewer.
        std::string path = request->fileText;
        // The path is filled in through the argument; if it is still empty afterwards, nothing is
        // shown.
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
        // Both paths are needed, and the live copy is not asked for when there is no stored one.
        if (files.GetConfigPath(stored) && files.GetLiveConfigPath(live)) {
            // Goes through the message table again so that the comparison and its logging stay in
            // one place. The call is direct, so the two local strings outlive it, and 1090 has no
            // answer to give, hence the null result.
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

// A hidden pane is left alone unless lParam is non-zero, which lets a sender update it while it is
// out of sight. Both early exits still count as handled. The record in wParam is read once for the
// whole switch, though 1064, 1070 and 1071 do not need it.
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
        // For this message lParam may also be a second record: its device name then goes with the
        // first to the configuration page. Any other value leads to the plain device properties.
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
        // The record only has to be present; none of its fields is used.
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

bool CMessageReceiverImpl::OnReceivedFile(WPARAM type, LPARAM path) {
    const std::string file = Text(path);
    // WPARAM is unsigned, so the cast is what makes the test below work: a type sent as -1 would
    // otherwise be a huge positive number and go to the host instead of the shell.
    const auto objectType = static_cast<std::intptr_t>(type);
    if (Refused(1160, file)) {
        return true;
    }
    if (objectType <= 0) {
        QVFileSystem::ShellOpen(file, 0, 1);
        return true;
    }
    m_host->OpenReceivedFile(objectType, file);
    return true;
}

// Returning false leaves the message as not handled. pResult may be null and is written only by
// the messages that have an answer, so a sender should give its variable a starting value.
bool CMessageReceiverImpl::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto answer = [pResult](LRESULT value) {
        if (pResult != nullptr) {
            *pResult = value;
        }
    };
    // Signed copies of both words, wide enough for a pointer, so that one pair serves as number,
    // text address and record address.
    const auto w = static_cast<std::intptr_t>(wParam);
    const auto l = static_cast<std::intptr_t>(lParam);
    // 2960 is the highest number in the switch; a new message above it needs this limit raised as
    // well.
    if (m_host == nullptr || message > 2960) {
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
            // Cleared in the record itself, so the sender finds flag1 false after the call
            // whatever it had set.
            request->flag1 = false;
            m_host->ShowFileContent(request->filePath, request->flag1, request->flag2, request->number,
                                    request->flag3);
        }
        return true;
    }
    case 1090:
        // A zero word skips the comparison silently; a comparison that fails is only logged, and
        // the message is handled either way.
        if (w != 0 && l != 0 && !ConfigDiff::CompareFiles(Text(w), Text(l))) {
            Log().warn("configuration compare failed");
        }
        return true;
    case 1091:
        // Passes the raw pointer rather than Text(w), because the handler tells a null path from
        // an empty one.
        return OnCompareDeviceFiles(reinterpret_cast<const char*>(w), lParam);
    case 1092:
        if (!Refused(message, Text(w))) {
            m_host->CheckUnknownDevicesByText(Text(w));
        }
        return true;
    case 1093:
        if (l != 0) {
            m_host->ShowPathOnMap(l, w != 0);
        }
        return true;
    case 1094:
        return OnDeviceFileRequest(lParam);
    case 1095:
        answer(reinterpret_cast<LRESULT>(FindPaneByKind(static_cast<int>(w), static_cast<int>(l))));
        return true;
    case 1096: {
        // Without an active map view the message is not handled. With a view but no change data it
        // is handled and the colours stay as they are.
        CView* view = m_host->GetActiveMapView();
        if (view == nullptr) {
            return false;
        }
        if (l != 0) {
            m_host->ApplyRouteChangeColors(view, l);
        }
        return true;
    }
    case 1097: {
        CView* view = m_host->GetActiveMapView();
        if (view == nullptr) {
            return false;
        }
        m_host->RefreshRouteNextLabels(view);
        return true;
    }
    case 1098: {
        CView* view = m_host->GetActiveMapView();
        // Stricter than 1096 and 1097: the view must also have a map behind it.
        if (view == nullptr || m_host->GetMapOfView(view) == nullptr) {
            return false;
        }
        m_host->ClearDeviceBackColors(view);
        return true;
    }
    case 1099:
        // Exactly 1 brings the pane to the front, opening it first if needed; any other value
        // closes it.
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
        m_host->ShowAccessSettingsGrid(reinterpret_cast<CWnd*>(l));
        return true;
    case 1101:
    case 1113:
    case 1114:
    case 1127:
        return true;
    case 1102:
        // The host's answer is the return value here, so a missing pane makes the message count as
        // not handled.
        return m_host->SetPaneOption(228, 0x20, l != 0);
    case 1105:
        if (l != 0) {
            m_host->ShowPane(static_cast<int>(w));
        } else {
            m_host->ClosePane(static_cast<int>(w));
        }
        return true;
    case 1106:
        // The menu belongs to the sender, and the host adds its entries to it; a record without a
        // menu is accepted and does nothing.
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
            m_host->ExecuteDeviceCommand(request->commandId, request->deviceName, request->deviceType, 0);
        }
        return true;
    case 1108:
        // Without a name the frame says that no device is selected.
        m_host->SendDeviceToLiveAccess(Text(w));
        return true;
    case 1109:
        if (!Refused(message, Text(w))) {
            m_host->SendMapDevicesToLiveAccess(Text(w));
        }
        return true;
    case 1110:
        if (!Refused(message, Text(w))) {
            m_host->OpenCliSession(Text(w), 1000, Text(l));
        }
        return true;
    case 1112:
        // lParam points at the text pointer.
        if (const char* const* text = reinterpret_cast<const char* const*>(l)) {
            // The pointer found there may itself be null. Text turns that into an empty string and
            // Refused stops it, so the call below gets a real text.
            if (!Refused(message, Text(reinterpret_cast<std::intptr_t>(*text)))) {
                m_host->CheckUnknownDevicesByText(*text);
            }
        }
        return true;
    case 1115:
        // The device command dispatcher has no entry for 33041.
        m_host->ExecuteDeviceCommand(33041, Text(w), static_cast<int>(l), 0);
        return true;
    case 1116:
        // An empty name lets the engineer enter the target.
        m_host->PingDevice(Text(w), static_cast<int>(l));
        return true;
    case 1117:
        m_host->PingAddress(Text(w), 1000);
        return true;
    case 1118:
        m_host->TraceRouteDevice(Text(w), static_cast<int>(l));
        return true;
    case 1119:
        // The words are the other way round from the neighbouring messages: lParam names the
        // device and wParam carries the last text.
        m_host->RunLiveAccessTask(Text(l), 1000, "", "", 0, Text(w));
        return true;
    case 1120:
        m_host->OpenCliWindow(Text(w), static_cast<int>(l), "");
        return true;
    case 1121:
        if (Refused(message, Text(w))) {
            return true;
        }
        // lParam decides how the same text is used: non-zero passes it to the command line as
        // text, zero opens a session to it as an address.
        if (l != 0) {
            m_host->PassTextToCli(Text(w));
        } else {
            m_host->OpenCliToAddress(Text(w));
        }
        return true;
    case 1122:
        m_host->ActivateLiveAccess();
        // The windows are activated, yet the caller is told that the message was not handled.
        return false;
    case 1123:
        if (auto* list = RecordFrom<DeviceListRecord>(w)) {
            if (!Refused(message, Text(l))) {
                m_host->ImportConfigFilesFromFolder(list->devices, Text(l));
            }
        }
        return true;
    case 1128:
        if (!Refused(message, Text(w))) {
            m_host->ViewDeviceConfigFile(Text(w), static_cast<int>(l));
        }
        return true;
    case 1129:
        m_host->CheckUnknownDevicesById(w);
        return true;
    case 1138:
        if (m_host->GetFrame() != nullptr) {
            m_host->SetPaneTitle(static_cast<int>(w), Text(l));
        }
        return true;
    case 1144: {
        LRESULT result = HandlePaneRequest(236, static_cast<int>(w));
        // Action 2 asks for the pane's address, which is held back as zero until the design centre
        // is ready. The other actions, such as 4 for "is it open", keep their result.
        if (w == 2 && !m_host->IsDesignCentreReady()) {
            result = 0;
        }
        answer(result);
        return true;
    }
    case 1145:
        // Only bit 0 of wParam counts and it feeds both flags: 3 sets them, 2 clears them.
        AddNoteToMap(RecordFrom<NoteRequest>(l), (w & 1) != 0, (w & 1) != 0);
        return true;
    case 1146:
        return OnDeviceRect(wParam, lParam, pResult);
    case 1150:
        if (!Refused(message, Text(l))) {
            m_host->ShowPreviewMap(Text(l));
        }
        return true;
    case 1154:
        m_host->ClearDesignReaderObject();
        return true;
    case 1155: {
        CView* view = m_host->GetActiveMapView();
        if (view == nullptr || m_host->GetMapOfView(view) == nullptr) {
            return false;
        }
        m_host->VerifySwitch(view, Text(w), l);
        return true;
    }
    case 1157:
        // This and the next four messages differ only in their pane number; wParam is an action
        // code of HandlePaneRequest, whose result goes back to the sender.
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
        // All four messages carry the monitor's id in the same record, so it is checked once; a
        // word that is no such record ends the message as handled.
        const auto* monitor = RecordFrom<MonitorIdRecord>(w);
        if (monitor == nullptr) {
            return true;
        }
        switch (message) {
        case 2564:
            m_host->UpdateMonitorOnMap(monitor->id, l);
            break;
        case 2565:
            m_host->AddMonitorToMap(monitor->id, l);
            break;
        case 2566:
            m_host->DragMonitorItem(monitor->id, l);
            break;
        // Can only be 2567, since the outer labels let just these four numbers in. A further
        // monitor message added there needs its own case here, or it would remove the monitor from
        // the map.
        default:
            m_host->RemoveMonitorFromMap(monitor->id, l);
            break;
        }
        return true;
    }
    case 2568:
        m_host->ShowMonitorPane();
        return true;
    case 2569:
        // The frame ignores this monitor message.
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
