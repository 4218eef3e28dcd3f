// The previews the thumbnail loader made, at the map tip's size, so that a
// tip shows without loading anything on the GUI thread. Keyed by path and
// modification time; the least recently used go first. Thread-safe.
#pragma once

#include <QImage>

#include <optional>
#include <string>

class PreviewCache {
public:
    void Put(const std::string& path, const QImage& image);
    std::optional<QImage> Get(const std::string& path);
};
