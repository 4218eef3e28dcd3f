#include "mapfiles/mapbrowser/CThumbnailVisioMapView.h"

#include "mapfiles/mapbrowser/PreviewCache.h"
#include "mapfiles/mapbrowser/ThumbnailLoader.h"

void CThumbnailVisioMapView::StartThumbnailLoader() {}
bool CThumbnailVisioMapView::StopThumbnailLoader() {
    return true;
}
bool CThumbnailVisioMapView::IsThumbnailLoaderRunning() const {
    return false;
}
bool CThumbnailVisioMapView::FindPreviewImage(const std::string&, int, std::string&) {
    return false;
}
void CThumbnailVisioMapView::OnThumbnailReady(int, const QImage&, const QImage&, unsigned) {}
