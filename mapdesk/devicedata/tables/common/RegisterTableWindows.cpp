/*
 * Passes the form id and the document, frame and view classes of each table window to the caller's
 * callback. Only runtime classes are handed over, so no window is created here. The vendor model
 * table does this through its own function.
 */
#include "devicedata/TableWindows.h"

#include "devicedata/BoundaryIds.h"
#include "devicedata/CDevSpecView.h"
#include "devicedata/CInternetInterfaceView.h"
#include "devicedata/CMacVendorView.h"
#include "devicedata/CVendorModelView.h"
#include "devicedata/DevSpecIds.h"
#include "devicedata/OuiIds.h"

namespace devicedata {

void RegisterTableWindows(const SetTableClasses& set) {
    set(devspec::IDD_DEVSPEC_FORM, RUNTIME_CLASS(CDevSpecDoc), RUNTIME_CLASS(CDevSpecFrame),
        RUNTIME_CLASS(CDevSpecView));
    vendormodel::RegisterVendorModelTable(set);
    set(oui::kFormId, RUNTIME_CLASS(CMacVendorDoc), RUNTIME_CLASS(CMacVendorFrame),
        RUNTIME_CLASS(CMacVendorView));
    set(boundary::kFormId, RUNTIME_CLASS(CInternetInterfaceDoc), RUNTIME_CLASS(CInternetInterfaceFrame),
        RUNTIME_CLASS(CInternetInterfaceView));
}

} // namespace devicedata
