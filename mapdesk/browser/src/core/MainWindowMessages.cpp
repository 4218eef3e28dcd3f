/*
 * Hands device groups, sites and link groups to the main window as messages, and asks it for the
 * active map view. The object travels as a pointer inside a local payload, whose handle goes out
 * with SendMessage; that call returns only after the window has handled the message, so the
 * payload outlives its use. Without a live main window the senders return false and the query
 * returns null.
 */
#include "browser/MainWindowMessages.h"

#include "corelib/FrameMessages.h"
#include "devicedata/PropertyPaneIds.h"
#include "maps/CTopologyView.h"
#include "mfc/CWinApp.h"
#include "netmodel/Groups.h"

namespace browser {

namespace {

constexpr UINT kMsgMapLinkGroupFile = 0x686;
// The record the frame reads for 0x686 (its tag and value are the frame's).
using LinkGroupFile = ValuePayload<0x4C475250, const LinkGroup*>;
constexpr LPARAM kDrawAndSave = 0x10001;
constexpr LPARAM kDraw = 0x10000;

CWnd* MainWindow() {
    CWnd* main = AfxGetMainWnd();
    return main && ::IsWindow(main->GetSafeHwnd()) ? main : nullptr;
}

template <class Payload, class Object> bool SendLent(UINT message, const Object& object, LPARAM lParam) {
    CWnd* main = MainWindow();
    if (!main)
        return false;
    LentFramePayload<Payload> lent(&object);
    main->SendMessage(message, static_cast<WPARAM>(lent.Handle()), lParam);
    // True means that the message was sent; the window's own result is dropped.
    return true;
}

} // namespace

bool SendMapDeviceGroup(const DeviceList& group) {
    return SendLent<CTopologyView::DeviceGroupFile>(CTopologyView::kMsgMapDeviceGroupFile, group,
                                                    kDrawAndSave);
}

bool SendMapSite(const Site& site) {
    return SendLent<CTopologyView::SiteFile>(CTopologyView::kMsgMapSiteFile, site, kDraw);
}

bool SendMapLinkGroup(const LinkGroup& group) {
    return SendLent<LinkGroupFile>(kMsgMapLinkGroupFile, group, kDraw);
}

CTopologyBaseView* AskActiveMapView() {
    CWnd* main = MainWindow();
    if (!main)
        return nullptr;
    // The value starts as null, so a frame that writes no answer yields a null view.
    LentFramePayload<propertypane::MapViewAnswer> answer(nullptr);
    main->SendMessage(propertypane::kMsgGetActiveMapView, 0, static_cast<LPARAM>(answer.Handle()));
    return dynamic_cast<CTopologyBaseView*>(answer.Payload().value);
}

} // namespace browser
