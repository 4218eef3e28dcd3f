// The configuration data of a network document: the configuration texts of
// the selected devices, their configuration files in one archive, and the
// parts of a device's information document.
#include "netdoc/CNetworkDocAction.h"

#include "DocConfigFiles.h"

#include "corelib/QVFileSystem.h"
#include "corelib/QVLastError.h"
#include "corelib/StrFormat.h"
#include "corelib/TempFiles.h"
#include "dataport/QVDataFolderManager.h"
#include "devstock/GlobalDevstock.h"
#include "netdoc/ConfigArchive.h"
#include "netdoc/ConfigSecretMask.h"
#include "netdoc/DeviceInfoDoc.h"
#include "netdoc/NetDocTexts.h"
#include "netprims/DataFolder.h"
#include "topostore/Topostore.h"

#include <sys/stat.h>

using namespace docpanel;
using namespace netdoc;

namespace {

// The data folder block parameter 102 names; null when the set holds none
// or the workspace has no such folder.
QVDataFolder* ParamDataFolder(UseBlockParam* params) {
    BlockParam_Input* input = params ? params->FindInput(kParamDataFolder) : nullptr;
    return input ? QVDataFolderManager::Instance()->GetDataFolderByPath(input->GetValue()) : nullptr;
}

// The configuration files of the devices, from the workspace or from the
// data folder of the run; false when that folder cannot be found.
bool ConfigSources(UseBlockParam* params, const std::vector<std::string>& devices, bool fromBaseline,
                   std::vector<ConfigArchive::Source>& out) {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    QVDataFolder* folder = nullptr;
    if (!fromBaseline && !(folder = ParamDataFolder(params)))
        return false;
    for (const std::string& d : devices) {
        std::string path;
        if (folder) {
            path = folder->FindConfigFile(d, true);
        } else if (topo) {
            const TopoDevice device = topo->GetDevice(d);
            if (device.isValid())
                path = BaselineConfigPath(device);
        }
        out.push_back({d, path});
    }
    return true;
}

} // namespace

// ---- the operations ---------------------------------------------------------------

bool CNetworkDocAction::FillDesignReaderVariables(std::vector<std::string>& devices,
                                                  std::vector<std::string>& results,
                                                  std::vector<std::string> filters, bool fromBaseline) {
    if (!m_pBlockParams)
        return false;
    if (!GetCurrentGlobalDevstock(false) || !GetCurrBaselineFileSystem())
        return SetQVErrorFalse(kBaselineNeeded);
    GetSelectedDeviceNames(devices);
    if (devices.empty())
        return true;
    // Filters are read by the design reader, which this version lacks.
    if (!filters.empty())
        return SetQVErrorFalse(kDesignReaderMissing);
    std::vector<ConfigArchive::Source> sources;
    if (!ConfigSources(m_pBlockParams, devices, fromBaseline, sources))
        return false; // the run's data folder cannot be found
    for (const ConfigArchive::Source& s : sources) {
        std::string text;
        // From a data folder a device's result stays empty; from the
        // workspace it is the configuration as written, secrets masked.
        if (fromBaseline && !s.path.empty() && ReadWholeFile(s.path, text))
            text = ConfigSecretMask::Apply(text);
        else
            text.clear();
        results.push_back(text);
    }
    return true;
}

bool CNetworkDocAction::ZipConfigFiles(std::string& path, bool fromBaseline) {
    if (!m_pBlockParams)
        return false;
    QVFileSystem* fsys = GetCurrBaselineFileSystem();
    if (!GetCurrentGlobalDevstock(false) || !fsys)
        return SetQVErrorFalse(kBaselineNeeded);
    std::vector<std::string> devices;
    GetSelectedDeviceNames(devices);
    if (devices.empty())
        return true;
    std::string archive;
    if (!TakeTempFile(kTempPrefix, kZipExt, archive))
        return false;
    ::chmod(archive.c_str(), 0600);
    std::vector<ConfigArchive::Source> sources;
    if (!ConfigSources(m_pBlockParams, devices, fromBaseline, sources))
        return false; // the run's data folder is gone: the archive is abandoned
    const std::string staging = ConfigArchive::MakeStagingFolder(GetProcessTempPath());
    if (staging.empty())
        return SetQVErrorFalse(kZipFailed);
    m_tempFiles.push_back(staging);
    const int added = ConfigArchive::Build(sources, staging, archive);
    if (added < 0)
        return SetQVErrorFalse(kZipFailed);
    if (added == 0)
        return SetQVErrorFalse(kNoFiles);
    path = archive;
    return true;
}

namespace {

int FillPart(const std::string& host, PartTable& table, int part) {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    if (!topo || !topo->GetDevice(host).isValid())
        return 0;
    DeviceInfoDocImpl sink;
    sink.m_pKeyValues = &table;
    return DevicePartDocument::Fill(*topo, host, sink, part, WorkspaceInterfaceProtocols);
}

} // namespace

int CNetworkDocAction::FillDevicePartTable2(const std::string& host, PartTable& table) {
    return FillPart(host, table, DevicePartDocument::kNeighbours);
}

int CNetworkDocAction::FillDevicePartTable0(const std::string& host, PartTable& table) {
    return FillPart(host, table, DevicePartDocument::kGeneral);
}

int CNetworkDocAction::FillDevicePartTable1(const std::string& host, PartTable& table) {
    return FillPart(host, table, DevicePartDocument::kInterfaces);
}
