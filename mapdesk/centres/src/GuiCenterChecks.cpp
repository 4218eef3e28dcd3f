// The GUI centre's checks and tips, its questions about the session and the
// environment, and the subscriber that keeps the workspace's groups in step
// with deleted and retyped devices.
#include "centres/GuiCenterImpl.h"

#include "centres/AdminPasswordDlg.h"

#include "corelib/CConf.h"
#include "corelib/CGlobalSet.h"
#include "corelib/QVEnvironment.h"
#include "devstock/GlobalDevstock.h"
#include "outside/CallLog.h"
#include "topostore/Topostore.h"
#include "win32/MessageBox.h"

#ifdef MAPDESK_CENTRES_HAS_SESSION
#include "session/IQVAccessToken.h"
#endif

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <log4cpp/Category.hh>

namespace {

log4cpp::Category& Log() {
    return log4cpp::Category::getInstance("gui");
}

} // namespace

// ---- Checks and tips ----------------------------------------------------------

bool GuiCenterImpl::ShowAddDeviceTip(bool show) {
    if (!m_host) {
        return false;
    }
    // The tip is meant for an empty workspace. The result says whether it applied, not whether it
    // is now visible: it is true for either value of show.
    if (m_host->GetWorkspaceDeviceCount() > 0) {
        return false;
    }
    m_host->ShowGlobalTip("Add Device to Workspace", show);
    return true;
}

bool GuiCenterImpl::ShowNetworkSettingsTip(bool show) {
    if (!m_host) {
        return false;
    }
    if (m_host->HasNetworkLogins()) {
        return false;
    }
    m_host->ShowGlobalTip("Configure Network Settings", show);
    // Asked again after the tip, so logins entered in the meantime turn the answer to false.
    return !m_host->HasNetworkLogins();
}

bool GuiCenterImpl::ShowRetrieveLiveDataTip(int a, int b, bool c, bool show) {
    // The show-command module decides whether the tip applies; its stand-in never asks for it.
    OUTSIDE_RECORD("ShowcmdpanelCenter::NeedRetrieveLiveData");
    return false;
}

// The answer is true when a host is installed but no workspace is open, after the user has been
// told; an open workspace gives false.
bool GuiCenterImpl::CheckWorkspaceOpen() {
    if (!m_host) {
        return false;
    }
    if (m_host->IsWorkspaceOpen()) {
        return false;
    }
    m_host->ShowWorkspaceNullTip();
    return true;
}

// Keeps files of the temporary folder out of the recent list.
bool GuiCenterImpl::CanAddToRecentFiles(const char* path) {
    if (!m_host) {
        return false;
    }
    if (path == nullptr) {
        return false;
    }
    const std::string temp = m_host->GetTempFolder();
    // An empty string is found at the start of every path, so without this exit each file would be
    // refused.
    if (temp.empty()) {
        return true;
    }
    // The folder is searched for anywhere in the path, with exact case, not just at its start.
    return std::string(path).find(temp) == std::string::npos;
}

// ---- Session and environment -------------------------------------------------

session::IQVAccessToken* GuiCenterImpl::GetAccessToken() {
    // Null can mean that no host is installed or that the host holds no session.
    if (!m_host) {
        return nullptr;
    }
    return m_host->GetAccessToken();
}

bool GuiCenterImpl::HasAccessToken() {
    if (!m_host) {
        return false;
    }
    return m_host->GetAccessToken() != nullptr;
}

bool GuiCenterImpl::IsLevelAllowed(int) {
    // Every level is open to a program that holds a session, none to one
    // without.
    return HasAccessToken();
}

// The message is written on refusal and left untouched when the level is allowed.
bool GuiCenterImpl::CheckOperationPrivilege(int level, std::string& message) {
    if (IsLevelAllowed(level)) {
        return true;
    }
    message = kPrivilegeRefusal;
    return false;
}

// Asks the user as a last resort: level 0 and a program with a session pass without the dialog,
// and otherwise its result decides.
bool GuiCenterImpl::CheckAdminPassword(int level) {
    if (!m_host) {
        return false;
    }
    if (level == 0 || IsLevelAllowed(level)) {
        return true;
    }
    return centres::AskAdminPassword(m_host->GetMainWnd(), m_host->GetAccessToken());
}

// Refuses work on a shared workspace while offline; a local workspace passes that test. Unlike
// CheckOnlineShared it goes on to the plain level check, with no password question.
bool GuiCenterImpl::CheckOnline(int level, bool show) {
    if (!m_host) {
        return false;
    }
    const QVEnvironment* env = QVEnvironment::Instance();
    if (env->IsOffline() && env->IsShareWorkspace()) {
        if (show) {
            ShowMessage(m_host->GetMainWnd(), kOfflineRefusal, MB_OK | MB_ICONWARNING);
        }
        return false;
    }
    return IsLevelAllowed(level);
}

bool GuiCenterImpl::CheckOnlineShared(int level, bool show) {
    if (!m_host) {
        return false;
    }
    // Level 0 passes ahead of the offline test, so such an operation works offline even in a
    // shared workspace.
    if (level == 0) {
        return true;
    }
    const QVEnvironment* env = QVEnvironment::Instance();
    if (env->IsOffline() && env->IsShareWorkspace()) {
        if (show) {
            ShowMessage(m_host->GetMainWnd(), kOfflineRefusal, MB_OK | MB_ICONWARNING);
        }
        return false;
    }
    return CheckAdminPassword(level);
}

