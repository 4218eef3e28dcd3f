// The studio's keeper of task results: temporary results (one per open run
// window) in the workspace's scratch folder, stored results in its procedure
// result folder, and export to and import from zip archives.
#pragma once

#include "taskcore/TaskcoreExport.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class PESTaskResult;

class TASKCORE_EXPORT PESResultManager {
public:
    static PESResultManager* Instance();

    // Null too when the result of that name is still held by a reader after
    // kCloseWait (the old one is then kept, and the last error says so).
    PESTaskResult* CreateTempTaskResult(const char* name);
    PESTaskResult* OpenTempTaskResult(const char* name);
    PESTaskResult* GetTempTaskResult(const char* name) const;
    // False when there is none, or when its readers still hold it after
    // kCloseWait: it is then kept.
    bool CloseTempTaskResult(const char* name);
    static constexpr std::chrono::milliseconds kCloseWait{1000};

    bool LoadTaskResult();
    bool CloseTaskResult();
    PESTaskResult* GetTaskResult(const char* name) const;
    std::map<std::string, PESTaskResult*> GetAllTaskResult() const { return m_stored; }
    std::vector<PESTaskResult*> SearchByTime(std::int64_t from, std::int64_t to);
    PESTaskResult* AddToTaskResult(PESTaskResult* result, const char* name);
    bool DeleteTaskResult(const char* name);

    bool ExportTaskResult(const char* zipPath, PESTaskResult* result, std::string& error);
    PESTaskResult* ImportTaskResult(const char* zipPath, const char* name, std::string& error);

    ~PESResultManager();

private:
    PESResultManager() = default;
    PESResultManager(const PESResultManager&) = delete;
    PESResultManager& operator=(const PESResultManager&) = delete;

    static std::string TempRoot();
    static std::string StoredRoot();
    // A new folder path for `name` under the stored root ("0" appended until free).
    static std::string FreeStoredFolder(const std::string& name);

    std::map<std::string, PESTaskResult*> m_stored;
    std::map<std::string, PESTaskResult*> m_temp;
};
