// The result of one run task: a folder with "index.xml", one run log per
// procedure run, the retrieved data of both passes, device icons and notes,
// and the HTML result pages of every procedure and every target object.
#pragma once

#include "taskcore/PESDataFolders.h"
#include "taskcore/PESLogEntity.h"
#include "taskcore/PESLogHtmlFormatter.h"
#include "taskcore/QVPESLocation.h"
#include "taskcore/QVPESRunParamTypeData.h"
#include "taskcore/TaskcoreExport.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

class PESLogger;
class PESLogHtmlFormatter;
class PESPageWriter;
class IPESWriteLogCallBack;

// Readers (the studio's windows, the runners of a run) hold the read side
// while they use a result, a log or an entry; the result manager takes the
// write side before freeing it. A read lock may be released on another thread
// than the one that took it (a window thread releases what a pool thread took).
class TASKCORE_EXPORT CReadWriteSync {
public:
    void LockRead();
    void UnloadRead();
    void LockWrite();
    // LockWrite with a bound: false, and nothing taken, when readers still
    // hold the result after `wait` (a window thread never waits longer).
    bool TryLockWrite(std::chrono::milliseconds wait);
    void UnloadWrite();

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_readers = 0;
    bool m_writer = false;
};

class TASKCORE_EXPORT PESTaskResult : public PESDataFolders {
public:
    using PairId = std::pair<int, int>;

    PESTaskResult();
    ~PESTaskResult();
    PESTaskResult(const PESTaskResult&) = delete;
    PESTaskResult& operator=(const PESTaskResult&) = delete;

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    std::int64_t GetStartTime() const { return m_startTime; }
    std::int64_t GetFinishTime() const { return m_finishTime; }
    void SetFinishTime(std::int64_t t) { m_finishTime = t; }
    // The result folder with a trailing '/'.
    const std::string& GetResultPath() const { return m_resultPath; }
    bool SetResultPath(const std::string& folder);

    void SetCallBack(IPESWriteLogCallBack* callback) { m_callback = callback; }
    IPESWriteLogCallBack* GetCallBack() const { return m_callback; }

    PESLogger* CreateNewLogger(const QVPESLocation& location, const std::vector<QVPESRunParamData>& params,
                               const std::string& dataFolder);
    void OnLoggerEnd(PESLogger* logger);
    void OnEndTask();

    bool Save();
    bool Load(const std::string& folder, bool headOnly);
    void UnLoadBody();

    const std::map<int, PESLogger*>& GetAllLogger() const { return m_logs; }
    const std::map<PairId, std::vector<PESLogger*>>& GetAllOrderLogger() const { return m_pairs; }
    std::vector<PESLogger*> GetPairLogger(const PESLogger* logger, PairId& pair) const;
    int GetLocationID(const QVPESLocation& location) const;
    int GetParamID(const QVPESRunParamData& param) const;
    CReadWriteSync& GetReadWriteSync() { return m_rwSync; }

    bool InitLogFormatter();
    // Renders the group's item on the calling thread (which holds the logs)
    // and leaves the writing of the four pages to the result's page writer.
    bool AddLogItemToHtml(const std::vector<PESLogger*>& logs);
    // Returns once every item handed over so far is on its pages.
    void FlushHtml();
    // Whether every item handed over so far is on its pages, without waiting.
    bool IsHtmlWritten() const;
    // Held while a page is read: the writer adds to no page meanwhile. Shared,
    // so that a view may keep it past the result.
    std::shared_ptr<std::mutex> GetHtmlReadMutex() const;
    // Called on the page writer's thread each time it has written every item
    // handed over; the studio uses it to show the grown page.
    void SetHtmlWrittenHandler(std::function<void()> handler);
    std::string GetHtmlFolder() const;
    std::string GetHtmlNameByLocation(const QVPESLocation& location, bool detail) const;
    std::string GetHtmlFileNameByParam(const QVPESRunParamData& param, bool detail) const;

    void GetShowCommandResult(std::set<PESCommandEntity>& first, std::set<PESCommandEntity>& second);

private:
    bool AddLogger(PESLogger* logger, bool withPages);
    void Clear();
    void ClearFommatter();
    void MakePages(std::map<int, std::vector<PESLogHtmlFormatter*>>& pages, int id, bool location);
    std::string GetHtmlNameByLocationId(int id, bool detail) const;
    std::string GetHtmlFileNameByParamId(int id, bool detail) const;

    std::string m_name;
    std::int64_t m_startTime;
    std::int64_t m_finishTime = 0;
    std::string m_resultPath;
    std::map<int, PESLogger*> m_logs;
    std::map<PairId, std::vector<PESLogger*>> m_pairs;
    std::map<QVPESLocation, int> m_locationIds;
    std::map<QVPESRunParamData, int> m_paramIds;
    std::map<int, std::vector<PESLogHtmlFormatter*>> m_locationPages;
    std::map<int, std::vector<PESLogHtmlFormatter*>> m_paramPages;
    PESLogHtmlFormatter::Templates m_templates;  // read once, for every page writer
    std::unique_ptr<PESPageWriter> m_pageWriter; // the pages are written off the window thread
    bool m_templatesRead = false;
    mutable std::recursive_mutex m_section;
    mutable std::mutex m_htmlFolderLock;
    mutable std::string m_htmlFolder; // the pages' folder, once made for the result path
    CReadWriteSync m_rwSync;
    std::atomic<int> m_lastId{0};
    IPESWriteLogCallBack* m_callback = nullptr;
};
