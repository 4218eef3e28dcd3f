// Builds the sample workspace from the text files in samples/network: the
// inventory names the devices, the configurations give their interfaces, and
// the show tables give the links and the layer-2 tables the workspace keeps;
// device-specs.csv, vendor-models.csv and internet-boundary.csv fill the
// device-data tables through the program's own stores.
// Run by the build; any line of the sample that the parsers cannot read fails
// the build, so the sample stays clean. The files take the times captured.txt
// gives their folders: git keeps none.
#include "corelib/AtomicFile.h"
#include "corelib/CsvRecords.h"
#include "corelib/QVDeviceFactory.h"
#include "corelib/QVGuid2.h"
#include "corelib/QVLastError.h"
#include "dataport/DeviceDataCsv.h"
#include "dataport/InternetInterfaceManager.h"
#include "dataport/KOMPlus.h"
#include "devstock/ConfiguredInterfaces.h"
#include "devstock/GlobalDevstock.h"
#include "devstock/TopologyBuilder.h"
#include "netmodel/Groups.h"
#include "netprims/DataFolder.h"
#include "netprims/DeviceConfig.h"
#include "netprims/ShowTables.h"
#include "topostore/WorkspaceDb.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {
// Counts what the checks below find wrong. A check reports and carries on with the next item, so
// one run lists as many problems as it can. The count is read twice: storeBoundaryInterfaces
// stores nothing while it is above zero, and main ends with 1 because of it.
int g_problems = 0;

std::string readFile(const fs::path& p) {
    std::string text;
    ReadWholeFile(p, text);
    return text;
}

// Only counts and prints the issues; the caller still uses the entries the parser did get, so
// later checks run on them in the same pass.
template <typename T> void report(const std::string& file, const ParseResult<T>& r) {
    for (const auto& issue : r.issues) {
        std::cerr << file << ":" << issue.lineNo << ": " << issue.reason << ": " << issue.line << "\n";
        ++g_problems;
    }
}

// captured.txt: "YYYY-MM-DD HH:MM:SS folder" (UTC) per line, by folder.
std::map<std::string, fs::file_time_type> readCaptureTimes(const fs::path& file) {
    std::map<std::string, fs::file_time_type> times;
    std::ifstream in(file);
    std::string line;
    // The count sits in the loop header so that blank and comment lines, which leave through
    // continue, still move it on.
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
        if (line.empty() || line[0] == '#')
            continue;
        std::tm t{};
        int used = 0;
        // %n stores how many characters were read and does not add to the result, so six means the
        // six numbers. The blank before it skips the gap, so used is where the folder name starts:
        // in "2024-03-05 10:20:30 data" that is 20, and the rest is "data". A line that ends after
        // the seconds has used equal to its size and is refused.
        if (std::sscanf(line.c_str(), "%4d-%2d-%2d %2d:%2d:%2d %n", &t.tm_year, &t.tm_mon, &t.tm_mday,
                        &t.tm_hour, &t.tm_min, &t.tm_sec, &used) != 6 ||
            used == 0 || static_cast<size_t>(used) >= line.size()) {
            std::cerr << file.string() << ":" << lineNo << ": not a time and a folder: " << line << "\n";
            ++g_problems;
            continue;
        }
        // std::tm counts years from 1900 and months from 0, so 2024-03 is held as 124 and 2.
        t.tm_year -= 1900;
        t.tm_mon -= 1;
        // timegm reads the fields as UTC, where mktime would apply the time zone of the build
        // machine. The file clock may count from another epoch than the system clock, hence
        // from_sys. A second line for the same folder replaces the first.
        times[line.substr(static_cast<size_t>(used))] =
            std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(timegm(&t)));
    }
    return times;
}

// Copies the files of a sample folder, giving them the folder's capture time.
void copyCaptured(const fs::path& from, const fs::path& to, const std::string& name,
                  const std::map<std::string, fs::file_time_type>& times) {
    // A folder without a time is a problem, but its files are still copied so that the later steps
    // have their input; they then keep the time of the copy.
    const auto time = times.find(name);
    if (time == times.end()) {
        std::cerr << "captured.txt: no time for " << name << "\n";
        ++g_problems;
    }
    for (const auto& entry : fs::directory_iterator(from)) {
        const fs::path target = to / entry.path().filename();
        fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
        // Has to follow the copy, which writes the target and so renews its time.
        if (time != times.end())
            fs::last_write_time(target, time->second);
    }
}

