#include "mapfiles/mapbrowser/CThumbnailVisioMapView.h"

std::string CThumbnailVisioMapView::GetSelectedPath(bool) const {
    return {};
}
int CThumbnailVisioMapView::GetSelectedPaths(std::vector<std::string>&) const {
    return 0;
}
void CThumbnailVisioMapView::SearchFiles(const std::string&) {}
void CThumbnailVisioMapView::OnContextMenuAt(const QPoint&) {}
void CThumbnailVisioMapView::OnOpenActivated() {}
void CThumbnailVisioMapView::OnOpenByProgram() {}
void CThumbnailVisioMapView::OnOpenByVisio() {}
void CThumbnailVisioMapView::OnOpenByChoose() {}
void CThumbnailVisioMapView::OnLocateOnDisk() {}
void CThumbnailVisioMapView::OnDeleteFromDisk() {}
void CThumbnailVisioMapView::OnCopyFullPath() {}
void CThumbnailVisioMapView::OnUploadToServer() {}
void CThumbnailVisioMapView::OnOpen() {}
void CThumbnailVisioMapView::OnSearchExecute(NMHDR*, LRESULT* pResult) {
    *pResult = 1;
}
void CThumbnailVisioMapView::OnSearchEditChange(NMHDR*, LRESULT* pResult) {
    *pResult = 1;
}
void CThumbnailVisioMapView::OnSearchSetFocus(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
}
void CThumbnailVisioMapView::OnUpdateSearch(CCmdUI*) {}
