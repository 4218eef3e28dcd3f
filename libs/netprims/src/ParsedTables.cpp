// The keeping of freshly parsed tables, guarded by each file's size and
// modification time.
#include "netprims/ParsedTables.h"

#include <sys/stat.h>

#include <map>
#include <mutex>

namespace ParsedTables {

namespace {

// Holds parsed route and ARP tables by file path until they are taken once, and hands them back
// only if the file still has the size and modification time noted when they were kept. Keep and
// Take do the work for both kinds of table, sharing one store whose maps are touched only under
// its lock.
struct Stamp {
    long long size = -1;
    long long mtimeNs = -1;
    bool operator==(const Stamp&) const = default;
};

Stamp StampOf(const std::string& path) {
    struct stat st {};
    // A failed stat yields the default stamp with size -1, which no existing file has.
    if (::stat(path.c_str(), &st) != 0)
        return {};
    return {static_cast<long long>(st.st_size),
            static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

template <typename T> struct Kept {
    Stamp stamp;
    T entries;
};

struct Store {
    std::mutex lock;
    std::map<std::string, Kept<PackedRoutes>> routes;
    std::map<std::string, Kept<std::vector<ArpEntry>>> arps;
};

Store& TheStore() {
    static Store s;
    return s;
}

template <typename T> void Keep(std::map<std::string, Kept<T>>& into, const std::string& path, T entries) {
    const Stamp stamp = StampOf(path);
    // Without a stamp there is nothing to compare later, so the table is dropped.
    if (stamp.size < 0)
        return;
    std::lock_guard guard(TheStore().lock);
    into[path] = Kept<T>{stamp, std::move(entries)};
}

template <typename T> std::optional<T> Take(std::map<std::string, Kept<T>>& from, const std::string& path) {
    Kept<T> kept;
    {
        std::lock_guard guard(TheStore().lock);
        const auto it = from.find(path);
        if (it == from.end())
            return std::nullopt;
        kept = std::move(it->second);
        // The entry leaves the store even if it proves stale below, so a second Take finds nothing
        // until the path is kept again.
        from.erase(it);
    }
    // Checked after the lock is released, so other threads do not wait on the file system.
    if (!(kept.stamp == StampOf(path)))
        return std::nullopt;
    return std::move(kept.entries);
}

} // namespace

void KeepRoutes(const std::string& path, PackedRoutes routes) {
    Keep(TheStore().routes, path, std::move(routes));
}

void KeepArps(const std::string& path, std::vector<ArpEntry> arps) {
    Keep(TheStore().arps, path, std::move(arps));
}

std::optional<PackedRoutes> TakeRoutes(const std::string& path) {
    return Take(TheStore().routes, path);
}

std::optional<std::vector<ArpEntry>> TakeArps(const std::string& path) {
    return Take(TheStore().arps, path);
}

void Forget() {
    // One guard covers both maps, so no other thread can get in between the two clears.
    std::lock_guard guard(TheStore().lock);
    TheStore().routes.clear();
    TheStore().arps.clear();
}

} // namespace ParsedTables
