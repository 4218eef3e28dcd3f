// The saved records of the map update: the maps to update with their share
// flags, the export to Visio and its folder, and whether a shared workspace
// is refreshed from the server first. CUpdateMapData is the record of the
// update the engineer starts by hand ("UpdateMapData.xml");
// CScheduleUpdateMapData adds the schedule and the facts of the last
// scheduled run ("ScheduleUpdateMapData.xml"). Both live in the workspace's
// map update folder, in a sub-folder per user. A record's paths are those of
// the workspace and user current when it was made.
#pragma once

#include "mapupdate/OleDate.h"
#include "mapupdate/QVSchedule.h"

#include <filesystem>
#include <string>
#include <vector>

class CMarkup;

namespace mapupdate {

inline constexpr const char* kUpdateMapDataFile = "UpdateMapData.xml";
inline constexpr const char* kUpdateMapLogFile = "UpdateMapLog.xml";
inline constexpr const char* kScheduleUpdateMapDataFile = "ScheduleUpdateMapData.xml";
inline constexpr const char* kScheduleUpdateMapLogFile = "ScheduleUpdateMapLog.xml";
// Takes the workspace id's place in the data folder while no workspace is open.
inline constexpr const char* kGlobalUpdateInfo = "GlobalUpdateInfo";

struct UpdateMapEntry {
    std::string path;
    std::string text;
    bool share = false;
    bool operator==(const UpdateMapEntry&) const = default;
};

struct MapUpdateItem {
    std::string path;
    bool share = false;
    bool operator==(const MapUpdateItem&) const = default;
};

// The folders of the map update files.
struct UpdateMapFolders {
    // <user data>/BaselineExternalData/<workspace id in hex>/UpdateMapInfo/,
    // every folder created when missing. allExisted tells whether the last
    // three already existed.
    static std::filesystem::path GetDataFolder(bool* allExisted = nullptr);
    // The data folder's sub-folder of the current user (created when
    // missing), or the data folder itself when there is no user name.
    static std::filesystem::path GetUserFolder();
    // The user name as one folder name: separators become '_', and "." and
    // ".." are not taken as they are.
    static std::string UserFolderName(const std::string& user);
};

class CUpdateMapData {
public:
    // An empty path: UpdateMapData.xml of the current workspace and user
    // (after carrying an old map update folder of the workspace over), or
    // no path while no workspace is open.
    explicit CUpdateMapData(std::string path = "");
    CUpdateMapData(const CUpdateMapData&) = default;
    CUpdateMapData& operator=(const CUpdateMapData&) = default;
    virtual ~CUpdateMapData() = default;

    static std::filesystem::path GetDataFolder(bool* allExisted = nullptr) {
        return UpdateMapFolders::GetDataFolder(allExisted);
    }
    // The status log of a run started by hand; empty without a workspace.
    virtual std::string GetLogFilePath() const;

    const std::string& GetDataFilePath() const { return m_path; }
    // A load that fails leaves the record as it was.
    bool Load();
    bool Save() const;

    // False, and nothing added, when an entry with the same path (exactly,
    // letter case included) is listed.
    bool AddMap(const UpdateMapEntry& entry);
    size_t GetMaps(std::vector<UpdateMapEntry>& out) const;
    void ClearMaps() { m_maps.clear(); }
    // Appends one item per entry; returns the vector's size.
    size_t GetMapItems(std::vector<MapUpdateItem>& out) const;

    bool GetExportToVisio() const { return m_exportToVisio; }
    void SetExportToVisio(bool on) { m_exportToVisio = on; }
    const std::string& GetExportFolder() const { return m_exportFolder; }
    void SetExportFolder(const std::string& folder) { m_exportFolder = folder; }
    bool GetRefreshWorkspace() const { return m_refreshWorkspace; }
    void SetRefreshWorkspace(bool on) { m_refreshWorkspace = on; }

    // What a derived record adds inside "Root" after "RefreshWorkspace".
    virtual bool WriteExtraData(CMarkup& xml) const;
    virtual bool ReadExtraData(CMarkup& xml);

protected:
    std::string m_path;

private:
    std::vector<UpdateMapEntry> m_maps;
    bool m_exportToVisio = false;
    std::string m_exportFolder;
    bool m_refreshWorkspace = true;
};

class CScheduleUpdateMapData : public CUpdateMapData {
public:
    // An empty path: ScheduleUpdateMapData.xml of the current workspace and user.
    explicit CScheduleUpdateMapData(std::string path = "");

    QVSchedule GetSchedule() const { return m_schedule; }
    // A change of kind, day or time of day makes the next check ignore the
    // last run time.
    void SetSchedule(const QVSchedule& schedule);
    void SetLastRunInfo(const QVSchedule& schedule, const COleDateTime& runTime);
    void GetLastRunInfo(QVSchedule& schedule, COleDateTime& runTime) const;
    bool GetResetCalc() const { return m_resetCalc; }

    bool IsDue() const { return IsDue(COleDateTime::GetCurrentTime()); }
    bool IsDue(const COleDateTime& now) const;
    // Records a run now: the schedule as it stands and the time.
    bool StampRun() { return StampRun(COleDateTime::GetCurrentTime()); }
    bool StampRun(const COleDateTime& now);

    // ScheduleUpdateMapLog.xml in the data folder (no user sub-folder).
    std::string GetLogFilePath() const override;
    bool WriteExtraData(CMarkup& xml) const override;
    bool ReadExtraData(CMarkup& xml) override;

private:
    QVSchedule m_schedule;
    QVSchedule m_lastRunSchedule;
    COleDateTime m_runTime;
    bool m_resetCalc = true;
};

} // namespace mapupdate
