// The task result: hands out log ids, groups logs by procedure and target,
// keeps the page writers of both, and writes and reads "index.xml".
#include "taskcore/PESTaskResult.h"

#include "corelib/CMarkup.h"
#include "corelib/Pathname.h"
#include "log/LogText.h"
#include "result/PESPageWriter.h"
#include "taskcore/PESLogHtmlFormatter.h"
#include "taskcore/PESLogger.h"

#include <log4cpp/Category.hh>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>

namespace fs = std::filesystem;
using namespace taskcore::logtext;

namespace {
// Zero and negative times stand for "not set" and give an empty string. The text is in local time,
// to the second.
std::string TimeText(std::int64_t t) {
    if (t <= 0)
        return "";
    time_t tt = static_cast<time_t>(t);
    std::tm local{};
    if (!localtime_r(&tt, &local))
        return "";
    char buf[32];
    strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    return buf;
}
} // namespace

// --- read-write lock -------------------------------------------------------------

void CReadWriteSync::LockRead() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return !m_writer; });
    ++m_readers;
}

// Only the last reader wakes the waiters, since writers are the ones that wait for the count to
// reach zero. A call with no reader registered is ignored, which keeps the count from going
// negative.
void CReadWriteSync::UnloadRead() {
    std::lock_guard lock(m_mutex);
    if (m_readers > 0 && --m_readers == 0)
        m_changed.notify_all();
}

void CReadWriteSync::LockWrite() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return !m_writer && m_readers == 0; });
    m_writer = true;
}

bool CReadWriteSync::TryLockWrite(std::chrono::milliseconds wait) {
    std::unique_lock lock(m_mutex);
    // The condition is checked once more when the time runs out, so a lock freed at the last
    // moment is still taken. On false nothing has changed and UnloadWrite must not be called.
    if (!m_changed.wait_for(lock, wait, [&] { return !m_writer && m_readers == 0; }))
        return false;
    m_writer = true;
    return true;
}

void CReadWriteSync::UnloadWrite() {
    std::lock_guard lock(m_mutex);
    m_writer = false;
    // Readers and writers wait on the same condition, so all are woken and each checks for itself
    // whether it may go on.
    m_changed.notify_all();
}

// --- task result -------------------------------------------------------------------

PESTaskResult::PESTaskResult()
    : m_startTime(static_cast<std::int64_t>(time(nullptr))), m_pageWriter(std::make_unique<PESPageWriter>()) {
}

PESTaskResult::~PESTaskResult() {
    Clear();
}

// The stored path ends with a slash; Save, Load and GetHtmlFolder rely on that when they append
// names. A folder that does not exist leaves the former path in place.
bool PESTaskResult::SetResultPath(const std::string& folder) {
    if (!Pathname::isDir(folder))
        return false;
    m_resultPath = WithSlash(folder);
    return true;
}

// Returns null when the data folder is neither of the two set for this result, or when the logger
// cannot be set up. The id is used up even then, so gaps between log ids are normal. If both
// folders are the same, the log counts as "first".
PESLogger* PESTaskResult::CreateNewLogger(const QVPESLocation& location,
                                          const std::vector<QVPESRunParamData>& params,
                                          const std::string& dataFolder) {
    const int id = ++m_lastId;
    std::string name;
    if (dataFolder == m_firstDataFolder)
        name = "first";
    else if (dataFolder == m_secondDataFolder)
        name = "second";
    else
        return nullptr;
    auto* logger = new PESLogger(id, this);
    logger->SetCallBack(m_callback);
    if (!logger->Init(location, params, name) || !AddLogger(logger, true)) {
        // After a failed AddLogger the result holds no pointer to the logger, so it is freed here.
        delete logger;
        return nullptr;
    }
    return logger;
}

