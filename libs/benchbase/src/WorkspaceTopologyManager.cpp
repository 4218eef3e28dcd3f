// The workspace's device changes that come with configuration files.
#include "benchbase/WorkspaceTopologyManager.h"

#include "corelib/EventDispatcher.h"

#include "benchbase/Baseline.h"
#include "corelib/AtomicFile.h"
#include "corelib/CHostName.h"
#include "corelib/FileCopy.h"
#include "corelib/QVDeviceFactory.h"
#include "corelib/QVFileSystem.h"
#include "corelib/StrFormat.h"
#include "devstock/GlobalDevstock.h"
#include "devstock/NetworkImport.h"
#include "netprims/DataFolder.h"
#include "netprims/ShowOutput.h"

#include <algorithm>
#include <functional>
#include <set>

namespace fs = std::filesystem;

namespace {

// Changes the workspace's devices by building a complete new topology beside the current one and
// handing it to ApplyTopology, so a step that fails earlier leaves the current topology as it was.
// Replacing a configuration file, removing devices and changing a type apply at once, while
// AddDeviceFromFile gathers its imports in m_pending until Commit applies them together.
// Successful changes are then announced through the EventDispatcher. Where the workspace has no
// topology, a shared empty one takes its place, so callers need no null check.
const GlobalDevstock& Empty() {
    static const GlobalDevstock empty;
    return empty;
}

// A copy of the topology without the devices left out (and their links),
// each kept device passed through change.
void CopyTopology(const GlobalDevstock& from, GlobalDevstock& to, const std::set<std::string>& leftOut,
                  const std::function<void(TopoDevice&)>& change) {
    // The target is emptied first, so from and to must be different objects. The names in leftOut
    // must be in upper case, since that is how they are looked up.
    to.Clear();
    for (TopoDevice dev : from.GetDevices()) {
        if (leftOut.count(StlHelper::toUpper(dev.name)) > 0)
            continue;
        // The name is taken before change runs, because the interfaces, ports and tables in from
        // are found under the old name even if change alters it.
        const std::string name = dev.name;
        if (change)
            change(dev);
        to.AddDevice(dev);
        for (const TopoInterface& i : from.GetInterfaces(name))
            to.AddInterface(i);
        for (const SwitchPort& p : from.GetSwitchPorts(name))
            to.AddSwitchPort(p);
        if (const DeviceLayer2Tables* tables = from.GetLayer2Tables().Find(name))
            to.GetLayer2Tables().Set(name, *tables);
    }
    // A link needs both of its ends: leaving out R1 drops the link R1-R2 but keeps R2-R3.
    for (const LinkEntry& link : from.GetLinks()) {
        if (leftOut.count(StlHelper::toUpper(link.device1)) == 0 &&
            leftOut.count(StlHelper::toUpper(link.device2)) == 0)
            to.AddLink(link);
    }
}

bool Named(const std::vector<std::string>& names, const std::string& host) {
    const std::string wanted = StlHelper::toUpper(host);
    return std::any_of(names.begin(), names.end(),
                       [&wanted](const std::string& n) { return StlHelper::toUpper(n) == wanted; });
}

// Sets the device's type after an import when one is asked for.
bool Retype(const GlobalDevstock& from, GlobalDevstock& to, const std::string& host, int type) {
    // Zero or less means that no type was asked for. The target is then left untouched, and the
    // caller has to go on with from.
    if (type <= 0)
        return false;
    const std::string wanted = StlHelper::toUpper(host);
    CopyTopology(from, to, {}, [&](TopoDevice& dev) {
        if (StlHelper::toUpper(dev.name) == wanted) {
            dev.subType = type;
            // A main type of 0 counts as not found; the device then keeps the main type it had and
            // only its subtype changes.
            if (const int main = QVDeviceFactory::Instance()->GetMainType(type))
                dev.mainType = main;
        }
    });
    // True says that to has been filled, not that a device named host was found.
    return true;
}

} // namespace

WorkspaceTopologyManager::WorkspaceTopologyManager(CBaseline& baseline) : m_baseline(baseline) {}

WorkspaceTopologyManager::~WorkspaceTopologyManager() = default;

std::unique_ptr<WorkspaceTopologyManager> WorkspaceTopologyManager::ForCurrentWorkspace() {
    CBaseline* baseline = CBaseline::Instance();
    // Null when there is no current workspace, which callers must check for.
    return baseline ? std::make_unique<WorkspaceTopologyManager>(*baseline) : nullptr;
}

const GlobalDevstock& WorkspaceTopologyManager::Current() const {
    // Asked for anew on each call, because the same method has to give the old topology before
    // ApplyTopology and the new one after it.
    const GlobalDevstock* topo = m_baseline.GetGNI();
    return topo ? *topo : Empty();
}

