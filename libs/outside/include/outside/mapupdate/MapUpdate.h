// Map update (stand-in): updating maps from live data, now or on a schedule.
// Updating maps needs live access to the devices, which this platform does
// not have: a run tells the engineer so once and reports failure.
#pragma once

#include "outside/CallLog.h"
#include "outside/NotAvailable.h"

#include <memory>
#include <string>
#include <vector>

inline constexpr const char* kMapUpdateNotAvailable = "Updating maps from the live network";

// The saved map update of the workspace.
class CUpdateMapData {
public:
    bool Load() {
        OUTSIDE_RECORD("CUpdateMapData::Load");
        return true;
    }
    void GetMapItems(std::vector<std::string>& items) const { items.clear(); }
    bool GetExportToVisio() const { return false; }
    std::string GetExportFolder() const { return {}; }
};

// One run of a map update.
class MapUpdateTask {
public:
    void SetMapItems(const std::vector<std::string>& items) { m_items = items; }
    void SetExport(bool toVisio, const std::string& folder) {
        m_toVisio = toVisio;
        m_folder = folder;
    }
    bool Run(bool scheduled, int) {
        OUTSIDE_RECORD(scheduled ? "MapUpdateTask::Run scheduled" : "MapUpdateTask::Run");
        return outside::TellNotAvailable(kMapUpdateNotAvailable);
    }

private:
    std::vector<std::string> m_items;
    bool m_toVisio = false;
    std::string m_folder;
};

// The scheduled map-update action: created on first use, its timer posts
// message 1187 to the main window, whose handler calls Run.
class RunScheduleUpdateMap {
public:
    static RunScheduleUpdateMap* Instance() {
        if (!Slot())
            Slot().reset(new RunScheduleUpdateMap());
        OUTSIDE_RECORD("RunScheduleUpdateMap::Instance");
        return Slot().get();
    }
    static void Release() {
        Slot().reset();
        OUTSIDE_RECORD("RunScheduleUpdateMap::Release");
    }
    bool Run() {
        OUTSIDE_RECORD("RunScheduleUpdateMap::Run");
        return outside::TellNotAvailable(kMapUpdateNotAvailable);
    }

private:
    RunScheduleUpdateMap() = default;
    static std::unique_ptr<RunScheduleUpdateMap>& Slot() {
        static std::unique_ptr<RunScheduleUpdateMap> slot;
        return slot;
    }
};

// The map browser with its thumbnails: not available on this platform.
class MapBrowser {
public:
    static bool ShowItem() {
        OUTSIDE_RECORD("MapBrowser::ShowItem");
        return outside::TellNotAvailable(kMapBrowser);
    }
    static constexpr const char* kMapBrowser = "The map browser";
};
