// Import of saved configurations and show output.
#include "devstock/NetworkImport.h"

#include "corelib/AtomicFile.h"
#include "corelib/CGlobalSet.h"
#include "corelib/StrFormat.h"
#include "devstock/ConfiguredInterfaces.h"
#include "devstock/TopologyBuilder.h"
#include "netprims/DeviceConfig.h"
#include "netprims/InterfaceTypeCfg.h"
#include "netprims/ShowOutput.h"
#include "netprims/ShowTables.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr int kRouter = 1000, kL3Switch = 1001, kFirewall = 1002, kLanSwitch = 1009;

// Device types of a configuration the workspace did not know.
int TypeOf(const std::string& config, const DeviceConfig& cfg) {
    if (config.find("\nnameif ") != std::string::npos || config.find(" nameif ") != std::string::npos ||
        config.rfind("ASA Version", 0) == 0 || config.find("\nASA Version") != std::string::npos)
        return kFirewall;
    const bool switchports = std::any_of(cfg.interfaces.begin(), cfg.interfaces.end(),
                                         [](const ConfigInterface& i) { return !i.switchportMode.empty(); });
    if (!switchports)
        return kRouter;
    // A switch that routes: "ip routing", routed VLAN interfaces (NX-OS) or
    // routed ports.
    const bool routes = config.find("\nip routing") != std::string::npos ||
                        config.find("\nfeature interface-vlan") != std::string::npos ||
                        config.find("\n no switchport") != std::string::npos ||
                        config.find("\n  no switchport") != std::string::npos;
    return routes ? kL3Switch : kLanSwitch;
}

// The stem of "R1.config", "R1.route.txt", "r1_cdp.log": what names the device.
std::string DeviceOfFileName(const fs::path& file) {
    std::string stem = file.filename().string();
    const auto cut = stem.find_first_of("._");
    return cut == std::string::npos || cut == 0 ? stem : stem.substr(0, cut);
}

template <typename T>
void Report(ImportReport& report, const std::string& file, int firstLine, const ParseResult<T>& r) {
    for (const ParseIssue& issue : r.issues)
        report.problems.push_back({file, firstLine + issue.lineNo - 1, issue.line, issue.reason});
}

// The device as the configuration gives it, over what the workspace knew.
void MergeDevice(const GlobalDevstock& current, const std::string& name, const ImportedDevice& files,
                 GlobalDevstock& result, ImportReport& report) {
    const DeviceConfig& cfg = files.parsed;
    TopoDevice dev = current.FindDevice(name);
    const bool known = dev.isValid();
    if (!known) {
        dev = TopoDevice{};
        dev.name = name;
        dev.mainType = dev.subType = TypeOf(files.config, cfg);
    }
    dev.configFileName = QVDataFolder::TableFileName(name, DeviceTable::Config);
    if (!cfg.defaultGateway.isNull())
        dev.defaultGateway = cfg.defaultGateway;
    result.AddDevice(dev);
    (known ? report.updated : report.added).push_back(name);

    AddConfiguredInterfaces(result, name, cfg);
    std::set<std::string> configured;
    for (const ConfigInterface& ci : cfg.interfaces)
        configured.insert(StlHelper::toUpper(InterfaceTypeCfg::Instance().getFullIfNameFromBkn(ci.name)));
    // What the workspace knew of the device and the configuration leaves out stays.
    const auto gone = [&](const std::string& port) {
        return configured.count(StlHelper::toUpper(InterfaceTypeCfg::Instance().getFullIfNameFromBkn(port))) >
               0;
    };
    for (const TopoInterface& old : current.GetInterfaces(name))
        if (!gone(old.name))
            result.AddInterface(old);
    for (const SwitchPort& old : current.GetSwitchPorts(name))
        if (!gone(old.name))
            result.AddSwitchPort(old);
}

void CopyDevice(const GlobalDevstock& current, const TopoDevice& dev, GlobalDevstock& result) {
    result.AddDevice(dev);
    for (const TopoInterface& i : current.GetInterfaces(dev.name))
        result.AddInterface(i);
    for (const SwitchPort& p : current.GetSwitchPorts(dev.name))
        result.AddSwitchPort(p);
}

std::string Megabytes(std::uintmax_t bytes) {
    return bytes % (1u << 20) == 0 ? std::to_string(bytes >> 20) + " MB" : std::to_string(bytes) + " bytes";
}

