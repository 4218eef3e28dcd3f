// A request of another program (message 2693): open the "Remote_" map of the
// device it names, creating the map under the workspace's map folder when
// there is none, and put a note for the device on it with the device that
// network management polls it from and the path between them. The request's texts come from outside
// the process: they are used only as names and note text, and the map's file
// name is made one safe file-name component. A name only the system's
// resolver knows is looked up off the window thread, with a time limit.
#include "frame/MainFrmShared.h"
#include "shell/GuiApp.h"
#include "shell/HostLookup.h"
#include "shell/MainFrm.h"
#include "shell/RpcReceiver.h"
#include "shell/ShellIds.h"

#include "maps/CChildFrame.h"
#include "maps/CTopologyView.h"

#include "benchbase/Baseline.h"
#include "canvas/CNetMap.h"
#include "corelib/CConf.h"
#include "corelib/CGlobalSet.h"
#include "corelib/CHostName.h"
#include "corelib/QVFileSystem.h"
#include "corelib/QVLastError.h"
#include "devstock/GlobalDevstock.h"
#include "mfc/CFrameWnd.h"
#include "netprims/IpAddress.h"
#include "topostore/Topostore.h"
#include "win32/MessageBox.h"

#include <cctype>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;
using shell::HostLookup;
using shell::RemoteRequest;