// Makes the two page writers of one procedure or target, summary first and detail second. The
// caller holds m_section. An id that already has writers is left alone, so further logs of the
// same group go to the same pages.
void PESTaskResult::MakePages(std::map<int, std::vector<PESLogHtmlFormatter*>>& pages, int id,
                              bool location) {
    if (pages.count(id))
        return;
    std::vector<PESLogHtmlFormatter*> writers;
    for (bool detail : {false, true}) {
        const std::string file =
            location ? GetHtmlNameByLocationId(id, detail) : GetHtmlFileNameByParamId(id, detail);
        PESLogHtmlFormatter* f =
            location ? static_cast<PESLogHtmlFormatter*>(new PESLocHtmlFormatter(file, detail))
                     : new PESParamHtmlFormatter(file, detail);
        // The templates are read once, when the first page writer is made, and shared by the later
        // ones. A result opened only to read its logs does not load them.
        if (!m_templatesRead) {
            m_templates.Read();
            m_templatesRead = true;
        }
        f->SetTemplates(m_templates);
        writers.push_back(f);
    }
    pages[id] = writers;
}

// Registers the logger and takes ownership on success. A procedure or target gets the id of the
// first log that used it. With logs 1 (A, x), 2 (A, y), 3 (B, x) and 4 (A, x), A is 1, B is 3, x
// is 1 and y is 2. Logs 1 and 4 then share the pair {1, 1}, log 2 is in {1, 2} and log 3 in {3,
// 1}.
bool PESTaskResult::AddLogger(PESLogger* logger, bool withPages) {
    std::lock_guard lock(m_section);
    if (m_logs.count(logger->GetId()))
        return false; // the caller keeps (and frees) a logger whose id is taken
    auto loc = m_locationIds.find(logger->GetLocation());
    const int locationId =
        loc != m_locationIds.end() ? loc->second : (m_locationIds[logger->GetLocation()] = logger->GetId());
    if (withPages)
        MakePages(m_locationPages, locationId, true);
    const QVPESRunParamData& first = logger->GetFirstParam();
    auto par = m_paramIds.find(first);
    const int paramId = par != m_paramIds.end() ? par->second : (m_paramIds[first] = logger->GetId());
    if (withPages)
        MakePages(m_paramPages, paramId, false);
    m_pairs[{locationId, paramId}].push_back(logger);
    m_logs[logger->GetId()] = logger;
    return true;
}

void PESTaskResult::OnLoggerEnd(PESLogger* logger) {
    if (!logger)
        return;
    // The log is written before the lock is taken, so file work does not hold up other loggers.
    // The callback runs under the lock, one finished log at a time.
    logger->SaveToFile(m_resultPath);
    std::lock_guard lock(m_section);
    if (m_callback)
        m_callback->OnLoggerEnd(logger);
}

// The finish time is set before Save so that it reaches the index, and the callback comes last so
// that its receiver can already read the index.
void PESTaskResult::OnEndTask() {
    m_finishTime = static_cast<std::int64_t>(time(nullptr));
    Save();
    if (m_callback)
        m_callback->OnTaskEnd(this);
}

std::vector<PESLogger*> PESTaskResult::GetPairLogger(const PESLogger* logger, PairId& pair) const {
    std::lock_guard lock(m_section);
    // Log ids start at 1, so {0, 0} can mean that no pair was found.
    pair = {0, 0};
    if (!logger)
        return {};
    // Found by the log's own ids: every finished log asks, so a walk over
    // all pairs would make a run's cost grow with the square of its targets.
    const auto loc = m_locationIds.find(logger->GetLocation());
    const auto par = m_paramIds.find(logger->GetFirstParam());
    if (loc == m_locationIds.end() || par == m_paramIds.end())
        return {};
    const auto it = m_pairs.find({loc->second, par->second});
    // Another log may have the same procedure and target, so finding the pair is not enough: this
    // very logger must be in it.
    if (it == m_pairs.end() || std::find(it->second.begin(), it->second.end(), logger) == it->second.end())
        return {};
    pair = it->first;
    // The list is a copy and can be walked without the lock, but the loggers stay owned by the
    // result and are gone after Clear.
    return it->second;
}

// Returns 0 for a procedure without a log; GetHtmlNameByLocation turns that into an empty file
// name.
int PESTaskResult::GetLocationID(const QVPESLocation& location) const {
    std::lock_guard lock(m_section);
    auto it = m_locationIds.find(location);
    return it == m_locationIds.end() ? 0 : it->second;
}