std::uintmax_t MegabytesSetting(const char* key, std::uintmax_t def) {
    const int mb = CGlobalSet::GetConf().GetIntValue("Import", key, 0);
    return mb >= 1 && mb <= (1 << 20) ? static_cast<std::uintmax_t>(mb) << 20 : def;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

} // namespace

ImportLimits ImportLimits::FromSettings() {
    ImportLimits limits;
    limits.maxFileBytes = MegabytesSetting("MaxFileMB", limits.maxFileBytes);
    limits.maxTotalBytes = MegabytesSetting("MaxTotalMB", limits.maxTotalBytes);
    return limits;
}

std::string ImportReport::Text(std::size_t maxProblems) const {
    std::ostringstream out;
    if (cancelled) {
        out << "The import was cancelled; the workspace is unchanged.\n";
        return out.str();
    }
    out << filesRead << (filesRead == 1 ? " file" : " files") << " read: " << added.size()
        << " devices added, " << updated.size() << " updated.\n";
    if (!added.empty())
        out << "Added: " << Joined(added) << "\n";
    if (!updated.empty())
        out << "Updated: " << Joined(updated) << "\n";
    if (problems.empty()) {
        out << "Every line was understood.\n";
        return out.str();
    }
    out << problems.size() << " not understood:\n";
    for (std::size_t i = 0; i < problems.size() && i < maxProblems; ++i) {
        const ImportProblem& p = problems[i];
        out << "  " << p.file;
        if (p.lineNo > 0)
            out << ":" << p.lineNo;
        out << ": " << p.reason;
        if (!p.line.empty())
            out << ": " << p.line;
        out << "\n";
    }
    if (problems.size() > maxProblems)
        out << "  ... and " << problems.size() - maxProblems << " more.\n";
    return out.str();
}