namespace {

constexpr const char* kRouterSection = "global";
constexpr const char* kRouterKey = "Network Management Router";
constexpr std::size_t kRouterMaxChars = 255;
constexpr const char* kPollingStation = "Polling Station";
// How long a host name may take the resolver; the note is made without
// the address after that.
constexpr int kLookUpTimeoutMs = 5000;

// Whether a text can be a host name at all; nothing else is looked up.
bool LooksLikeHostName(const std::string& text) {
    if (text.empty() || text.size() > 253)
        return false;
    for (const char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.' && c != '_')
            return false;
    return true;
}

// Another program's text as one printable log line.
std::string Printable(const std::string& text) {
    std::string out;
    for (const unsigned char c : text)
        out += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
    return out;
}

// The device a request names, as the map shows it.
struct RemoteTarget {
    std::string displayName;
    std::uint32_t address = 0; // host order; 0 when the name is the address
    std::string lookUp;        // a host name for the resolver, when it is one
};

// A topology device by name, else by address; empty when neither.
std::string TopologyName(const GlobalDevstock& topo, const std::string& text) {
    if (const TopoDevice byName = topo.FindDevice(text); byName.isValid())
        return byName.getName();
    if (const TopoDevice byIp = topo.FindDeviceByIp(text); byIp.isValid())
        return byIp.getName();
    return {};
}

RemoteTarget ResolveTarget(const GlobalDevstock& topo, std::string target) {
    if (const std::size_t slash = target.rfind('/'); slash != std::string::npos)
        target.erase(slash);
    RemoteTarget out;
    if (target.empty())
        return out;
    if (const auto literal = IpAddress::parse(target))
        out.address = literal->toUint();
    out.displayName = TopologyName(topo, target);
    if (out.displayName.empty()) {
        out.displayName = target;
        if (!IpAddress::parse(target) && LooksLikeHostName(target))
            out.lookUp = target;
    }
    if (IpAddress::parse(out.displayName))
        out.address = 0;
    return out;
}

// The target with the address the resolver gave: a workspace device of that
// address names it.
void TakeAddress(const GlobalDevstock& topo, RemoteTarget& target, const IpAddress& ip) {
    target.address = ip.toUint();
    if (const TopoDevice owner = topo.FindDeviceByIp(ip); owner.isValid())
        target.displayName = owner.getName();
    if (IpAddress::parse(target.displayName))
        target.address = 0;
}

// The open map view whose page carries the name or lies in the file, its
// frame brought forward.
CTopologyView* FindOpenRemoteMap(CMainFrame& frame, const std::string& mapName, const fs::path& file) {
    for (CMDIChildWnd* child : frame.GetChildFrames()) {
        auto* mapFrame = dynamic_cast<CChildFrame*>(child);
        CTopologyView* view = mapFrame ? mapFrame->GetMapView() : nullptr;
        const canvas::CNetMap* map = view ? view->GetNetMap() : nullptr;
        if (map == nullptr || (map->GetName() != mapName && map->GetFullName() != file))
            continue;
        frame.MDIActivate(child);
        return view;
    }
    return nullptr;
}

// The page file of the map in the workspace's map folder, written when it
// is not there yet (a map of an earlier request is kept, not overwritten).
bool EnsureRemoteMapFile(const fs::path& file, const std::string& mapName) {
    std::error_code ec;
    if (fs::exists(file, ec))
        return true;
    if (!QVFileSystem::CreateFolders(file.parent_path()))
        return false;
    canvas::CNetMap map;
    map.SetName(mapName);
    map.AssignNewGuid();
    map.SetFullName(file);
    return map.Save();
}

// The router the note starts from: the setting (emptied when the topology no
// longer knows it), else the device the source names, else a polling
// station not yet on the map.
std::string RouterName(const GlobalDevstock& topo, const canvas::CNetMap* map, const std::string& source) {
    CConf& conf = CGlobalSet::GetConf();
    std::string router = conf.GetStringValue(kRouterSection, kRouterKey, "").substr(0, kRouterMaxChars);
    if (!router.empty() && !topo.HasDevice(router)) {
        mainframe::GuiLog().info("The network management router %s is no longer in the workspace",
                                 router.c_str());
        conf.SetValue(kRouterSection, kRouterKey, "");
        router.clear();
    }
    if (router.empty() && !source.empty())
        router = TopologyName(topo, source);
    if (!router.empty())
        return router;
    const auto onMap = [map](const std::string& name) {
        return map != nullptr && map->GetMapCompFinder().FindDevice(name) != nullptr;
    };
    router = kPollingStation;
    for (int i = 0; onMap(router); ++i)
        router = kPollingStation + std::to_string(i);
    return router;
}

// The rest of a request once its target is known: the "Remote_" map of the
// device, made or opened, and the note on it.
void OpenRemoteNote(CMainFrame& frame, const GlobalDevstock& topo, QVFileSystem& files,
                    const RemoteTarget& target, const std::string& source, const std::string& note);
// Tells the engineer why the note has no address.
void SayNotResolved(CMainFrame& frame, const std::string& name, HostLookup::Outcome outcome);

} // namespace

void CMainFrame::OnRemoteDeviceRequest(WPARAM wParam) {
    // The record is the handler's and goes on every path.
    const std::unique_ptr<RemoteRequest> request =
        TakeFramePayload<RemoteRequest>(static_cast<uintptr_t>(wParam), shell::WM_QV_REMOTE_REQUEST);
    if (!request)
        return;
    mainframe::GuiLog().info("Request from another program for device %s",
                             Printable(request->device).c_str());
    CBaseline* workspace = QVRootImpl::Instance()->GetCurrentBaseline();
    GlobalDevstock* topo = workspace ? GetCurrentGlobalDevstock() : nullptr;
    QVFileSystem* files = workspace ? GetCurrBaselineFileSystem() : nullptr;
    if (GetObjectBrowser() == nullptr || request->device.empty() || topo == nullptr || files == nullptr)
        return;

    RemoteTarget target = ResolveTarget(*topo, request->device);
    if (target.displayName.empty())
        return;
    if (target.lookUp.empty()) {
        OpenRemoteNote(*this, *topo, *files, target, request->second, request->third);
        return;
    }
    // The resolver may take long: the window goes on, and so does the
    // request once it answers (in the workspace open by then).
    HostLookup::Start(target.lookUp, kLookUpTimeoutMs, GetWidget(),
                      [this, target, source = request->second,
                       note = request->third](const HostLookup::Result& found) mutable {
                          GlobalDevstock* topo = QVRootImpl::Instance()->GetCurrentBaseline()
                                                     ? GetCurrentGlobalDevstock()
                                                     : nullptr;
                          QVFileSystem* files = topo ? GetCurrBaselineFileSystem() : nullptr;
                          if (GetObjectBrowser() == nullptr || topo == nullptr || files == nullptr)
                              return;
                          if (found.outcome == HostLookup::Outcome::Found)
                              TakeAddress(*topo, target, *found.address);
                          else
                              SayNotResolved(*this, target.lookUp, found.outcome);
                          OpenRemoteNote(*this, *topo, *files, target, source, note);
                      });
}

namespace {

void OpenRemoteNote(CMainFrame& frame, const GlobalDevstock& topo, QVFileSystem& files,
                    const RemoteTarget& target, const std::string& source, const std::string& note) {
    const std::string mapName = "Remote_" + CHostName::UnderscoredFileComponent(target.displayName);

    const fs::path file = files.GetDocumentFolder(1) / (mapName + ".dgraph");
    CTopologyView* view = FindOpenRemoteMap(frame, mapName, file);
    if (view == nullptr) {
        if (!EnsureRemoteMapFile(file, mapName)) {
            const std::string why = QVLastError::Instance()->GetLastErrorText();
            AfxMessageBox(("The system failed to create the map \"" + mapName + "\"." +
                           (why.empty() ? std::string() : "\n" + why))
                              .c_str(),
                          MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        auto* app = dynamic_cast<CGuiApp*>(AfxGetApp());
        CView* opened = app ? app->OpenMapDocumentOfNode(file.string()) : nullptr;
        view = opened ? frame.GetActiveMapView() : nullptr;
        if (view == nullptr || view->GetNetMap() == nullptr) {
            mainframe::GuiLog().warn("The remote map %s could not be opened", file.string().c_str());
            return;
        }
    }

    const std::string router = RouterName(topo, view->GetNetMap(), source);
    view->CreateDMemoForObject(router, target.displayName, target.address, note);
}

void SayNotResolved(CMainFrame& frame, const std::string& name, HostLookup::Outcome outcome) {
    const std::string text = outcome == HostLookup::Outcome::TimedOut
                                 ? "The name " + Printable(name) + " did not resolve within " +
                                       std::to_string(kLookUpTimeoutMs / 1000) + " s."
                                 : "The name " + Printable(name) + " does not resolve to an address.";
    mainframe::GuiLog().warn("Request from another program: %s", text.c_str());
    frame.SetStatusText(text.c_str());
}

} // namespace
