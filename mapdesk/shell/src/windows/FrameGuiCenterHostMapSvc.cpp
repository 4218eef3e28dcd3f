// PLACEHOLDER until the map view's drawing services land.
#include "shell/FrameGuiCenterHost.h"

#include "mfc/CView.h"

// Stands in for the map view's drawing services: a request to verify a map becomes a full repaint
// of the view, and the other calls draw nothing, with false as the answer where a result is
// expected.
void FrameGuiCenterHost::VerifyMap(CView* view) {
    if (view)
        view->Invalidate(TRUE);
}
bool FrameGuiCenterHost::GetViewKeys(CView*, std::string&, std::string&) {
    // Both output strings keep what the caller put in them.
    return false;
}
void FrameGuiCenterHost::DropRelations(CView*, const std::vector<GuiL2LinkItem>&, int, int) {}
void FrameGuiCenterHost::DrawLinkGroup(CView*, LinkGroup*, bool, bool) {}
bool FrameGuiCenterHost::DrawIpSlaLink(CView*, const std::string&, const std::string&, const std::string&,
                                       const std::string&) {
    return false;
}
void FrameGuiCenterHost::AddUnknownDevice(CView*, const std::string&, int, int) {}
