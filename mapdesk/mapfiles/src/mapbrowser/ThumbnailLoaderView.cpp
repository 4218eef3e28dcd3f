// The view's side of the thumbnail loader: the work list it copies for the
// loader, and the thumbnails it puts in place on the GUI thread.
#include "mapfiles/mapbrowser/CThumbnailVisioMapView.h"

#include "ThumbnailListWidget.h"
#include "mapfiles/mapbrowser/CDlgMapTip.h"
#include "mapfiles/mapbrowser/MapPreviewSource.h"
#include "mapfiles/mapbrowser/PreviewCache.h"
#include "mapfiles/mapbrowser/ThumbnailLoader.h"

void CThumbnailVisioMapView::StartThumbnailLoader() {
    if (!StopThumbnailLoader())
        return;
    ++m_generation;
    // The loader gets a copy: it never reads the entries, the filters or the
    // list, so they may change while it runs once it is stopped.
    std::vector<ThumbnailWork> work;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const MapFileEntry& entry = m_entries[i];
        const std::string path = entry.FullPath();
        const int kind = GetFileKind(path);
        if (entry.deleted || kind == 0 || !PassesKindFilter(kind) || !PassesSearch(path))
            continue;
        work.push_back({int(i), path, kind});
    }
    if (work.empty())
        return;
    if (!m_loader)
        m_loader = std::make_unique<ThumbnailLoader>();
    const std::weak_ptr<int> alive = m_alive;
    const unsigned generation = m_generation;
    m_loader->Start(std::move(work), GetThumbnailSize(), CDlgMapTip::GetPreviewSize(),
                    [this, alive, generation](int image, const QImage& thumbnail, const QImage& tipImage) {
                        if (alive.lock())
                            OnThumbnailReady(image, thumbnail, tipImage, generation);
                    });
}

bool CThumbnailVisioMapView::StopThumbnailLoader() {
    return !m_loader || m_loader->Stop();
}

bool CThumbnailVisioMapView::IsThumbnailLoaderRunning() const {
    return m_loader && m_loader->IsRunning();
}

bool CThumbnailVisioMapView::FindPreviewImage(const std::string& fullPath, int kind, std::string& image) {
    return MapPreviewSource::FindPreviewImage(fullPath, kind, image);
}

void CThumbnailVisioMapView::OnThumbnailReady(int image, const QImage& thumbnail, const QImage& tipImage,
                                              unsigned generation) {
    if (generation != m_generation || !GetSafeHwnd() || !m_pList || image < 0 ||
        image >= int(m_entries.size()) || image >= m_pList->GetImageCount())
        return;
    m_pList->SetImage(image, MapPreviewSource::MakeSlot(thumbnail, GetThumbnailSize()));
    if (m_previewCache)
        m_previewCache->Put(m_entries[size_t(image)].FullPath(), tipImage);
}