// A plain split for the inventory: quotes mean nothing and a comma ends a field wherever it
// stands. An empty field in the middle is kept, but one after the last comma is dropped: "a,,b"
// gives three fields and "a,b," gives two.
std::vector<std::string> splitCsv(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream ss(line);
    std::string field;
    while (std::getline(ss, field, ',')) {
        out.push_back(field);
    }
    return out;
}

// --- the device-data tables -------------------------------------------------

void problem(const fs::path& file, int line, const std::string& what) {
    std::cerr << file.filename().string() << ":" << line << ": " << what << "\n";
    ++g_problems;
}

// The records of a CSV file with the line each starts on; a file that cannot
// be opened is a problem.
std::vector<std::pair<int, std::vector<std::string>>> readCsvRecords(const fs::path& file) {
    std::vector<std::pair<int, std::vector<std::string>>> records;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problem(file, 0, "cannot be read");
        return records;
    }
    std::vector<std::string> cells;
    int line = 0;
    int start = 1;
    while (csv::ReadCsvRecord(in, cells, &line)) {
        records.emplace_back(start, cells);
        start = line + 1;
    }
    return records;
}

// The display name of a registered device type; empty when it has no register.
std::string typeName(int type) {
    // Callers take the empty text as "not registered", so a type whose register has an empty
    // display name is refused as well.
    const QVDeviceTypeRegister* reg = QVDeviceFactory::Instance()->GetRegister(type);
    return reg ? reg->GetDisplayName() : std::string();
}

// device-specs.csv: the table's own 17-cell lines, no header. Unlike the
// table's import, which skips what it cannot take, every line must be a spec
// of a registered type whose texts fit their members whole.
void storeDeviceSpecs(const fs::path& file) {
    for (const auto& [line, cells] : readCsvRecords(file)) {
        SDeviceSpec spec;
        if (!dataport::csvrecords::SpecFromCsvCells(cells, spec)) {
            problem(file, line, "not a device spec of 17 cells with a device type");
            continue;
        }
        if (typeName(spec.deviceType).empty()) {
            problem(file, line, "device type " + cells[2] + " is not registered");
            continue;
        }
        // The spec is turned back into cells and compared with what was read. A text that was cut
        // to fit its member comes back shorter, and an interval written "030" comes back as "30";
        // both make the line a problem. The order must be that of the file's columns. The device
        // type cell is put in as read, since the register check above already covers it.
        const std::vector<std::string> kept = {spec.vendor,
                                               spec.model,
                                               cells[2],
                                               spec.cpuOid,
                                               spec.memoryOid,
                                               spec.configCommand,
                                               spec.routeTableCommand,
                                               spec.routeCountCommand,
                                               spec.arpTableCommand,
                                               spec.macTableCommand,
                                               spec.cdpTableCommand,
                                               spec.stpTableCommand,
                                               spec.stopPagingCommand,
                                               spec.exitCommand,
                                               spec.privilegeCommand,
                                               spec.invalidCommandOutput,
                                               std::to_string(spec.passwordInterval)};
        if (cells.size() != kept.size() || cells != kept) {
            problem(file, line, "a text is too long for the table, or a cell is extra or not a number");
            continue;
        }
        // The store's refusal becomes a problem of this line, with the reason the store left in
        // QVLastError.
        if (!KOMPlus::Instance()->AddDeviceSpec(spec))
            problem(file, line, QVLastError::Instance()->GetLastErrorText());
    }
}

