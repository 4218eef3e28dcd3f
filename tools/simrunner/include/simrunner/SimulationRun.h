// One simulation run: the islands of an island file simulated one after
// the other from the workspace's configurations, each table written into
// the simulation folder under the name the route-table reader looks for,
// and every step reported as a line of the run's log.
#pragma once

#include "simrunner/IslandFile.h"

#include <atomic>
#include <functional>
#include <set>
#include <string>

namespace simrunner {

class SimulationRun {
public:
    using Log = std::function<void(const std::string& line)>;
    SimulationRun(Log log, const std::atomic<bool>& stop) : m_log(std::move(log)), m_stop(stop) {}

    // False, with the reason logged, when the run could not be done or was
    // stopped; the tables written before that stay.
    bool Run(const IslandFile& file);
    // The devices whose tables were written (a device in two islands once).
    int TablesWritten() const { return static_cast<int>(m_written.size()); }

private:
    bool RunIsland(const Island& island, const std::string& configFolder, const std::string& simulation);

    Log m_log;
    const std::atomic<bool>& m_stop;
    std::set<std::string> m_written;
};

} // namespace simrunner
