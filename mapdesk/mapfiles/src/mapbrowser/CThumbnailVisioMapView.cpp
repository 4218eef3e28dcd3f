#include "mapfiles/mapbrowser/CThumbnailVisioMapView.h"

#include "ThumbnailListWidget.h"
#include "mapfiles/mapbrowser/CDlgMapTip.h"
#include "mapfiles/mapbrowser/PreviewCache.h"
#include "mapfiles/mapbrowser/ThumbnailLoader.h"

std::string MapFileEntry::FullPath() const {
    return folder + "/" + name;
}

CThumbnailVisioMapView::CThumbnailVisioMapView() = default;
CThumbnailVisioMapView::~CThumbnailVisioMapView() = default;
void CThumbnailVisioMapView::ShowFolder(const std::string&, bool) {}
void CThumbnailVisioMapView::SetKindFilter(int, bool) {}
std::string CThumbnailVisioMapView::GetDisplayFolder() const {
    return m_shownFolder;
}
int CThumbnailVisioMapView::GetFileKind(const std::string&) {
    return 0;
}
bool CThumbnailVisioMapView::PassesKindFilter(int) const {
    return true;
}
bool CThumbnailVisioMapView::PassesSearch(const std::string&) const {
    return true;
}
void CThumbnailVisioMapView::MarkDeleted(const std::vector<std::string>&) {}
void CThumbnailVisioMapView::HideTip() {}
int CThumbnailVisioMapView::GetViewMode() {
    return 2;
}
QSize CThumbnailVisioMapView::GetThumbnailSize() {
    return {96, 98};
}
void CThumbnailVisioMapView::OnInitialUpdate() {
    CView::OnInitialUpdate();
}
BOOL CThumbnailVisioMapView::PreTranslateMessage(MSG* pMsg) {
    return CView::PreTranslateMessage(pMsg);
}
void CThumbnailVisioMapView::OnActivateView(BOOL, CView*, CView*) {}
QWidget* CThumbnailVisioMapView::CreateWidget(QWidget* parent, DWORD dwStyle) {
    return CView::CreateWidget(parent, dwStyle);
}
void CThumbnailVisioMapView::SetViewMode(int) {}
void CThumbnailVisioMapView::FillFileList() {}
void CThumbnailVisioMapView::FillThumbnailList() {}
void CThumbnailVisioMapView::SortByColumn(int) {}
void CThumbnailVisioMapView::OnListMouseMove(const QPoint&) {}
void CThumbnailVisioMapView::OnViewLargeIcon() {}
void CThumbnailVisioMapView::OnViewSmallIcon() {}
void CThumbnailVisioMapView::OnViewList() {}
void CThumbnailVisioMapView::OnViewDetails() {}
void CThumbnailVisioMapView::OnUpdateViewMode(CCmdUI*) {}
void CThumbnailVisioMapView::OnThumbnailViews() {}
void CThumbnailVisioMapView::OnShowTip() {}
void CThumbnailVisioMapView::OnUpdateShowTip(CCmdUI*) {}
void CThumbnailVisioMapView::OnFileNew() {}
void CThumbnailVisioMapView::OnDestroy() {
    CView::OnDestroy();
}