// vendor-models.csv: the table's export format, its header first; the
// device type is written with its registered name, "1009(LAN Switch)".
void storeVendorModels(const fs::path& file) {
    // Compared letter for letter with the first record, so the spelling is part of the format:
    // changing "Retrive" here would refuse files that carry it.
    static const std::vector<std::string> header = {"OID",         "Device Type",    "Driver",
                                                    "Vendor",      "Model",          "Icon",
                                                    "Retrive CPU", "Retrive Memory", "Auto Update"};
    const auto records = readCsvRecords(file);
    // Without the expected header the meaning of the columns is not certain, so the whole file is
    // left out and not just one line.
    if (records.empty() || records.front().second != header) {
        problem(file, 1, "the header is not the table's own");
        return;
    }
    for (size_t i = 1; i < records.size(); ++i) {
        const auto& [line, cells] = records[i];
        int skipped = 0;
        // Rows go in one at a time, so a skipped row can be reported with its own line number;
        // passing them together would give just a total.
        std::vector<SVendorModel> recs =
            dataport::csvrecords::VendorModelsFromCsvRows({cells}, nullptr, &skipped);
        if (skipped || recs.size() != 1 || cells.size() != header.size()) {
            problem(file, line, "not a definition of nine cells with an OID and a device type");
            continue;
        }
        SVendorModel& rec = recs.front();
        const std::string name = typeName(rec.deviceType);
        // Number and name must agree. For "1009(LAN Switch)" the number 1009 is looked up and the
        // cell rebuilt from its registered name; if the register calls that type something else,
        // the texts differ and the line is refused.
        if (name.empty() || cells[1] != std::to_string(rec.deviceType) + "(" + name + ")") {
            problem(file, line, "device type " + cells[1] + " is not a registered type with its name");
            continue;
        }
        if (!KOMPlus::Instance()->AddVendorModel(rec))
            problem(file, line, QVLastError::Instance()->GetLastErrorText());
    }
}

// internet-boundary.csv: "Device,Interface". The device and its interface
// must be in the sample, which gives the type, the address and (as the
// table's Add takes it) the interface's description.
void storeBoundaryInterfaces(const fs::path& file, const GlobalDevstock& topo) {
    const auto records = readCsvRecords(file);
    if (records.empty() || records.front().second != std::vector<std::string>{"Device", "Interface"}) {
        problem(file, 1, "the header is not Device,Interface");
        return;
    }
    // Collected first and stored in one call at the end. What counts as the same interface is
    // decided by the ordering of BoundInterface.
    std::set<BoundInterface> entries;
    for (size_t i = 1; i < records.size(); ++i) {
        const auto& [line, cells] = records[i];
        if (cells.size() != 2) {
            problem(file, line, "not a device and an interface");
            continue;
        }
        // FindDevice returns a device by value, not a pointer, so a failed lookup is recognised by
        // a name that differs from the one asked for.
        const TopoDevice device = topo.FindDevice(cells[0]);
        const auto iface = topo.FindInterface(cells[0], cells[1]);
        if (device.name != cells[0] || !iface) {
            problem(file, line, "no interface " + cells[1] + " of a device " + cells[0] + " in the sample");
            continue;
        }
        // Names, type and address are taken from the topology, not from the file, so the entry
        // matches the device as the workspace holds it. The description is not among the
        // constructor's values and is set afterwards.
        BoundInterface entry(InterfaceRef{device.name, device.getSubType(), iface->name, iface->ip});
        entry.description = iface->description;
        if (!entries.insert(entry).second)
            problem(file, line, cells[0] + " " + cells[1] + " is listed twice");
    }
    // All or nothing: one problem anywhere before this point, also in the configurations or the
    // other two device-data files, keeps the whole table from being stored. This step therefore
    // belongs after the other checks.
    if (!g_problems && !InternetInterfaceManager::Instance()->AddInterfaces(entries))
        problem(file, 0, QVLastError::Instance()->GetLastErrorText());
}
} // namespace