int PESTaskResult::GetParamID(const QVPESRunParamData& param) const {
    std::lock_guard lock(m_section);
    auto it = m_paramIds.find(param);
    return it == m_paramIds.end() ? 0 : it->second;
}

std::string PESTaskResult::GetHtmlFolder() const {
    // Made once for the result path, not looked at again for every page.
    std::lock_guard lock(m_htmlFolderLock);
    const std::string folder = m_resultPath + "html/";
    // The comparison with the current path makes the remembered folder invalid by itself when the
    // result path changes.
    if (!m_resultPath.empty() && m_htmlFolder == folder)
        return folder;
    if (!Pathname::isDir(m_resultPath))
        return "";
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The folder is remembered only once it exists, so after a failed creation the next call tries
    // again.
    if (Pathname::isDir(folder))
        m_htmlFolder = folder;
    return folder;
}

std::string PESTaskResult::GetHtmlNameByLocationId(int id, bool detail) const {
    const std::string folder = GetHtmlFolder();
    if (folder.empty())
        return "";
    // For id 3 this gives "Loc_Sum_3.html" or "Loc_Detail_3.html" in the html folder. The target
    // pages use "Obj_" instead, which keeps a procedure and a target with the same id apart.
    return folder + (detail ? "Loc_Detail_" : "Loc_Sum_") + std::to_string(id) + ".html";
}

std::string PESTaskResult::GetHtmlFileNameByParamId(int id, bool detail) const {
    const std::string folder = GetHtmlFolder();
    if (folder.empty())
        return "";
    return folder + (detail ? "Obj_Detail_" : "Obj_Sum_") + std::to_string(id) + ".html";
}

std::string PESTaskResult::GetHtmlNameByLocation(const QVPESLocation& location, bool detail) const {
    const int id = GetLocationID(location);
    return id == 0 ? "" : GetHtmlNameByLocationId(id, detail);
}

std::string PESTaskResult::GetHtmlFileNameByParam(const QVPESRunParamData& param, bool detail) const {
    const int id = GetParamID(param);
    return id == 0 ? "" : GetHtmlFileNameByParamId(id, detail);
}

// Gives a loaded result its page writers, since Load adds logs without them. Existing writers are
// dropped first, because MakePages would otherwise keep them.
bool PESTaskResult::InitLogFormatter() {
    std::lock_guard lock(m_section);
    ClearFommatter();
    for (const auto& [loc, id] : m_locationIds)
        MakePages(m_locationPages, id, true);
    for (const auto& [param, id] : m_paramIds)
        MakePages(m_paramPages, id, false);
    return true;
}

// Adds one item for a group of logs to the summary and detail pages of their procedure and of
// their target, up to four pages. The first log decides the pages, so the logs must belong to the
// same pair.
bool PESTaskResult::AddLogItemToHtml(const std::vector<PESLogger*>& logs) {
    if (logs.empty() || !logs.front())
        return false;
    // Both lookups take m_section themselves, so they are done before it is locked here.
    const int locationId = GetLocationID(logs.front()->GetLocation());
    const int paramId = GetParamID(logs.front()->GetFirstParam());
    std::lock_guard lock(m_section);
    std::vector<PESLogHtmlFormatter*> writers;
    if (auto it = m_locationPages.find(locationId); it != m_locationPages.end())
        writers.insert(writers.end(), it->second.begin(), it->second.end());
    if (auto it = m_paramPages.find(paramId); it != m_paramPages.end())
        writers.insert(writers.end(), it->second.begin(), it->second.end());
    // The item reads the logs, so it is made here; all pages of one kind
    // (summary or detail) share the same item.
    std::vector<PESPageWriter::Item> items;
    std::string rendered[2];
    // Kept apart from the text so that an item that renders to an empty string is not rendered a
    // second time. Four pages need only two renderings.
    bool done[2] = {false, false};
    for (PESLogHtmlFormatter* f : writers) {
        const int kind = f->IsDetail() ? 1 : 0;
        if (!done[kind]) {
            rendered[kind] = f->RenderItem(logs);
            done[kind] = true;
        }
        items.push_back({f, rendered[kind]});
    }
    // The writers live until the queue is empty (ClearFommatter waits for it).
    m_pageWriter->Post(std::move(items));
    return true;
}

