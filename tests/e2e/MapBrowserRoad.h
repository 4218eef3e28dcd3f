// The map browser roads' fixture: Mapdesk started as `make run` starts it,
// the browser opened with the ribbon's "Map Browser" button, and what a road
// reads of it: the view, the listed file names, the thumbnails that arrived
// and the workspace's map folder (the sample's three maps).
#pragma once

#include "MapRoad.h"

#include "mapfiles/mapbrowser/CThumbnailVisioMapView.h"
#include "mapfiles/mapbrowser/CThumbnailWnd.h"
#include "mapfiles/mapbrowser/MapBrowserIds.h"
#include "mapfiles/mapbrowser/ThumbnailListWidget.h"

#include "corelib/QVFileSystem.h"
#include "shell/FrameWorkspaceCommandIds.h"

#include <set>
#include <string>
#include <vector>

namespace mapbrowserroad {

namespace fs = std::filesystem;

class MapBrowserRoadTest : public maproad::MapRoadTest {
protected:
    // Presses Home > "Map Browser" and waits for the browser window; null
    // when none comes.
    CThumbnailWnd* OpenBrowser() {
        QAction* button = RibbonAction(shell::ID_SHOW_MAP_BROWSER_ITEM);
        EXPECT_NE(button, nullptr) << "the ribbon has no Map Browser button";
        if (!button)
            return nullptr;
        button->trigger();
        EXPECT_TRUE(
            testsupport::PumpUntil([&] { return frame->GetThumbnailWnd() && View() && View()->GetList(); },
                                   5000, "the map browser"));
        testsupport::PumpEvents(10);
        return frame->GetThumbnailWnd();
    }
    CThumbnailWnd* Browser() const { return frame ? frame->GetThumbnailWnd() : nullptr; }
    CThumbnailVisioMapView* View() const { return Browser() ? Browser()->GetMapBrowserView() : nullptr; }
    ThumbnailListWidget* List() const { return View() ? View()->GetList() : nullptr; }
    // The names the list shows, in its order.
    std::vector<std::string> ListedNames() const {
        std::vector<std::string> names;
        if (ThumbnailListWidget* list = List())
            for (int row = 0; row < list->GetItemCount(); ++row)
                names.push_back(list->GetItemText(row, 0).toStdString());
        return names;
    }
    std::set<std::string> ListedSet() const {
        const std::vector<std::string> names = ListedNames();
        return {names.begin(), names.end()};
    }
    // The listed items whose picture is no longer its placeholder.
    int ThumbnailsArrived() const {
        ThumbnailListWidget* list = List();
        CThumbnailVisioMapView* view = View();
        if (!list || !view || list->GetMode() > 2)
            return 0;
        int arrived = 0;
        for (int row = 0; row < list->GetItemCount(); ++row) {
            const int entry = list->GetItemEntry(row);
            if (entry < 0 || entry >= int(view->GetEntries().size()))
                continue;
            const int kind = CThumbnailVisioMapView::GetFileKind(view->GetEntries()[entry].FullPath());
            if (list->GetImage(list->GetItemImage(row)) != view->MakePlaceholder(kind))
                ++arrived;
        }
        return arrived;
    }
    // Pumps until at least n listed items show their thumbnail.
    ::testing::AssertionResult WaitThumbnails(int n, int ms) {
        return testsupport::PumpUntil([&] { return ThumbnailsArrived() >= n; }, ms, "the thumbnails");
    }
    // The open workspace's map folder (the sample's three maps).
    static fs::path MapsFolder() {
        QVFileSystem* files = GetCurrBaselineFileSystem();
        return files ? files->GetDocumentFolder(1) : fs::path();
    }
    // A view command as the window's buttons send it.
    void ViewCommand(UINT id) {
        if (View())
            View()->SendMessage(WM_COMMAND, id, 0);
        testsupport::PumpEvents(10);
    }
};

} // namespace mapbrowserroad
