// The rebuild request of a split site, sent to every open map view.
#include "mapcommands/SiteTopologyRebuild.h"

#include "chartroom/CTopologyBaseView.h"
#include "chartroom/ChartroomCenter.h"

namespace mapcommands {

int SiteTopologyRebuild::RebuildOpenMaps(const std::string& site, const std::vector<std::string>& made) {
    std::vector<CTopologyBaseView*> views;
    ChartroomCenter::Instance()->GetMapViews(views);
    SiteRebuildRequest request{site, made};
    int changed = 0;
    for (CTopologyBaseView* view : views)
        if (view && ::IsWindow(view->GetSafeHwnd()) &&
            view->SendMessage(kMsgRebuildSiteTopology, 0, reinterpret_cast<LPARAM>(&request)) == 1)
            ++changed;
    return changed;
}

} // namespace mapcommands
