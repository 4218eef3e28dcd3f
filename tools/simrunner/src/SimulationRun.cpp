// A run over the islands of an island file.
#include "simrunner/SimulationRun.h"

#include "simrunner/RouteSimulator.h"

#include "corelib/AtomicFile.h"
#include "corelib/QVFileSystem.h"
#include "netprims/DataFolder.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace simrunner {

namespace {

// The separator goes in only once text is non-empty, so an empty list gives an empty string and
// {"a", "b"} gives "a, b".
std::string Join(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& i : items)
        text += (text.empty() ? "" : ", ") + i;
    return text;
}

// Whatever is neither connected nor coded "O" counts as static, so a default route coded "S*" does
// too. Five routes of which two are connected and one is "O" read "5 routes (2 connected, 2
// static, 1 OSPF)".
std::string Counts(const std::vector<RouteEntry>& routes) {
    int connected = 0, statics = 0, ospf = 0;
    for (const RouteEntry& r : routes)
        (r.isConnected() ? connected : r.code == "O" ? ospf : statics)++;
    return std::to_string(routes.size()) + " routes (" + std::to_string(connected) + " connected, " +
           std::to_string(statics) + " static, " + std::to_string(ospf) + " OSPF)";
}

} // namespace

bool SimulationRun::Run(const IslandFile& file) {
    m_written.clear();
    const fs::path config = QVFileSystem(file.baseline).GetConfigFileFolder();
    std::error_code ec;
    // An empty baseline is refused even if the folder derived from it happens to exist.
    if (file.baseline.empty() || !fs::is_directory(config, ec)) {
        m_log("Error: the workspace has no configuration folder (" + config.string() + ").");
        return false;
    }
    fs::create_directories(file.simulation, ec);
    // The folder itself is tested rather than ec, so one that already exists passes and a plain
    // file of that name does not.
    if (!fs::is_directory(file.simulation, ec)) {
        m_log("Error: cannot create the folder " + file.simulation + ".");
        return false;
    }
    // Tables of an earlier run into the same folder would stand beside the
    // new ones as if simulated now.
    for (const auto& entry : fs::directory_iterator(file.simulation, ec)) {
        const std::string name = entry.path().filename().string();
        // The suffix has 10 characters, so the length test spares a file named just ".route.txt",
        // which has no device name in front.
        if (entry.is_regular_file(ec) && name.size() > 10 && name.ends_with(".route.txt"))
            fs::remove(entry.path(), ec);
    }
    m_log("Simulating " + std::to_string(file.islands.size()) + " network topology island(s).");
    for (const Island& island : file.islands) {
        if (m_stop) {
            m_log("Stopped.");
            return false;
        }
        // RunIsland has already logged why it ended. Tables written up to then stay in the folder.
        if (!RunIsland(island, config.string(), file.simulation))
            return false;
    }
    m_log("Simulated route tables of " + std::to_string(m_written.size()) + " device(s) saved in " +
          file.simulation + ".");
    m_log("Not simulated: BGP, redistribution, route policies and routes between OSPF areas.");
    return true;
}

bool SimulationRun::RunIsland(const Island& island, const std::string& configFolder,
                              const std::string& simulation) {
    // The size also counts members the workspace does not know: three members with one unknown
    // read "2 of 3".
    m_log("Island \"" + island.name + "\": " + std::to_string(island.devices.size()) + " of " +
          std::to_string(island.size) + " device(s) in the workspace.");
    const QVDataFolder folder(configFolder, "Configuration");
    std::vector<RouterModel> routers;
    for (const std::string& device : island.devices) {
        if (m_stop) {
            m_log("Stopped.");
            return false;
        }
        std::string text;
        if (!folder.ReadTable(device, DeviceTable::Config, text)) {
            m_log(device + ": no configuration, not simulated.");
            continue;
        }
        routers.push_back(ReadRouterModel(device, text));
    }
    // OSPF routes depend on the neighbours' configurations, so all models of the island are read
    // before this one call. Each island is calculated alone, and a stop request during the call
    // takes effect only in the loop below.
    const auto tables = SimulateRouteTables(routers);
    const QVDataFolder out(simulation, "Simulation");
    for (const RouterModel& r : routers) {
        if (m_stop) {
            m_log("Stopped.");
            return false;
        }
        const auto table = tables.find(r.host);
        if (table == tables.end()) {
            m_log(r.host + ": routes nothing, no route table.");
            continue;
        }
        const fs::path path =
            fs::path(out.GetDataFolderPath()) / QVDataFolder::TableFileName(r.host, DeviceTable::Route);
        // A failed write ends the whole run, while a missing configuration above only skips its
        // device.
        if (!WriteFileAtomic(path, FormatRouteTable(r.host, table->second))) {
            m_log("Error: cannot write " + path.string() + ".");
            return false;
        }
        // Recorded only after the write succeeded, so the closing count in Run covers no table
        // that failed.
        m_written.insert(r.host);
        m_log(r.host + ": " + Counts(table->second) + ".");
        if (!r.notSimulated.empty())
            m_log(r.host + ": not simulated: " + Join(r.notSimulated) + ".");
    }
    return true;
}

} // namespace simrunner
