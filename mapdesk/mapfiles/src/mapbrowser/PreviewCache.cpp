#include "mapfiles/mapbrowser/PreviewCache.h"

void PreviewCache::Put(const std::string&, const QImage&) {}
std::optional<QImage> PreviewCache::Get(const std::string&) {
    return std::nullopt;
}