std::vector<fs::path> NetworkImport::CollectFiles(const std::vector<fs::path>& paths) {
    std::vector<fs::path> out;
    for (const fs::path& p : paths) {
        std::error_code ec;
        if (fs::is_directory(p, ec)) {
            for (auto it =
                     fs::recursive_directory_iterator(p, fs::directory_options::skip_permission_denied, ec);
                 it != fs::recursive_directory_iterator(); it.increment(ec)) {
                if (ec)
                    break;
                if (it->is_regular_file(ec))
                    out.push_back(it->path());
            }
        } else if (fs::is_regular_file(p, ec)) {
            out.push_back(p);
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

void NetworkImport::ReadFileText(const fs::path& file, std::string_view text,
                                 std::map<std::string, ImportedDevice>& devices, ImportReport& report) {
    const std::string shown = file.filename().string();
    const auto slot = [&devices](const std::string& name) -> ImportedDevice& {
        ImportedDevice& d = devices[StlHelper::toUpper(name)];
        if (d.name.empty())
            d.name = name;
        return d;
    };
    bool any = false;
    for (const ShowOutput::Section& s : ShowOutput::Split(text)) {
        const auto table = ShowOutput::Classify(s.command, s.text);
        if (!table) {
            if (!s.command.empty())
                report.problems.push_back({shown, s.firstLine, s.device + "#" + s.command,
                                           "output of a command the workspace does not read"});
            continue;
        }
        any = true;
        std::string device = s.device;
        if (*table == DeviceTable::Config) {
            const std::string host = ShowOutput::HostNameOf(s.text);
            if (!host.empty())
                device = host;
        }
        if (device.empty())
            device = DeviceOfFileName(file);
        ImportedDevice& df = slot(device);
        if (*table != DeviceTable::Config)
            df.tables[*table] += s.text;
        // Problems are told against the file and its own line numbers.
        switch (*table) {
        case DeviceTable::Config: {
            ParseResult<DeviceConfig> parsed = DeviceConfigParser::parse(s.text);
            Report(report, shown, s.firstLine, parsed);
            df.config = s.text;
            df.parsed = std::move(parsed.entries.front());
            df.configFile = shown;
            break;
        }
        case DeviceTable::Route:
            Report(report, shown, s.firstLine, ShowTables::parseRouteTable(s.text));
            break;
        case DeviceTable::Arp:
            Report(report, shown, s.firstLine, ShowTables::parseArpTable(s.text));
            break;
        case DeviceTable::Mac:
            Report(report, shown, s.firstLine, ShowTables::parseMacTable(s.text));
            break;
        case DeviceTable::Cdp:
            Report(report, shown, s.firstLine, ShowTables::parseCdpNeighbors(s.text));
            break;
        case DeviceTable::Stp:
            Report(report, shown, s.firstLine, ShowTables::parseSpanningTree(s.text));
            break;
        }
    }
    if (!any)
        report.problems.push_back(
            {shown, 0, {}, "neither a configuration nor show output the workspace reads"});
}

ImportReport NetworkImport::Import(const GlobalDevstock& current, const std::vector<fs::path>& files,
                                   const QVDataFolder& folder, GlobalDevstock& result,
                                   const Progress& progress, const ImportLimits& limits) {
    ImportReport report;
    result.Clear();
    // Device names without regard to case, as the workspace compares them.
    std::map<std::string, ImportedDevice> byDevice;

    const int total = static_cast<int>(files.size());
    std::uintmax_t totalBytes = 0;
    for (int i = 0; i < total; ++i) {
        if (progress && !progress(i, total)) {
            report.cancelled = true;
            result.Clear();
            return report;
        }
        const fs::path& file = files[static_cast<std::size_t>(i)];
        const std::string shown = file.filename().string();
        std::error_code ec;
        const auto size = fs::file_size(file, ec);
        if (ec) {
            report.problems.push_back({shown, 0, {}, "the file cannot be read"});
            continue;
        }
        if (size > limits.maxFileBytes) {
            report.problems.push_back(
                {shown, 0, {}, "the file is too large (over " + Megabytes(limits.maxFileBytes) + ")"});
            continue;
        }
        if (size > limits.maxTotalBytes - std::min(totalBytes, limits.maxTotalBytes)) {
            report.problems.push_back(
                {shown, 0, {}, "not read: the files together are over " + Megabytes(limits.maxTotalBytes)});
            continue;
        }
        totalBytes += size;
        std::ifstream in(file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) {
            report.problems.push_back({shown, 0, {}, "the file cannot be read"});
            continue;
        }
        ++report.filesRead;
        ReadFileText(file, text, byDevice, report);
    }
    if (progress)
        progress(total, total);

    std::error_code mk;
    fs::create_directories(folder.GetPath(), mk);
    const auto store = [&report](const std::string& path, const std::string& text) {
        if (!WriteFileAtomicNoSync(path, text))
            report.problems.push_back({fs::path(path).filename().string(),
                                       0,
                                       {},
                                       "cannot be written into the workspace's data folder"});
    };
    // Devices: those of the files, then the rest of the workspace as it was.
    std::set<std::string> merged;
    for (auto& [key, df] : byDevice) {
        // A device the workspace knows keeps its spelling.
        const TopoDevice known = current.FindDevice(df.name);
        const std::string name = known.isValid() ? known.name : df.name;
        if (df.config.empty()) {
            if (!current.HasDevice(name)) {
                report.problems.push_back(
                    {name, 0, {}, "tables of a device with no configuration: not added"});
                continue;
            }
        } else {
            MergeDevice(current, name, df, result, report);
            merged.insert(key);
            store(folder.FindConfigFile(name, false), df.config);
        }
        for (const auto& [table, text] : df.tables)
            store(folder.FindTableFile(name, table, false), text);
    }
    // The tables are on disk before the topology that refers to them is saved.
    if (!byDevice.empty())
        SyncFileSystemOf(folder.GetPath());
    for (const TopoDevice& dev : current.GetDevices())
        if (!merged.count(StlHelper::toUpper(dev.name)))
            CopyDevice(current, dev, result);

    // Links from every device's interfaces and the tables the folder now holds.
    TopologyBuilder::DeviceTables tables;
    for (const TopoDevice& dev : result.GetDevices()) {
        if (TopologyBuilder::isDerivedLan(dev))
            continue;
        std::string text;
        if (folder.ReadTable(dev.name, DeviceTable::Cdp, text))
            tables.cdp[dev.name] = ShowTables::parseCdpNeighbors(text).entries;
        if (folder.ReadTable(dev.name, DeviceTable::Mac, text))
            tables.mac[dev.name] = ShowTables::parseMacTable(text).entries;
        if (folder.ReadTable(dev.name, DeviceTable::Arp, text))
            tables.arp[dev.name] = ShowTables::parseArpTable(text).entries;
    }
    TopologyBuilder::addDerivedLinks(result, tables);
    return report;
}
