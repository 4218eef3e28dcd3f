#include "mapfiles/mapbrowser/CDlgMapTip.h"

#include "mapfiles/mapbrowser/PreviewCache.h"

IMPLEMENT_DYNAMIC(CDlgMapTip, CDialog)

CDlgMapTip::CDlgMapTip(CWnd* pParent) : CDialog(4306, pParent) {}
CDlgMapTip::~CDlgMapTip() = default;
BOOL CDlgMapTip::Create(CWnd*) {
    return FALSE;
}
void CDlgMapTip::ShowTip(const std::string&) {}
void CDlgMapTip::CancelPendingShow() {}
void CDlgMapTip::ShowAt(CPoint) {}
void CDlgMapTip::SetPreviewCache(std::shared_ptr<PreviewCache>) {}
QSize CDlgMapTip::GetPreviewSize() {
    return {269, 157};
}
