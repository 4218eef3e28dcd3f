// The record of the shared-map message is the shell's (the same tag and
// value type make it the same record the frame reads).
#include "GroupPayloads.h"

#include "browser/MainWindowMessages.h"

#include "corelib/FrameMessages.h"
#include "maps/CTopologyView.h"
#include "mfc/CWinApp.h"
#include "netmodel/Groups.h"

namespace browser {

namespace {
using DocumentedGroup = ValuePayload<0x444F4347, const DeviceList*>; // "DOCG"
} // namespace

bool SendSharedGroupMap(const DeviceList& group, LPARAM mode) {
    CWnd* main = AfxGetMainWnd();
    if (!main || !::IsWindow(main->GetSafeHwnd()))
        return false;
    LentFramePayload<DocumentedGroup> lent(&group);
    main->SendMessage(kMsgSharedGroupMap, static_cast<WPARAM>(lent.Handle()), mode);
    return true;
}

CTopologyView* ActiveMapView() {
    return dynamic_cast<CTopologyView*>(AskActiveMapView());
}

} // namespace browser
