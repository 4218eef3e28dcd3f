#include "mapfiles/mapbrowser/ThumbnailLoader.h"

ThumbnailLoader::ThumbnailLoader() = default;
ThumbnailLoader::~ThumbnailLoader() = default;
void ThumbnailLoader::Start(std::vector<ThumbnailWork>, QSize, QSize, Deliver) {}
bool ThumbnailLoader::Stop() {
    return true;
}
bool ThumbnailLoader::IsRunning() const {
    return false;
}
