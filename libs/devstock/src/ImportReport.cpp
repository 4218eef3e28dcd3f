// The import's report as the engineer reads it: what arrived, what each
// file gave, and every line that was not understood.
#include "devstock/NetworkImport.h"

#include "corelib/StrFormat.h"
#include "netprims/ShowOutput.h"

#include <algorithm>
#include <set>
#include <sstream>

namespace {

// The separator goes in only once something is written, so an empty list gives an empty text and a
// single name stands alone.
std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Only 1 takes the singular: 0 gives "0 routes", 1 gives "1 route". The caller passes both forms
// and may put the verb in them, as Summary does with "file was" and "files were".
std::string Counted(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string EntriesOf(const ImportedTable& t) {
    switch (t.table) {
    case DeviceTable::Config:
        return Counted(t.entries, "interface", "interfaces");
    case DeviceTable::Route:
        return Counted(t.entries, "route", "routes");
    case DeviceTable::Cdp:
    case DeviceTable::Lldp:
        return Counted(t.entries, "neighbour", "neighbours");
    case DeviceTable::Stp:
        return Counted(t.entries, "instance", "instances");
    case DeviceTable::Interfaces:
    case DeviceTable::IpBrief:
        return Counted(t.entries, "interface", "interfaces");
    case DeviceTable::Vlan:
        return Counted(t.entries, "VLAN", "VLANs");
    // A version has no count worth telling: with entries the text is empty, and Described then
    // drops the brackets too unless there is a detail or a fate.
    case DeviceTable::Version:
        return t.entries ? std::string() : std::string("not understood");
    case DeviceTable::Arp:
    case DeviceTable::Mac:
        break;
    }
    return Counted(t.entries, "entry", "entries");
}

// Detail, count and fate share one pair of brackets, in that order, and what is empty is passed
// over. A repeated table of 12 routes with no detail ends in "(12 routes, left out: another output
// of the device holds it all)".
std::string Described(const ImportedTable& t) {
    std::string inner = EntriesOf(t);
    if (!t.detail.empty())
        inner = t.detail + (inner.empty() ? "" : ", " + inner);
    // Only one fate is told, the first that applies: a table both repeated and lost reads as
    // repeated. Null means none of the three marks is set.
    const char* fate = t.repeat  ? "left out: another output of the device holds it all"
                       : t.lost  ? "not kept: it could not be written"
                       : t.clash ? "left out: another device's configuration gives the same host name"
                                 : nullptr;
    if (fate)
        inner += std::string(inner.empty() ? "" : ", ") + fate;
    return t.device + " " + ShowOutput::TableTitle(t.table) + (inner.empty() ? "" : " (" + inner + ")");
}

// A skipped file's line ends with the reason and tells none of its tables. The reason may already
// begin with "not read", as Import's own does for files over the total size, so the prefix is
// added only when absent.
std::string FileLine(const ImportedFile& f) {
    std::string line = "  " + f.path + ": ";
    if (!f.skipped.empty())
        return line + (f.skipped.rfind("not read", 0) == 0 ? "" : "not read: ") + f.skipped;
    std::string parts;
    for (const ImportedTable& t : f.tables)
        parts += (parts.empty() ? "" : "; ") + Described(t);
    if (!f.notRead.empty())
        parts += (parts.empty() ? "" : "; ") + std::string("not read: ") + Joined(f.notRead);
    if (f.problems > 0)
        parts += (parts.empty() ? "" : "; ") + Counted(f.problems, "line", "lines") + " not understood";
    return line + parts;
}

// The commands whose output the files held and the workspace does not read,
// each once, in the order first met.
std::vector<std::string> CommandsNotRead(const std::vector<ImportedFile>& files) {
    // The linear search keeps the order of first meeting, which a std::set would lose. Names are
    // compared exactly, so two that differ in case are two commands.
    std::vector<std::string> out;
    for (const ImportedFile& f : files)
        for (const std::string& c : f.notRead)
            if (std::find(out.begin(), out.end(), c) == out.end())
                out.push_back(c);
    return out;
}

// Summary names this many commands at most; the count it gives is still of all of them.
constexpr std::size_t kCommandsNamed = 8;

// Calls f on each table in the workspace now: not a repeat, written, not
// left out for a clash, of a device that was added or updated, and all only
// when the result was saved.
template <typename F> void ForKept(const ImportReport& r, F f) {
    // Because of this return, TableCount and EntryCount are both 0 for a result that was not
    // saved.
    if (r.notSaved)
        return;
    // Both sides are compared in upper case, so "sw-a" among the devices left out also matches
    // tables given to "SW-A".
    std::set<std::string> without;
    for (const std::string& d : r.withoutDevice)
        without.insert(StlHelper::toUpper(d));
    for (const ImportedFile& file : r.files)
        for (const ImportedTable& t : file.tables)
            if (!t.repeat && !t.lost && !t.clash && !without.count(StlHelper::toUpper(t.device)))
                f(t);
}

} // namespace

// Counts parts, not kinds of table: a device's routes kept from two files count as two tables.
int ImportReport::TableCount() const {
    int n = 0;
    ForKept(*this, [&](const ImportedTable&) { ++n; });
    return n;
}

// Tables of other kinds add 0. For DeviceTable::Config the sum is of interfaces, as EntriesOf
// words it.
int ImportReport::EntryCount(DeviceTable table) const {
    int n = 0;
    ForKept(*this, [&](const ImportedTable& t) { n += t.table == table ? t.entries : 0; });
    return n;
}

std::string ImportReport::Summary() const {
    std::ostringstream out;
    // Import returns a cancelled report before it fills in files or devices, so the sentences
    // below would have nothing to tell.
    if (cancelled) {
        out << "The import was cancelled; the workspace is unchanged.\n";
        return out.str();
    }
    if (notSaved)
        out << "The imported devices could not be saved into the workspace; it keeps the devices it had.\n";
    // After a failed save this and the route count are 0, since both go through ForKept, while the
    // numbers of files and devices beside them come straight from the report.
    const int tables = TableCount();
    out << filesRead << (filesRead == 1 ? " file" : " files") << " read: " << added.size()
        << " devices added, " << updated.size() << " updated; " << Counted(tables, "table", "tables") << ", "
        << Counted(EntryCount(DeviceTable::Route), "route", "routes") << ".\n";
    if (!withoutDevice.empty())
        out << "Tables of " << Counted(static_cast<int>(withoutDevice.size()), "device", "devices")
            << " arrived with no configuration, and the workspace has no such device, so they were not "
               "added: "
            << Joined(withoutDevice) << ". Import their configurations to add them.\n";
    int skipped = 0;
    for (const ImportedFile& f : files)
        skipped += f.skipped.empty() ? 0 : 1;
    if (skipped > 0)
        out << Counted(skipped, "file was", "files were") << " not read.\n";
    const std::vector<std::string> commands = CommandsNotRead(files);
    if (!commands.empty()) {
        // The smaller of the two sizes keeps the end iterator inside the list. With 10 commands
        // the sentence says 10, names 8 and closes with ", ...".
        std::vector<std::string> named(commands.begin(),
                                       commands.begin() + std::min(commands.size(), kCommandsNamed));
        out << "The output of " << Counted(static_cast<int>(commands.size()), "command", "commands")
            << " is not read by the workspace and was left out: " << Joined(named)
            << (commands.size() > named.size() ? ", ..." : "") << ".\n";
    }
    // Counted over every table and not through ForKept, which passes over the very tables marked
    // as clashes.
    int clashes = 0;
    for (const ImportedFile& f : files)
        for (const ImportedTable& t : f.tables)
            clashes += t.clash ? 1 : 0;
    if (clashes > 0)
        out << Counted(clashes, "configuration gives", "configurations give")
            << " the host name of another device's configuration; the devices of one host name were taken as "
               "one.\n";
    // A problem with line number 0 concerns a whole file, such as one that could not be written,
    // and is not counted as a line. It still holds back the sentence that every line was
    // understood, as do skipped files, devices without a configuration and commands not read.
    int lines = 0;
    for (const ImportProblem& p : problems)
        lines += p.lineNo > 0 ? 1 : 0;
    if (lines > 0)
        out << Counted(lines, "line was", "lines were") << " not understood.\n";
    else if (problems.empty() && skipped == 0 && withoutDevice.empty() && commands.empty())
        out << "Every line was understood.\n";
    return out.str();
}

// The limits reach only Details, so the summary's numbers do not depend on them.
std::string ImportReport::Text(std::size_t maxProblems, std::size_t maxFiles) const {
    return cancelled ? Summary() : Summary() + Details(maxProblems, maxFiles);
}

std::string ImportReport::Details(std::size_t maxProblems, std::size_t maxFiles) const {
    std::ostringstream out;
    if (cancelled)
        return out.str();
    if (!added.empty())
        out << "Added: " << Joined(added) << "\n";
    if (!updated.empty())
        out << "Updated: " << Joined(updated) << "\n";
    if (!files.empty()) {
        out << (notSaved
                    ? "What each file gave (the workspace could not take its devices; their files are in "
                      "its data folder):\n"
                    : "What each file gave:\n");
        // Files past the limit are only counted: 25 files with a limit of 20 give 20 lines and
        // "... and 5 more files."
        for (std::size_t i = 0; i < files.size() && i < maxFiles; ++i)
            out << FileLine(files[i]) << "\n";
        if (files.size() > maxFiles)
            out << "  ... and "
                << Counted(static_cast<int>(files.size() - maxFiles), "more file", "more files") << ".\n";
    }
    // Files not read are told in the list above; the lines and whatever
    // else went wrong follow.
    std::vector<const ImportProblem*> listed;
    for (const ImportProblem& p : problems) {
        // Import also puts a skipped file's reason among the problems, under the same path and
        // with line number 0. Path and reason must both match for the entry to be dropped here;
        // any other problem of that file stays listed.
        const bool fileSkip =
            p.lineNo == 0 && std::any_of(files.begin(), files.end(), [&](const ImportedFile& f) {
                return f.path == p.file && f.skipped == p.reason;
            });
        if (!fileSkip)
            listed.push_back(&p);
    }
    // Written before the early return below, so notices are told even when no problem is left to
    // list.
    if (!notices.empty()) {
        out << "To check:\n";
        for (const ImportProblem& n : notices)
            out << "  " << n.file << ": " << n.reason << "\n";
    }
    if (listed.empty())
        return out.str();
    // The number is of all the problems listed, not of those printed under the limit; the last
    // line tells how many were held back.
    out << listed.size() << " not understood:\n";
    for (std::size_t i = 0; i < listed.size() && i < maxProblems; ++i) {
        const ImportProblem& p = *listed[i];
        out << "  " << p.file;
        // A problem of a whole file reads "file: reason", one of a line "file:12: reason", with
        // the line's own text after it when there is any.
        if (p.lineNo > 0)
            out << ":" << p.lineNo;
        out << ": " << p.reason;
        if (!p.line.empty())
            out << ": " << p.line;
        out << "\n";
    }
    if (listed.size() > maxProblems)
        out << "  ... and " << listed.size() - maxProblems << " more.\n";
    return out.str();
}
