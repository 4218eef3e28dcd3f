// The previews the thumbnail loader made, at the map tip's size, so that a
// tip shows without loading anything on the GUI thread. Keyed by path and
// modification time (a file changed since misses); the least recently used
// go first. Thread-safe.
#pragma once

#include <QImage>

#include <cstdint>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

class PreviewCache {
public:
    static constexpr size_t kDefaultCapacity = 64;
    explicit PreviewCache(size_t capacity = kDefaultCapacity) : m_capacity(capacity ? capacity : 1) {}

    // Nothing is kept for a file that cannot be read or a null image.
    void Put(const std::string& path, const QImage& image);
    std::optional<QImage> Get(const std::string& path);
    size_t Size() const;

private:
    struct Entry {
        std::string path;
        std::int64_t modified = 0;
        QImage image;
    };
    mutable std::mutex m_lock;
    size_t m_capacity;
    std::list<Entry> m_entries; // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> m_index;
};
