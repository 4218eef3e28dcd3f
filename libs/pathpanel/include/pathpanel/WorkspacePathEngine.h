// The path engine of the open workspace: compiled from its topology and the
// route and ARP tables of its configuration data folder on first use, and
// again when the workspace's topology is replaced (a workspace opened, files
// imported, devices added or removed). Null while no workspace is open.
//
// The first call after a change compiles the tables (a few seconds for
// thousands of routers); the UI may call it once when a workspace opens, on
// a worker thread, so that the first path is quick. Callers keep the shared
// engine for as long as they use its ids and results.
#pragma once

#include "pathpanel/PathEngine.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

std::shared_ptr<const PathEngine> CurrentPathEngine();
// Drops the compiled engine, so that the next CurrentPathEngine() compiles
// again: for changes that keep the topology object (a device's default
// gateway or management address edited in place, tables rewritten).
void ForgetCurrentPathEngine();

// The path engine over the last route-table simulation of the open
// workspace: the simulated tables that were written most recently into the
// "SimulatedRT" folder of one of its data folders, with the ARP tables of
// its configuration folder. Null when no workspace is open or none of its
// data folders holds simulated tables. Compiled again when a newer
// simulation has written its tables.
std::shared_ptr<const PathEngine> SimulatedPathEngine();
// The folder the simulated engine reads (with a trailing "/"), empty when
// there are no simulated tables.
std::string SimulatedTablesFolder();

// The route table of a device as the open workspace's configuration data
// folder holds it; none when no workspace is open or the folder has no route
// table of the device.
std::optional<std::vector<RouteEntry>> CurrentRouteTable(const std::string& device);