fs::path WorkspaceTopologyManager::ConfigFileOf(const std::string& hostName) const {
    QVFileSystem* files = m_baseline.GetFileSystem();
    // An empty path is the sign that no place can be named; ReplaceConfigFile tests for it before
    // it touches anything.
    if (files == nullptr || hostName.empty())
        return {};
    return files->GetConfigFileFolder() / QVDataFolder::TableFileName(hostName, DeviceTable::Config);
}

bool WorkspaceTopologyManager::ReplaceConfigFile(const std::string& hostName, int deviceType,
                                                 const std::string& newPath, std::string& error) {
    error.clear();
    const fs::path target = ConfigFileOf(hostName);
    if (target.empty()) {
        error = "The workspace has no configuration data folder.";
        return false;
    }
    std::string text;
    if (!ReadWholeFile(newPath, text)) {
        error = "The file \"" + newPath + "\" cannot be read.";
        return false;
    }
    // This comparison is exact, case included: a file that says "r1" does not replace the one of
    // "R1". It comes before the first write, so a wrong file changes nothing.
    if (ShowOutput::HostNameOf(text) != hostName) {
        error = "The hostname is different from the old one.";
        return false;
    }
    std::string previous;
    // The old text is held in memory so that it can be written back if the import or the save
    // fails.
    const bool hadFile = ReadWholeFile(target, previous);
    std::error_code ec;
    // The time must be read before the write below, which replaces the file and its time.
    const fs::file_time_type previousTime = hadFile ? fs::last_write_time(target, ec) : fs::file_time_type();
    // The old file stays in place until the new one is complete; it keeps
    // the new file's time, which says when the configuration was captured.
    if (!WriteFileAtomic(target, text) || !KeepModifiedTime(newPath, target, ec)) {
        error = "The configuration file of " + hostName + " cannot be written into the workspace.";
        return false;
    }
    const QVDataFolder folder(target.parent_path().string(), "Configuration");
    GlobalDevstock imported;
    // The import reads the copy in the workspace, which is why the file is put in place before it
    // is known whether the import works.
    const ImportReport report = NetworkImport::Import(Current(), {target}, folder, imported);
    GlobalDevstock retyped;
    // The requested type counts only for a device that the topology does not have yet. Otherwise
    // Retype is not run, retyped stays empty, and the imported topology is the one to apply.
    const bool retype = !Current().HasDevice(hostName) && Retype(imported, retyped, hostName, deviceType);
    const bool saved = Named(report.added, hostName) || Named(report.updated, hostName);
    // Must be taken before ApplyTopology, as afterwards Current() no longer shows the old state.
    const std::vector<TopoDevice> before = DevicesBefore({hostName});
    // When the import reported nothing for this host, the first test ends the condition and
    // ApplyTopology is not called.
    if (!saved || !m_baseline.ApplyTopology(retype ? retyped : imported)) {
        // Put the old file back so that files and topology still agree.
        if (hadFile && WriteFileAtomic(target, previous))
            fs::last_write_time(target, previousTime, ec);
        error = saved ? "The workspace could not be saved."
                      : "The configuration of " + hostName + " cannot be read from the new file.";
        return false;
    }
    AnnounceChanges({hostName}, before);
    return true;
}

bool WorkspaceTopologyManager::AddDeviceFromFile(const DeviceTypeChange& change, std::string& error) {
    error.clear();
    std::error_code ec;
    if (change.hostName.empty() || !fs::is_regular_file(change.filePath, ec)) {
        error = "The configuration file \"" + change.filePath + "\" does not exist.";
        return false;
    }
    QVFileSystem* files = m_baseline.GetFileSystem();
    if (files == nullptr) {
        error = "The workspace has no configuration data folder.";
        return false;
    }
    const QVDataFolder folder(files->GetConfigFileFolder().string(), "Configuration");
    // Each import builds on the one before: after R1 has been added, the import of R2 starts from
    // a topology that already holds R1.
    const GlobalDevstock& base = m_pending ? *m_pending : Current();
    auto imported = std::make_unique<GlobalDevstock>();
    const ImportReport report = NetworkImport::Import(base, {change.filePath}, folder, *imported);
    // Checked before m_pending is replaced, so a file that does not fit leaves the earlier
    // additions waiting.
    if (!Named(report.added, change.hostName) && !Named(report.updated, change.hostName)) {
        error =
            "The configuration file \"" + change.filePath + "\" does not configure " + change.hostName + ".";
        return false;
    }
    auto retyped = std::make_unique<GlobalDevstock>();
    // The assignment destroys the previous pending topology, which base may refer to, so base must
    // not be used after this point.
    m_pending = Retype(*imported, *retyped, change.hostName, change.deviceType) ? std::move(retyped)
                                                                                : std::move(imported);
    m_pendingNames.push_back(change.hostName);
    return true;
}

