// Import of saved configurations and show output: the files are read and
// parsed on several threads, each part is given to its device (the
// configuration's host name first, then the prompt, then the file's name
// and folders), the devices are merged into the topology, their tables
// written into the data folder, and the links derived from what was parsed.
#include "devstock/NetworkImport.h"

#include "ImportMerge.h"
#include "ImportNaming.h"
#include "ImportReading.h"

#include "corelib/AtomicFile.h"
#include "corelib/CGlobalSet.h"
#include "corelib/StrFormat.h"
#include "devstock/TopologyBuilder.h"
#include "netprims/ParsedTables.h"
#include "netprims/ShowOutput.h"
#include "netprims/ShowTables.h"
#include "netprims/StoredRoutes.h"

#include <sys/stat.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

namespace fs = std::filesystem;
using namespace importing;

namespace {

std::uintmax_t MegabytesSetting(const char* key, std::uintmax_t def) {
    const int mb = CGlobalSet::GetConf().GetIntValue("Import", key, 0);
    return mb >= 1 && mb <= (1 << 20) ? static_cast<std::uintmax_t>(mb) << 20 : def;
}

// Reading and writing files is as much waiting as working: a few threads,
// never more than there are jobs.
std::size_t Workers(std::size_t jobs) {
    return std::min(std::clamp<std::size_t>(std::thread::hardware_concurrency(), 2, 8),
                    std::max<std::size_t>(jobs, 1));
}

// Runs work(i) for every i below count on a few threads; `tick` is called
// on this thread as they finish, and stops the rest when it answers false.
// False when stopped.
template <typename Work, typename Tick> bool RunParallel(std::size_t count, Work work, Tick tick) {
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    std::mutex lock;
    std::condition_variable changed;
    std::size_t done = 0;
    const auto worker = [&] {
        for (std::size_t i; !stop && (i = next.fetch_add(1)) < count;) {
            work(i);
            std::lock_guard guard(lock);
            ++done;
            changed.notify_one();
        }
    };
    std::vector<std::thread> pool;
    for (std::size_t t = 0; t < Workers(count); ++t)
        pool.emplace_back(worker);
    {
        std::unique_lock guard(lock);
        std::size_t told = static_cast<std::size_t>(-1);
        while (done < count && !stop) {
            if (done != told) {
                told = done;
                guard.unlock();
                if (!tick(told))
                    stop = true;
                guard.lock();
            }
            changed.wait_for(guard, std::chrono::milliseconds(50));
        }
    }
    for (std::thread& t : pool)
        t.join();
    return !stop;
}

// Everything the files said of one device.
struct DeviceParts {
    std::string name;
    SectionRead* config = nullptr;
    std::string configFile;
    const FileRead* configRead = nullptr; // the configuration's file
    std::map<DeviceTable, std::vector<SectionRead*>> tables;
};

// A table as the data folder keeps it: its parts one after the other. A
// route part that starts in the global table says so, or it would be read
// as more of the VRF the part before it ended in.
std::string TableText(const std::vector<SectionRead*>& parts) {
    std::string text;
    for (const SectionRead* s : parts) {
        if (!text.empty() && s->table == DeviceTable::Route && !s->routes.empty() &&
            s->routes[0].isDefaultVrf())
            text.append("VRF: default\n");
        text.append(s->text);
        if (!text.empty() && text.back() != '\n')
            text.push_back('\n');
    }
    return text;
}

GatheredFacts FactsOf(const DeviceParts& d) {
    GatheredFacts facts;
    if (d.config) {
        facts.config = &d.config->config;
        facts.configText = std::string(d.config->text);
    }
    const auto table = [&](DeviceTable t) {
        const auto it = d.tables.find(t);
        return it == d.tables.end() ? std::vector<SectionRead*>{} : it->second;
    };
    for (const SectionRead* s : table(DeviceTable::Version))
        if (s->version)
            facts.version = &*s->version;
    for (DeviceTable t : {DeviceTable::Interfaces, DeviceTable::IpBrief})
        for (const SectionRead* s : table(t))
            for (const InterfaceStatus& i : s->interfaces)
                facts.interfaces.push_back(&i);
    return facts;
}

} // namespace