// Blocks until the queued items are handled. Code that copies or packs the result folder calls
// this first, or the last items could be absent from the pages.
void PESTaskResult::FlushHtml() {
    m_pageWriter->Wait();
}

// Shared ownership lets a reader keep the mutex even if the result is deleted meanwhile.
std::shared_ptr<std::mutex> PESTaskResult::GetHtmlReadMutex() const {
    return m_pageWriter->PagesMutex();
}

bool PESTaskResult::IsHtmlWritten() const {
    return m_pageWriter->IsCaughtUp();
}

void PESTaskResult::SetHtmlWrittenHandler(std::function<void()> handler) {
    m_pageWriter->SetCaughtUpHandler(std::move(handler));
}

// Adds to both sets without emptying them; equal records are kept once. Logs not named "first"
// count as second.
void PESTaskResult::GetShowCommandResult(std::set<PESCommandEntity>& first,
                                         std::set<PESCommandEntity>& second) {
    for (auto& [id, logger] : m_logs) {
        logger->LoadFromFile(m_resultPath, true);
        auto& target = logger->GetDataFolderName() == "first" ? first : second;
        for (const auto* e : logger->GetAllEntities()) {
            PESCommandEntity record;
            if (e->GetShowCommand(record))
                target.insert(record);
        }
    }
}

// Writes only the index: name, times, data folders and log ids. The logs themselves are saved by
// OnLoggerEnd, and Load uses the ids to find them again.
bool PESTaskResult::Save() {
    if (!Pathname::isDir(m_resultPath))
        return false;
    CMarkup xml;
    xml.AddElem("result");
    xml.SetAttrib("version", "1.0");
    xml.IntoElem();
    xml.AddElem("head");
    xml.IntoElem();
    xml.AddElem("name", m_name);
    xml.AddElem("start", TimeText(m_startTime));
    xml.AddElem("finish", TimeText(m_finishTime));
    xml.OutOfElem();
    xml.AddElem("body");
    xml.IntoElem();
    xml.AddElem("firstdf", m_firstDataFolder);
    // SetAttrib applies to the element added last, so the attributes must follow their own AddElem
    // directly.
    xml.SetAttrib("live", m_firstLive ? 1 : 0);
    xml.SetAttrib("time", m_liveCacheSeconds);
    xml.AddElem("seconddf", m_secondDataFolder);
    xml.SetAttrib("live", m_secondLive ? 1 : 0);
    xml.SetAttrib("use", m_useSecond ? 1 : 0);
    xml.AddElem("logs");
    xml.IntoElem();
    {
        // Loggers can be added during a run, so the list is walked under the lock.
        std::lock_guard lock(m_section);
        for (const auto& [id, logger] : m_logs) {
            xml.AddElem("log");
            xml.SetAttrib("id", id);
        }
    }
    xml.OutOfElem();
    xml.OutOfElem();
    xml.OutOfElem();
    return xml.Save(m_resultPath + "index.xml");
}

