/*
 * Keeps preview pictures by path and drops the least recently used ones above the capacity. The
 * list holds the entries, the last used first, and the index points into it, so both change
 * together under the lock. A picture is given out only while its file still has the modification
 * time stored with it.
 */
#include "mapfiles/mapbrowser/PreviewCache.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// 0 when the file cannot be read.
std::int64_t Modified(const std::string& path) {
    std::error_code ec;
    const auto time = fs::last_write_time(fs::path(path), ec);
    if (ec)
        return 0;
    const std::int64_t count = time.time_since_epoch().count();
    // 0 is kept for a file that cannot be read, so a real time of 0 becomes 1.
    return count ? count : 1;
}

} // namespace

void PreviewCache::Put(const std::string& path, const QImage& image) {
    const std::int64_t modified = Modified(path);
    if (!modified || image.isNull())
        return;
    std::lock_guard lock(m_lock);
    if (const auto it = m_index.find(path); it != m_index.end()) {
        m_entries.erase(it->second);
        m_index.erase(it);
    }
    m_entries.push_front({path, modified, image});
    m_index[path] = m_entries.begin();
    while (m_entries.size() > m_capacity) {
        // The index goes first, as its key is read from the entry about to be dropped.
        m_index.erase(m_entries.back().path);
        m_entries.pop_back();
    }
}

std::optional<QImage> PreviewCache::Get(const std::string& path) {
    const std::int64_t modified = Modified(path);
    std::lock_guard lock(m_lock);
    const auto it = m_index.find(path);
    if (it == m_index.end())
        return std::nullopt;
    // A file that can no longer be read gives 0, which no entry holds, so its picture is dropped
    // as well.
    if (it->second->modified != modified) {
        m_entries.erase(it->second);
        m_index.erase(it);
        return std::nullopt;
    }
    // splice moves the node without copying it, so the iterator in the index stays valid.
    m_entries.splice(m_entries.begin(), m_entries, it->second);
    return m_entries.front().image;
}

size_t PreviewCache::Size() const {
    std::lock_guard lock(m_lock);
    return m_entries.size();
}