ImportLimits ImportLimits::FromSettings() {
    ImportLimits limits;
    limits.maxFileBytes = MegabytesSetting("MaxFileMB", limits.maxFileBytes);
    limits.maxTotalBytes = MegabytesSetting("MaxTotalMB", limits.maxTotalBytes);
    return limits;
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

fs::path NetworkImport::CommonFolder(const std::vector<fs::path>& files) {
    if (files.empty())
        return {};
    fs::path common = files.front().parent_path();
    for (const fs::path& f : files) {
        const fs::path folder = f.parent_path();
        fs::path shared;
        auto a = common.begin(), b = folder.begin();
        for (; a != common.end() && b != folder.end() && *a == *b; ++a, ++b)
            shared /= *a;
        common = shared;
    }
    return common;
}

void NetworkImport::ReadFileText(const fs::path& file, std::string_view text,
                                 std::map<std::string, ImportedDevice>& devices, ImportReport& report) {
    FileRead f = Describe(file, file.parent_path());
    f.text = std::make_unique<std::string>(text);
    f.read = true;
    Parse(f);
    report.problems.insert(report.problems.end(), f.problems.begin(), f.problems.end());
    if (!f.skipped.empty())
        report.problems.push_back({f.shown, 0, {}, f.skipped});
    for (const SectionRead& s : f.sections) {
        const std::string name = DeviceOf(f, s, {});
        if (name.empty())
            continue;
        ImportedDevice& d = devices[Upper(name)];
        if (d.name.empty())
            d.name = name;
        if (s.table == DeviceTable::Config) {
            d.config = std::string(s.text);
            d.parsed = s.config;
            d.configFile = f.shown;
        } else {
            d.tables[s.table] += std::string(s.text);
        }
    }
}

ImportReport NetworkImport::Import(const GlobalDevstock& current, const std::vector<fs::path>& files,
                                   const QVDataFolder& folder, GlobalDevstock& result,
                                   const Progress& progress, const ImportLimits& limits,
                                   const fs::path& chosenFolder) {
    ImportReport report;
    result.Clear();
    // Files are named inside the folder chosen, else inside the one they share.
    fs::path root = chosenFolder.empty() ? CommonFolder(files) : chosenFolder.lexically_normal();
    if (!root.has_filename() && root.has_relative_path()) // "PE-XR1/" is the folder PE-XR1
        root = root.parent_path();
    const int total = static_cast<int>(files.size());

    // Which files are read: every file under its own limit, until together
    // they reach the limit of all (what is read is held in memory).
    std::vector<FileRead> reads;
    reads.reserve(files.size());
    std::vector<std::size_t> toRead;
    std::uintmax_t totalBytes = 0;
    for (const fs::path& file : files) {
        reads.push_back(Describe(file, root));
        FileRead& f = reads.back();
        // One look at the file gives its time and size (a file that is not
        // a regular one has no size: it is tried, and refused when read).
        struct stat st {};
        const bool found = ::stat(file.c_str(), &st) == 0;
        if (found)
            f.modified = fs::file_time_type::clock::from_sys(std::chrono::sys_time<std::chrono::nanoseconds>(
                std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
        const bool sized = found && S_ISREG(st.st_mode);
        const auto size = static_cast<std::uintmax_t>(sized ? st.st_size : 0);
        if (sized && size <= limits.maxFileBytes &&
            size > limits.maxTotalBytes - std::min(totalBytes, limits.maxTotalBytes))
            f.skipped = "not read: the files together are over " + Megabytes(limits.maxTotalBytes);
        else if (sized && size <= limits.maxFileBytes)
            totalBytes += size;
        if (f.skipped.empty())
            toRead.push_back(reads.size() - 1);
    }
    const bool finished = RunParallel(
        toRead.size(),
        [&](std::size_t i) {
            FileRead& f = reads[toRead[i]];
            if (Load(files[toRead[i]], limits.maxFileBytes, f))
                Parse(f);
        },
        [&](std::size_t done) { return !progress || progress(static_cast<int>(done), total); });
    // The reads may all end before the first look at the cancel; the last
    // look, before anything is written, is always asked.
    if (!finished || (progress && !progress(total, total))) {
        report.cancelled = true;
        result.Clear();
        return report;
    }

    const std::map<std::string, std::string> aliases = Aliases(reads, current);

    // A firewall's route table names addresses by the names its configuration
    // gives them: such tables are read again with those names, those of a
    // configuration among the files, else of the one the workspace keeps.
    {
        std::map<std::string, const DeviceConfig*> named; // by upper-case device
        for (const FileRead& f : reads)
            for (const SectionRead& s : f.sections)
                if (s.table == DeviceTable::Config && !s.config.names.empty())
                    named[Upper(DeviceOf(f, s, aliases))] = &s.config;
        for (FileRead& f : reads)
            for (SectionRead& s : f.sections) {
                if (s.table != DeviceTable::Route)
                    continue;
                const int last =
                    s.firstLine + static_cast<int>(std::count(s.text.begin(), s.text.end(), '\n'));
                const auto inPart = [&](const ImportProblem& p) {
                    return p.lineNo >= s.firstLine && p.lineNo <= last;
                };
                const std::string device = DeviceOf(f, s, aliases);
                std::map<std::string, IpAddress> stored;
                const std::map<std::string, IpAddress>* names = nullptr;
                if (const auto it = named.find(Upper(device)); it != named.end()) {
                    names = &it->second->names;
                } else if (const TopoDevice known = current.FindDevice(device);
                           known.isValid() && std::any_of(f.problems.begin(), f.problems.end(), inPart)) {
                    stored = StoredRoutes::Names(folder, known.name);
                    names = &stored;
                }
                if (!names || names->empty())
                    continue;
                ParseResult<RouteEntry> again = ShowTables::parseRouteTable(s.text, *names);
                std::erase_if(f.problems, inPart);
                for (const ParseIssue& issue : again.issues)
                    f.problems.push_back({f.shown, s.firstLine + issue.lineNo - 1, issue.line, issue.reason});
                s.routes = PackedRoutes(again.entries);
                s.entries = static_cast<int>(s.routes.size());
            }
    }

    // Every part to its device, the report told per file.
    std::map<std::string, DeviceParts> byDevice; // by upper-case name
    for (FileRead& f : reads) {
        ImportedFile shown{f.shown, {}, f.notRead, f.skipped, static_cast<int>(f.problems.size())};
        report.filesRead += f.read ? 1 : 0;
        report.problems.insert(report.problems.end(), f.problems.begin(), f.problems.end());
        if (!f.skipped.empty())
            report.problems.push_back({f.shown, 0, {}, f.skipped});
        for (SectionRead& s : f.sections) {
            const std::string name = DeviceOf(f, s, aliases);
            if (name.empty()) {
                report.problems.push_back({f.shown,
                                           s.firstLine,
                                           {},
                                           std::string("a ") + ShowOutput::TableTitle(s.table) +
                                               " of no device: the output has no prompt, and neither the "
                                               "file's name nor its folders name the device"});
                ++shown.problems;
                continue;
            }
            DeviceParts& d = byDevice[Upper(name)];
            // A configuration's spelling of its own name wins.
            if (d.name.empty() || (s.table == DeviceTable::Config && !s.hostName.empty()))
                d.name = name;
            if (s.table == DeviceTable::Config) {
                // Of two configurations the fuller is kept, else the later.
                // Two whose paths name other devices (SW-A/, SW-B/) but that
                // give one host name are told: they are taken as one device.
                const bool clash = d.config && OtherDevices(*d.configRead, *d.config, f, s, s.hostName);
                if (clash)
                    report.notices.push_back({f.shown,
                                              0,
                                              {},
                                              "its host name " + name + " is also that of " + d.configFile +
                                                  ", whose path names another device: the two are taken as "
                                                  "one device"});
                SectionRead* left = &s;
                if (!d.config || !Fuller(*d.config, s)) {
                    left = d.config;
                    d.config = &s;
                    d.configFile = f.shown;
                    d.configRead = &f;
                }
                if (left)
                    (clash ? left->clash : left->repeat) = true;
            } else {
                JoinPart(d.tables[s.table], s);
            }
            s.reported = static_cast<int>(shown.tables.size());
            shown.tables.push_back({name, s.table, s.entries, s.detail});
        }
        report.files.push_back(std::move(shown));
    }
    // Names as the parts were finally given them.
    for (ImportedFile& f : report.files)
        for (ImportedTable& t : f.tables)
            if (const auto it = byDevice.find(Upper(t.device)); it != byDevice.end()) {
                const TopoDevice known = current.FindDevice(it->second.name);
                t.device = known.isValid() ? known.name : it->second.name;
            }

    // Devices: those of the files, then the rest of the workspace as it was.
    struct Write {
        std::string path;
        std::string_view text;                               // the file's own text, or joined below
        bool fresh = false;                                  // a file of a device new to the workspace
        bool config = false;                                 // the device's configuration
        std::string joined;                                  // a table of several parts
        std::vector<SectionRead*> parts;                     // what it holds
        fs::file_time_type time = fs::file_time_type::min(); // when its parts' files were written
    };
    std::vector<Write> writes;
    // Route and ARP tables of one part each, kept parsed for the path engine.
    std::vector<std::pair<std::size_t, SectionRead*>> keep; // by write
    std::set<std::string> merged;
    for (auto& [key, d] : byDevice) {
        // A device the workspace knows keeps its spelling.
        const TopoDevice known = current.FindDevice(d.name);
        const std::string name = known.isValid() ? known.name : d.name;
        const GatheredFacts facts = FactsOf(d);
        if (d.config) {
            MergeConfigured(current, name, facts, result);
            (known.isValid() ? report.updated : report.added).push_back(name);
            writes.push_back(
                {folder.FindConfigFile(name, false), d.config->text, !known.isValid(), true, {}, {d.config}});
        } else if (known.isValid()) {
            MergeKnown(current, known, facts, result);
            report.updated.push_back(name);
        } else {
            report.withoutDevice.push_back(d.name);
            continue;
        }
        merged.insert(key);
        for (const auto& [table, parts] : d.tables) {
            Write w{folder.FindTableFile(name, table, false),
                    parts.front()->text,
                    !known.isValid(),
                    false,
                    {},
                    parts};
            if (parts.size() > 1 || (!w.text.empty() && w.text.back() != '\n')) {
                w.joined = TableText(parts);
                w.text = {};
            }
            writes.push_back(std::move(w));
            if ((table == DeviceTable::Route || table == DeviceTable::Arp) && parts.size() == 1)
                keep.emplace_back(writes.size() - 1, parts.front());
        }
    }
    // Each written file takes the time of the newest file its parts came from.
    std::map<const SectionRead*, fs::file_time_type> timeOf;
    for (const FileRead& f : reads)
        for (const SectionRead& s : f.sections)
            timeOf[&s] = f.modified;
    for (Write& w : writes)
        for (const SectionRead* part : w.parts)
            if (const auto it = timeOf.find(part); it != timeOf.end())
                w.time = std::max(w.time, it->second);
    std::error_code mk;
    fs::create_directories(folder.GetPath(), mk);
    std::vector<char> failed(writes.size(), 0);
    RunParallel(
        writes.size(),
        [&](std::size_t i) {
            // Nothing refers to a new device's tables until the topology that
            // names it is saved, after the sync below: they are written in
            // place. Configurations, by which the folder lists its devices,
            // and the files of known devices are written whole or not at all:
            // a new device's configuration takes its name once written, the
            // rest replace what was there through a temporary file.
            const Write& w = writes[i];
            const std::string_view text = w.joined.empty() ? w.text : std::string_view(w.joined);
            std::optional<fs::file_time_type> time;
            if (w.time != fs::file_time_type::min())
                time = w.time;
            const bool fresh = w.fresh && (w.config ? WriteNewFileWhole(w.path, text, 0644, time)
                                                    : WriteNewFile(w.path, text, 0644, time));
            failed[i] = !(fresh || WriteFileAtomicNoSync(w.path, text, 0644, time));
        },
        [](std::size_t) { return true; });
    for (std::size_t i = 0; i < writes.size(); ++i) {
        if (!failed[i])
            continue;
        report.problems.push_back({fs::path(writes[i].path).filename().string(),
                                   0,
                                   {},
                                   "cannot be written into the workspace's data folder"});
        for (SectionRead* part : writes[i].parts)
            part->lost = true;
    }
    // Parts left out for another that holds them all, and those that could
    // not be written, said against their files.
    for (std::size_t i = 0; i < reads.size(); ++i)
        for (const SectionRead& s : reads[i].sections)
            if (s.reported >= 0) {
                ImportedTable& t = report.files[i].tables[static_cast<std::size_t>(s.reported)];
                t.repeat = s.repeat;
                t.lost = s.lost;
                t.clash = s.clash;
            }
    // The texts are written: what follows reads what was parsed.
    for (Write& w : writes) {
        w.text = {};
        std::string().swap(w.joined);
    }
    for (FileRead& f : reads)
        f.text.reset();
#ifdef __GLIBC__
    // The texts were read on the worker threads, into heaps of their own
    // that what follows on this thread would not reuse: they go back to the
    // system.
    ::malloc_trim(0);
#endif
    // The tables are on disk before the topology that refers to them is
    // saved, which the caller does once the import has returned: the disk is
    // waited for while the links are derived.
    std::jthread sync;
    if (!failed.empty())
        sync = std::jthread([path = folder.GetPath()] { SyncFileSystemOf(path); });
    for (const TopoDevice& dev : current.GetDevices())
        if (!merged.count(Upper(dev.name)))
            CopyDevice(current, dev, result);

    // The layer-2 tables each device keeps: for a device of the files, the
    // ones they gave in place of those it had; for the others the ones the
    // folder holds, else those it had. The links are derived from them.
    Layer2Tables& kept = result.GetLayer2Tables();
    for (const TopoDevice& dev : result.GetDevices()) {
        if (TopologyBuilder::isDerivedLan(dev))
            continue;
        DeviceLayer2Tables own;
        if (const DeviceLayer2Tables* had = current.GetLayer2Tables().Find(dev.name))
            own = *had;
        const auto it = byDevice.find(Upper(dev.name));
        if (it == byDevice.end()) {
            ReadFolderLayer2Tables(folder, dev.name, own);
            kept.Set(dev.name, own);
            continue;
        }
        bool neighboursGiven = false;
        for (const auto& [table, parts] : it->second.tables) {
            if (!Layer2Tables::IsLayer2Table(table) && table != DeviceTable::Lldp)
                continue;
            if (table == DeviceTable::Cdp || table == DeviceTable::Lldp) {
                if (!neighboursGiven)
                    own.cdp.clear();
                neighboursGiven = own.hasCdp = true;
            } else if (table == DeviceTable::Mac) {
                own.mac.clear();
                own.hasMac = true;
            } else if (table == DeviceTable::Arp) {
                own.arp.clear();
                own.hasArp = true;
            } else {
                own.stp.clear();
                own.hasStp = true;
            }
            for (const SectionRead* s : parts) {
                if (table == DeviceTable::Cdp || table == DeviceTable::Lldp)
                    own.cdp.insert(own.cdp.end(), s->neighbours.begin(), s->neighbours.end());
                else if (table == DeviceTable::Mac)
                    own.mac.insert(own.mac.end(), s->macs.begin(), s->macs.end());
                else if (table == DeviceTable::Arp)
                    own.arp.insert(own.arp.end(), s->arps.begin(), s->arps.end());
                else
                    own.stp.insert(own.stp.end(), s->trees.begin(), s->trees.end());
            }
        }
        kept.Set(dev.name, own);
    }
    TopologyBuilder::DeviceTables tables = TopologyBuilder::tablesOf(kept);
    TopologyBuilder::addDerivedLinks(result, tables);

    ParsedTables::Forget();
    for (auto& [write, part] : keep) {
        if (failed[write])
            continue;
        if (part->table == DeviceTable::Route)
            ParsedTables::KeepRoutes(writes[write].path, std::move(part->routes));
        else
            ParsedTables::KeepArps(writes[write].path, std::move(part->arps));
    }
    // What was parsed on the worker threads is of no further use: it goes
    // back to the system before the caller goes on (to compile the paths).
    tables = {};
    std::vector<std::pair<std::size_t, SectionRead*>>().swap(keep);
    std::vector<Write>().swap(writes);
    byDevice.clear();
    std::vector<FileRead>().swap(reads);
#ifdef __GLIBC__
    ::malloc_trim(0);
#endif
    if (sync.joinable())
        sync.join();
    return report;
}