// Drops the logs held so far and reads the index of the given folder. Head fields absent from the
// index keep their present values. With headOnly the logs are not read.
bool PESTaskResult::Load(const std::string& folder, bool headOnly) {
    if (!Pathname::isDir(folder))
        return false;
    m_resultPath = WithSlash(folder);
    Clear();
    CMarkup xml;
    if (!xml.Load(m_resultPath + "index.xml") || !xml.FindElem("result"))
        return false;
    xml.IntoElem();
    // FindElem searches forward from the current position. Resetting before each search makes the
    // order of the elements in the index irrelevant.
    xml.ResetMainPos();
    if (xml.FindElem("head")) {
        xml.IntoElem();
        xml.ResetMainPos();
        if (xml.FindElem("name"))
            m_name = xml.GetData();
        xml.ResetMainPos();
        if (xml.FindElem("start"))
            m_startTime = ParseTime(xml.GetData());
        xml.ResetMainPos();
        if (xml.FindElem("finish"))
            m_finishTime = ParseTime(xml.GetData());
        xml.OutOfElem();
    }
    if (headOnly)
        return false;
    xml.ResetMainPos();
    if (!xml.FindElem("body"))
        return false;
    xml.IntoElem();
    xml.ResetMainPos();
    if (xml.FindElem("firstdf")) {
        m_firstDataFolder = xml.GetData();
        m_firstLive = xml.GetAttrib("live") == "1";
        const std::string t = xml.GetAttrib("time");
        if (!t.empty())
            m_liveCacheSeconds = std::atoi(t.c_str());
    }
    xml.ResetMainPos();
    if (xml.FindElem("seconddf")) {
        m_secondDataFolder = xml.GetData();
        m_secondLive = xml.GetAttrib("live") == "1";
        m_useSecond = xml.GetAttrib("use") == "1";
    }
    xml.ResetMainPos();
    if (xml.FindElem("logs")) {
        xml.IntoElem();
        // There is no reset in this loop: each call has to move on to the next log.
        while (xml.FindElem("log")) {
            const std::string idText = xml.GetAttrib("id");
            if (idText.empty())
                continue;
            char* end = nullptr;
            // strtoll sets errno on overflow but does not clear it on success, so an old value
            // would be taken for an error.
            errno = 0;
            const long long parsed = std::strtoll(idText.c_str(), &end, 10);
            // Text without a number parses as 0 and is refused, as 0 means "not found" elsewhere.
            // "3000000000" fits a long long but exceeds the int limit of 2147483647, so it is
            // refused before the cast could change it.
            if (errno == ERANGE || parsed <= 0 || parsed > std::numeric_limits<int>::max()) {
                log4cpp::Category::getInstance("taskcore")
                    .warn("%sindex.xml: the log id \"%s\" is not a positive number; the log is skipped.",
                          m_resultPath.c_str(), idText.c_str());
                continue;
            }
            const int id = static_cast<int>(parsed);
            // Checked before the logger is made, which spares reading the file of a log that would
            // be refused.
            if (m_logs.count(id)) {
                log4cpp::Category::getInstance("taskcore")
                    .warn("%sindex.xml: the log id %d is listed twice; the second is skipped.",
                          m_resultPath.c_str(), id);
                continue;
            }
            auto* logger = new PESLogger(id, this);
            logger->SetCallBack(m_callback);
            // The file must be read first: AddLogger groups the log by its procedure and first
            // target, which are known only then.
            logger->LoadFromFile(m_resultPath, false);
            if (!AddLogger(logger, false)) {
                delete logger;
                continue;
            }
            // New logs continue after the highest id, whatever the order in the index: after 2, 5
            // and 3 the next one is 6.
            if (id > m_lastId)
                m_lastId = id;
        }
        xml.OutOfElem();
    }
    return true;
}

// Frees the logs and page writers but keeps the name, the times and the path, so the result can
// still be listed and loaded again.
void PESTaskResult::UnLoadBody() {
    Clear();
}

// Both callers hold m_section during this wait, so writing a page must not need that lock, or the
// wait would not end.
void PESTaskResult::ClearFommatter() {
    // Items still on their way are written before their writers go.
    m_pageWriter->Wait();
    for (auto& [id, writers] : m_locationPages)
        for (auto* f : writers)
            delete f;
    for (auto& [id, writers] : m_paramPages)
        for (auto* f : writers)
            delete f;
    m_locationPages.clear();
    m_paramPages.clear();
}

// m_logs owns the loggers; m_pairs holds the same pointers and is emptied with it. Page items
// still queued do not need the loggers, as their text was rendered before they were posted. The id
// counter restarts at 0, and Load raises it again from the index.
void PESTaskResult::Clear() {
    std::lock_guard lock(m_section);
    m_lastId = 0;
    for (auto& [id, logger] : m_logs)
        delete logger;
    m_logs.clear();
    m_pairs.clear();
    m_locationIds.clear();
    m_paramIds.clear();
    ClearFommatter();
}
