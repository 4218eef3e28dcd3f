// Commits a generic device into the open workspace: checks first, then the
// configuration file, the device read from it and its access settings in
// one transaction; whatever fails puts the files back as they were.
#include "devicedata/GenericDeviceCommit.h"

#include "devicedata/GenericDeviceIds.h"

#include "benchbase/Baseline.h"
#include "benchbase/WorkspaceTopologyManager.h"
#include "corelib/AtomicFile.h"
#include "corelib/CHostName.h"
#include "corelib/DeviceType.h"
#include "corelib/EventDispatcher.h"
#include "corelib/QVFileSystem.h"
#include "corelib/StrFormat.h"
#include "dataport/KOMPlus.h"
#include "devstock/GlobalDevstock.h"
#include "devstock/NetworkImport.h"
#include "topostore/Topostore.h"
#include "topostore/WorkspaceDb.h"

#include <fstream>
#include <optional>

namespace devicedata::generic {

namespace fs = std::filesystem;

namespace {

// The device's file in the configuration data folder as it was before the
// commit, put back when the commit fails.
class FileGuard {
public:
    explicit FileGuard(fs::path path) : m_path(std::move(path)) {
        std::error_code ec;
        m_existed = fs::exists(m_path, ec);
        m_had = ReadWholeFile(m_path, m_before);
    }
    void Restore() const {
        std::error_code ec;
        if (m_had)
            WriteFileAtomic(m_path, m_before);
        else if (!m_existed)
            fs::remove(m_path, ec);
    }

private:
    fs::path m_path;
    bool m_existed = false;
    bool m_had = false;
    std::string m_before;
};

// Removes the temporary configuration file whatever the outcome.
class TempFile {
public:
    explicit TempFile(fs::path path) : m_path(std::move(path)) {}
    ~TempFile() {
        std::error_code ec;
        fs::remove(m_path, ec);
    }
    bool Write(const std::string& text) const {
        std::error_code ec;
        fs::create_directories(m_path.parent_path(), ec);
        std::ofstream out(m_path, std::ios::trunc);
        out << text;
        out.close();
        return !out.fail();
    }
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

CommitOutcome Refused(std::string text, std::string caption) {
    return CommitOutcome{false, Refusal{std::move(text), std::move(caption)}};
}

void ApplyAccess(DeviceSetting& setting, const GenericDeviceDraft& draft, const AccessValues& access) {
    if (auto ip = IpAddress::parse(*ParseManagementAddress(draft.address)))
        setting.manageIp = *ip;
    setting.snmpPort = *ParseSnmpPort(draft.port);
    if (access.snmpVersion == 3) {
        if (access.v3)
            setting.SetSnmpV3(*access.v3);
    } else {
        setting.snmpCommunity = StlHelper::trim(draft.credential);
    }
    if (access.snmpRoInfoId > 0)
        setting.snmpRoInfoId = access.snmpRoInfoId;
    setting.snmpVersion = access.snmpVersion;
    setting.applianceId = access.applianceId;
    if (!draft.driverId.empty())
        setting.driverId = draft.driverId;
}

// Applies the workspace's topology with the device's interfaces and ports
// left out, so that the rebuild from its new configuration keeps none of
// those the engineer removed (a rebuild keeps what a configuration does not
// mention). Runs inside the commit's transaction.
bool ApplyWithoutInterfacesOf(CBaseline& baseline, const TopoDevice& device) {
    QVFileSystem* files = baseline.GetFileSystem();
    GlobalDevstock* topo = baseline.GetGNI();
    if (!files || !topo)
        return false;
    const QVDataFolder folder(files->GetConfigFileFolder().string(), "Configuration");
    GlobalDevstock copy;
    const ImportReport report = NetworkImport::Import(*topo, {}, folder, copy);
    if (report.cancelled || !copy.HasDevice(device.name))
        return false;
    const TopoDevice kept = copy.FindDevice(device.name);
    copy.DeleteDevice(device.name, 1, 0);
    copy.AddDevice(kept);
    return baseline.ApplyTopology(copy);
}

} // namespace

fs::path GenericDeviceCommit::TempConfigPath(const std::string& hostName) {
    return QVFileSystem::GetTempFolder() / (CHostName::TransformHostName(hostName) + ".cfg");
}

std::string GenericDeviceCommit::TypeNameOf(int driverType) {
    return DeviceType::Int2Str(driverType, false);
}

std::string GenericDeviceCommit::ConfigText(const GenericDeviceDraft& draft) {
    return BuildConfigText(draft, TypeNameOf(draft.driverType));
}

CommitOutcome GenericDeviceCommit::Run(const GenericDeviceDraft& draft, const AccessValues& access) {
    CBaseline* baseline = CBaseline::Instance();
    GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    if (!baseline || !topo || !baseline->GetDB())
        return Refused("", "");
    if (auto refusal = CheckDraft(draft, [topo](const std::string& host) { return topo->HasDevice(host); }))
        return CommitOutcome{false, *refusal};

    const TopoDevice existing = topo->FindDevice(draft.hostName);
    if (draft.modifyMode) {
        if (!existing.isValid())
            return Refused(kDeviceGone, kCaptionException);
        EventPublisher events(topo);
        if (events.IsDoable(WorkspaceTopologyManager::kEventDevicesDeleted,
                            WorkspaceTopologyManager::kCodeChanged, const_cast<TopoDevice*>(&existing)) == 0)
            return Refused(kSystemBusy, kCaptionException);
    }

    auto manager = WorkspaceTopologyManager::ForCurrentWorkspace();
    const fs::path target = manager ? manager->ConfigFileOf(draft.hostName) : fs::path();
    if (target.empty())
        return Refused(kConfigReadOnly, kCaptionException);
    const TempFile temp(TempConfigPath(draft.hostName));
    const std::string text = ConfigText(draft);
    if (!temp.Write(text))
        return Refused(kConfigReadOnly, kCaptionException);

    const FileGuard before(target);
    std::optional<WorkspaceDb::Transaction> transaction;
    transaction.emplace(*baseline->GetDB());
    if (!transaction->began())
        return Refused(kConfigReadOnly, kCaptionException);

    // The access settings go first, so that a device whose settings cannot
    // be stored never reaches the workspace.
    KOMPlus* store = KOMPlus::Instance();
    DeviceSetting setting;
    if (!store->GetDeviceSetting(draft.hostName, setting)) {
        setting = DeviceSetting{};
        setting.hostName = draft.hostName;
    }
    setting.deviceType = draft.modifyMode ? existing.subType : draft.driverType;
    ApplyAccess(setting, draft, access);
    if (!store->SetDeviceSetting(setting)) {
        transaction.reset();
        std::string message = kSettingNotSaved;
        message.replace(message.find("%s"), 2, draft.hostName);
        return Refused(message, kCaptionQuorvane);
    }

    std::string error;
    bool done = false;
    if (draft.modifyMode) {
        done = ApplyWithoutInterfacesOf(*baseline, existing) &&
               manager->ReplaceConfigFile(draft.hostName, existing.subType, temp.Path().string(), error);
    } else {
        done = WriteFileAtomic(target, text) &&
               manager->AddDeviceFromFile({draft.hostName, target.string(), draft.driverType}, error) &&
               manager->Commit(error);
        if (!done && error.empty())
            error = kParseFailed;
    }
    // The workspace shows the device at the management address it was given.
    if (done) {
        TopoDevice now = baseline->GetGNI()->FindDevice(draft.hostName);
        if (auto ip = IpAddress::parse(*ParseManagementAddress(draft.address)); ip && now.isValid()) {
            now.manageIp = *ip;
            done = baseline->UpdateDevice(now, error);
        }
    }
    if (done && !transaction->commit()) {
        done = false;
        error = "The workspace could not be saved.";
    }
    if (!done) {
        transaction.reset(); // rolls back before the topology is read again
        before.Restore();
        // What the topology took in memory goes with the rolled-back rows.
        baseline->ReloadTopology();
        return Refused(error.empty() ? kParseFailed : error, kCaptionQuorvane);
    }
    return CommitOutcome{true, {}};
}

} // namespace devicedata::generic