bool WorkspaceTopologyManager::Commit(std::string& error) {
    error.clear();
    // Nothing pending is a success, not an error.
    if (!m_pending)
        return true;
    const std::vector<std::string> names = std::move(m_pendingNames);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before new names
    // are gathered.
    m_pendingNames.clear();
    const std::vector<TopoDevice> before = DevicesBefore(names);
    const bool saved = m_baseline.ApplyTopology(*m_pending);
    // The pending topology goes whether or not the save worked. After a failed Commit the devices
    // have to be added again.
    m_pending.reset();
    if (!saved)
        error = "The workspace could not be saved.";
    else
        AnnounceChanges(names, before);
    return saved;
}

std::vector<TopoDevice>
WorkspaceTopologyManager::DevicesBefore(const std::vector<std::string>& hostNames) const {
    // One entry per name in the same order, because AnnounceChanges pairs the two lists by index.
    // A device that is new still gets an entry, one that is not valid.
    std::vector<TopoDevice> before;
    for (const std::string& host : hostNames)
        before.push_back(Current().FindDevice(host));
    return before;
}

void WorkspaceTopologyManager::AnnounceChanges(const std::vector<std::string>& hostNames,
                                               const std::vector<TopoDevice>& before) const {
    std::set<std::string> told;
    for (size_t i = 0; i < hostNames.size() && i < before.size(); ++i) {
        const TopoDevice now = Current().FindDevice(hostNames[i]);
        // The set holds names already announced, so a device added twice before one Commit is told
        // of once.
        if (!now.isValid() || !told.insert(StlHelper::toUpper(now.name)).second)
            continue;
        std::string name = now.name;
        TopoDevice was = before[i];
        // An invalid earlier entry marks a new device. What the last argument points to depends on
        // the code: the name for kCodeAdded, the device as it was for kCodeChanged. Listeners must
        // read it accordingly.
        if (!was.isValid())
            EventDispatcher::Instance()->DoAfter(kEventDevicesDeleted, kCodeAdded, m_baseline.GetGNI(),
                                                 &name);
        else
            EventDispatcher::Instance()->DoAfter(kEventDevicesDeleted, kCodeChanged, m_baseline.GetGNI(),
                                                 &was);
    }
}

bool WorkspaceTopologyManager::RemoveDevices(const std::vector<std::string>& hostNames, std::string& error) {
    error.clear();
    std::set<std::string> leftOut;
    std::vector<std::string> known;
    for (const std::string& host : hostNames) {
        const TopoDevice dev = Current().FindDevice(host);
        // Unknown names are passed over; the removal fails only if none is known. The topology's
        // own spelling is kept for the file names below.
        if (dev.isValid()) {
            leftOut.insert(StlHelper::toUpper(dev.name));
            known.push_back(dev.name);
        }
    }
    if (known.empty()) {
        error = "The device is not in the workspace.";
        return false;
    }
    // The windows that show one of the devices hear of it before and after.
    EventDispatcher::Instance()->DoBefore(kEventDevicesDeleted, kCodeDeleted, m_baseline.GetGNI(), &known);
    GlobalDevstock rest;
    // No change function is given, so the remaining devices are copied as they are.
    CopyTopology(Current(), rest, leftOut, {});
    if (!m_baseline.ApplyTopology(rest)) {
        error = "The workspace could not be saved.";
        return false;
    }
    // The files go only once the workspace no longer names the devices.
    QVFileSystem* files = m_baseline.GetFileSystem();
    if (files == nullptr)
        return true;
    const fs::path folder = files->GetConfigFileFolder();
    for (const std::string& host : known) {
        std::error_code ec;
        // A device need not have a file for each table. Removing an absent file is not an error,
        // and with the error code the call does not throw.
        for (DeviceTable table : kAllDeviceTables)
            fs::remove(folder / QVDataFolder::TableFileName(host, table), ec);
        fs::remove_all(folder / (CHostName::TransformHostName(host) + ".show"), ec);
    }
    EventDispatcher::Instance()->DoAfter(kEventDevicesDeleted, kCodeDeleted, m_baseline.GetGNI(), &known);
    return true;
}

bool WorkspaceTopologyManager::ChangeDeviceType(const DeviceTypeChange& change, std::string& error) {
    error.clear();
    if (!Current().HasDevice(change.hostName)) {
        error = "The device " + change.hostName + " is not in the workspace.";
        return false;
    }
    // A type without a main type is refused here, so Retype below sets subtype and main type
    // together.
    if (change.deviceType <= 0 || QVDeviceFactory::Instance()->GetMainType(change.deviceType) == 0) {
        error = "The new device type is not known.";
        return false;
    }
    GlobalDevstock changed;
    // The result can be ignored: the type is above zero by now, so changed is always filled.
    Retype(Current(), changed, change.hostName, change.deviceType);
    if (!m_baseline.ApplyTopology(changed)) {
        error = "The workspace could not be saved.";
        return false;
    }
    // The groups that list the device keep it under its new type.
    std::string host = change.hostName;
    EventDispatcher::Instance()->DoAfter(kEventDevicesDeleted, kCodeSubTypeChanged, m_baseline.GetGNI(),
                                         &host);
    return true;
}