namespace {

// Turns a server name into an IPv4 address. A literal address needs no lookup; an empty or
// unresolved name gives a null address, which GetServerEndpoint replaces.
IpAddress ResolveServer(const std::string& name) {
    if (const auto literal = IpAddress::parse(name)) {
        return *literal;
    }
    if (name.empty()) {
        return IpAddress();
    }
    addrinfo hints{};
    // Restricting the lookup to IPv4 is what makes the cast to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
        return IpAddress();
    }
    const auto* in = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    // The resolver delivers network byte order and the address is built from a host-order number.
    // It is copied out before the list is freed; just the first result is used.
    const IpAddress ip(ntohl(in->sin_addr.s_addr));
    freeaddrinfo(found);
    return ip;
}

} // namespace

bool GuiCenterImpl::GetServerEndpoint(QVGuid2& id, std::string& address, int& port, int& value) {
    // Read from the global settings: it answers before a host is installed
    // too, with no session's value.
    IpAddress ip = ResolveServer(CGlobalSet::GetSvrIP());
    // With no usable server the local machine stands in, so the caller gets a non-null address.
    if (ip.isNull()) {
        ip = IpAddress("127.0.0.1");
    }
    address = ip.textForm();
    port = CGlobalSet::GetServPort();
    value = 0;
#ifdef MAPDESK_CENTRES_HAS_SESSION
    // The user id needs a host, a session and a server token; where one is lacking, the value
    // stays 0.
    if (session::IQVAccessToken* token = m_host ? m_host->GetAccessToken() : nullptr) {
        if (session::IQVServerAccessToken* server = token->GetServerToken()) {
            value = server->GetUserId();
        }
    }
#endif
    // Modules that know the endpoint by this id compute it the same way:
    // the 32-bit sum of the three numbers, wrapping.
    const std::uint32_t sum =
        ip.toUint() + static_cast<std::uint32_t>(port) + static_cast<std::uint32_t>(value);
    // Widened after the addition, so a carry past 32 bits is dropped: 4294967290 + 10 gives 4.
    // Widening earlier would give an id the other modules do not compute.
    id = QVGuid2(static_cast<std::uint64_t>(sum));
    return true;
}

bool GuiCenterImpl::CheckRunModel() {
    return QVEnvironment::Instance()->GetCurrentVersion().GetRunModel() != 5;
}

int GuiCenterImpl::GetCurrentProductId() {
    CConf conf("updateParams.ini");
    // The default of -1 marks a missing entry, so a stored -1 also leads to the built-in product
    // id.
    const int id = conf.GetIntValue("versionManager", "CurProductID", -1);
    return id == -1 ? kDefaultProductId : id;
}

// Appends without clearing, and counts what was there before: an empty list comes back with 14
// entries, one that held 3 with 17.
int GuiCenterImpl::GetDeviceTypeList(std::vector<int>& types) {
    for (int type : {2009, 2004, 2002, 2001, 2, 1037, 1036, 1026, 1025, 1021, 1010, 1008, 1007, 2999}) {
        types.push_back(type);
    }
    return static_cast<int>(types.size());
}

// ---- Subscriber -------------------------------------------------------------

int GuiCenterImpl::TheSubscriber::IsDoable(PublishData data) {
    if (!m_centre.HasHost()) {
        return 1;
    }
    // The answer is 0 for these two codes of this publisher while an open topology view uses a
    // device driver. In all other cases it is 1, so one such view is enough to end the search.
    if (data.nPublisherID == 1314 && (data.nCode == 80 || data.nCode == 81)) {
        for (CView* view : m_centre.Host().GetOpenMapViews()) {
            if (m_centre.Host().IsTopologyView(view) && m_centre.Host().UsesDeviceDriver(view)) {
                return 0;
            }
        }
    }
    return 1;
}

// The event's code decides what pData points to: a list of names for deleted devices, a single
// name for a changed sub type. The casts cannot check this, so publishers must keep to the
// pairing.
void GuiCenterImpl::TheSubscriber::OnPublishAfter(PublishData data) {
    if (data.nPublisherID != kEventDevicesChanged || data.pData == nullptr) {
        return;
    }
    if (data.nCode == kCodeDevicesDeleted) {
        const auto* names = static_cast<const std::vector<std::string>*>(data.pData);
        if (!names->empty()) {
            m_centre.OnDevicesDeleted(*names);
        }
    } else if (data.nCode == kCodeSubTypeChanged) {
        const auto* name = static_cast<const std::string*>(data.pData);
        GlobalDevstock* topo = GetCurrentGlobalDevstock();
        if (topo == nullptr) {
            return;
        }
        // The event carries just the name. The new sub type is read from the workspace, so it must
        // be stored there before the event is published.
        const TopoDevice device = topo->GetDevice(*name);
        if (device.isValid()) {
            m_centre.OnDeviceSubTypeChanged(device.name, device.subType);
        }
    }
}

// Without a host the change is dropped, not kept for a host installed later.
void GuiCenterImpl::OnDevicesDeleted(const std::vector<std::string>& devices) {
    if (!m_host) {
        return;
    }
    Log().info("removing %zu deleted devices from sites, device lists and link groups", devices.size());
    m_host->RemoveDevicesFromGroups(devices);
}

void GuiCenterImpl::OnDeviceSubTypeChanged(const std::string& device, int subType) {
    if (!m_host) {
        return;
    }
    m_host->ChangeDeviceSubType(device, subType);
}