// Returns 0 when the workspace is complete, 1 when a step failed or a problem was counted, 2 for
// wrong arguments. The steps build on each other: files are copied, devices and interfaces read,
// links derived, the topology saved, then groups, sites and device data added to the same
// database.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: build_sample_workspace <network folder> <workspace folder>\n";
        return 2;
    }
    const fs::path network = argv[1];
    const fs::path out = argv[2];
    const fs::path dataIn = network / "data";
    const fs::path dataOut = out / "Config" / "Current";
    std::error_code ec;
    // Deletes whatever the workspace folder holds, so the second argument must not name a folder
    // with other content.
    fs::remove_all(out, ec);
    fs::create_directories(dataOut, ec);
    if (ec) {
        std::cerr << "cannot create " << dataOut << ": " << ec.message() << "\n";
        return 1;
    }
    const auto captured = readCaptureTimes(network / "captured.txt");
    copyCaptured(dataIn, dataOut, "data", captured);
    // Older copies of some files, as a data folder of their own to compare with.
    for (const auto& set : fs::directory_iterator(network / "datasets", ec)) {
        if (!set.is_directory())
            continue;
        // A folder "old" under datasets goes to DataSet/old/Data, and its time is looked up in
        // captured.txt as "datasets/old".
        const fs::path setOut = out / "DataSet" / set.path().filename() / "Data";
        fs::create_directories(setOut, ec);
        copyCaptured(set.path(), setOut, "datasets/" + set.path().filename().string(), captured);
    }
    // Reads the copied tables, so the copy above has to come first.
    QVDataFolder folder(dataOut.string(), "Sample");

    GlobalDevstock topo;
    std::ifstream inv(network / "inventory.csv");
    std::string line;
    // Ordered by device name, so the sites further down are created in that order, whatever the
    // order of the inventory's lines.
    std::map<std::string, std::string> siteOf;
    while (std::getline(inv, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const auto f = splitCsv(line);
        // Six fields are required and the seventh, the management address, may be absent. Because
        // splitCsv drops an empty last field, a line that ends in a comma after the model has five
        // fields and is refused.
        if (f.size() < 6) {
            std::cerr << "inventory.csv: bad line: " << line << "\n";
            ++g_problems;
            continue;
        }
        TopoDevice d;
        d.name = f[0];
        d.mainType = std::stoi(f[1]);
        d.subType = std::stoi(f[2]);
        d.vendor = f[3];
        d.model = f[4];
        d.site = f[5];
        if (f.size() > 6) {
            d.manageIp = IpAddress(f[6]);
        }
        d.configFileName = QVDataFolder::TableFileName(d.name, DeviceTable::Config);
        const std::string cfgText = readFile(dataIn / d.configFileName);
        auto parsed = DeviceConfigParser::parse(cfgText);
        report(d.configFileName, parsed);
        const DeviceConfig& cfg = parsed.entries.front();
        if (cfg.hostname != d.name) {
            std::cerr << d.configFileName << ": host name " << cfg.hostname
                      << " differs from the inventory\n";
            ++g_problems;
        }
        // Comes from the configuration, not the inventory, and is set before the device is added.
        d.defaultGateway = cfg.defaultGateway;
        // A repeated device is left out here, before its site and interfaces are recorded;
        // otherwise the second line would replace the site given by the first.
        if (!topo.AddDevice(d)) {
            std::cerr << "inventory.csv: duplicate device " << d.name << "\n";
            ++g_problems;
            continue;
        }
        siteOf[d.name] = d.site;
        AddConfiguredInterfaces(topo, d.name, cfg);
    }

    // Holds the tables that links are derived from: CDP, MAC and ARP. Route and spanning-tree
    // tables are parsed in the loop below just to check that they can be read.
    TopologyBuilder::DeviceTables tables;
    for (const auto& dev : topo.GetDevices()) {
        std::string text;
        // A table that cannot be read from the folder is not a problem: devices need not have all
        // five, and the device is then missing from that map.
        if (folder.ReadTable(dev.name, DeviceTable::Cdp, text)) {
            auto r = ShowTables::parseCdpNeighbors(text);
            report(QVDataFolder::TableFileName(dev.name, DeviceTable::Cdp), r);
            tables.cdp[dev.name] = r.entries;
        }
        if (folder.ReadTable(dev.name, DeviceTable::Mac, text)) {
            auto r = ShowTables::parseMacTable(text);
            report(QVDataFolder::TableFileName(dev.name, DeviceTable::Mac), r);
            tables.mac[dev.name] = r.entries;
        }
        if (folder.ReadTable(dev.name, DeviceTable::Route, text)) {
            // The parsed routes are dropped after the report; the call is there so that an
            // unreadable line fails the build.
            report(QVDataFolder::TableFileName(dev.name, DeviceTable::Route),
                   ShowTables::parseRouteTable(text));
        }
        if (folder.ReadTable(dev.name, DeviceTable::Arp, text)) {
            auto r = ShowTables::parseArpTable(text);
            report(QVDataFolder::TableFileName(dev.name, DeviceTable::Arp), r);
            tables.arp[dev.name] = r.entries;
        }
        if (folder.ReadTable(dev.name, DeviceTable::Stp, text)) {
            report(QVDataFolder::TableFileName(dev.name, DeviceTable::Stp),
                   ShowTables::parseSpanningTree(text));
        }
    }
    // The workspace keeps the devices' layer-2 tables as well as the links
    // derived from them.
    for (const auto& dev : topo.GetDevices()) {
        DeviceLayer2Tables own;
        ReadFolderLayer2Tables(folder, dev.name, own);
        topo.GetLayer2Tables().Set(dev.name, own);
    }
    // Runs once, after both loops, because the tables of the devices are handed over together, and
    // before SaveTopology so that the links are saved too.
    TopologyBuilder::addDerivedLinks(topo, tables);

    std::string error;
    auto db = WorkspaceDb::Open((out / WorkspaceDb::kFileName).string(), true, error);
    if (!db) {
        std::cerr << error << "\n";
        return 1;
    }
    // A fixed identifier: the sample is the same workspace on every machine.
    db->SetSetting("name", "Sample Network");
    db->SetSetting("description",
                   "Two campus sites (HQ and Branch) joined by a WAN core, with an internet edge.");
    db->SetSetting("guid", QVGuid2(static_cast<uint64_t>(0x0100000000000001ull)).ToString());
    if (!db->SaveTopology(topo)) {
        std::cerr << "cannot save the topology\n";
        return 1;
    }
    NetmodelStore store(*db);
    SiteManager sites;
    for (const auto& [device, site] : siteOf) {
        Site* s = sites.FindSite(site);
        if (!s) {
            // The first device of a site creates it; later devices with the same site name find it
            // and join it.
            s = sites.CreateSite(site);
        }
        s->AddDeviceEntry({device, topo.GetDeviceType(device)});
    }
    // The groups get fixed identifiers like the workspace's own, so a rebuild gives the same ones.
    // A new group needs a value of its own.
    DeviceList wanEdge(QVGuid2(static_cast<uint64_t>(0x0100000000000101ull)), "WAN Edge Routers");
    // These names are written out here and are not checked against the inventory; renaming a
    // device there means changing it here and in the list below.
    for (const char* n : {"HQ-WAN-R1", "HQ-WAN-R2", "BR-WAN-R1", "BR-WAN-R2"}) {
        wanEdge.AddDeviceEntry({n, topo.GetDeviceType(n)});
    }
    // The branch's routers and layer-3 switches route among themselves
    // (one OSPF area): an island a route table simulation can compute whole.
    DeviceList branchRouting(QVGuid2(static_cast<uint64_t>(0x0100000000000102ull)), "Branch Routing");
    for (const char* n : {"BR-CORE1", "BR-CORE2", "BR-DIST1", "BR-DIST2", "BR-WAN-R1", "BR-WAN-R2"}) {
        branchRouting.AddDeviceEntry({n, topo.GetDeviceType(n)});
    }
    LinkGroup wanLinks(QVGuid2(static_cast<uint64_t>(0x0100000000000201ull)), "WAN Links");
    std::vector<LinkEntry> wan;
    for (const auto& l : topo.GetLinks()) {
        if (l.kind == LinkEntry::Kind::L3 && l.subnet.network().toUint() >> 16 == ((10u << 8) | 255u)) {
            wan.push_back(l);
        }
    }
    wanLinks.AddStaticEntries(wan);
    // The first save that fails stops the ones after it.
    if (!store.SaveSites(sites) || !store.SaveDeviceLists({wanEdge, branchRouting}) ||
        !store.SaveLinkGroups({wanLinks})) {
        std::cerr << "cannot save groups and sites\n";
        return 1;
    }
    // The store functions reach the database through this singleton, so it is attached before the
    // first of them runs.
    KOMPlus::Instance()->Attach(db.get());
    storeDeviceSpecs(network / "device-specs.csv");
    storeVendorModels(network / "vendor-models.csv");
    storeBoundaryInterfaces(network / "internet-boundary.csv", topo);
    // Detached before main returns: the database is destroyed with main's locals, and the
    // singleton would otherwise keep a pointer to it.
    KOMPlus::Instance()->Attach(nullptr);
    // Checked last so that the problems of all the steps are listed together. The workspace is
    // already on disk by now; the exit code is what tells the build not to use it.
    if (g_problems) {
        std::cerr << g_problems << " problem(s) in the sample network\n";
        return 1;
    }
    std::cout << "sample workspace: " << topo.DeviceCount() << " devices, " << topo.GetLinks().size()
              << " links\n";
    return 0;
}
