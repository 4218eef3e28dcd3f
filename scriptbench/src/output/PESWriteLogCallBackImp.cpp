// Run-log callbacks and the read locks that their posted messages carry.
// Windows are held by handle, never by pointer: a handle of a window that has
// gone simply refuses the post.
#include "scriptbench/PESWriteLogCallBackImp.h"

#include "scriptbench/ScriptbenchIds.h"

#include "canvas/CSymbolManager.h"
#include "mfc/CWnd.h"
#include "netprims/DataFolder.h"
#include "taskcore/PESTaskResult.h"

#include <QImage>
#include <QPainter>

#include <filesystem>

namespace scriptbench {

// Posts messages about a task result together with a read lock on it, and counts those locks per
// window and result so that they can be given back one for one. PostLocked takes a lock and adds
// to the count, Release gives back one, and ReleaseAll gives back what is left for a window. The
// callbacks copy their window handle under their own mutex and then post through this one shared
// board. Without a window or a result they end before a lock is taken. GetDataFolder and
// SaveDeviceIcon work apart from the board, on files alone.
ResultLeaseBoard& ResultLeaseBoard::Instance() {
    static ResultLeaseBoard board;
    return board;
}

bool ResultLeaseBoard::PostLocked(HWND hwnd, UINT message, PESTaskResult* result, WPARAM wParam,
                                  LPARAM lParam) {
    if (!hwnd || !result)
        return false;
    // Taken before the board's mutex: a wait for a writer here does not block Release in another
    // thread, which needs that mutex to give a lock back.
    result->GetReadWriteSync().LockRead();
    // Held over both the post and the count. A receiver that handles the message at once waits in
    // Release until the lease is entered, instead of finding none and leaving the lock behind.
    std::lock_guard lock(m_mutex);
    if (!::PostMessage(hwnd, message, wParam, lParam)) {
        // No message will carry this lock, so it is given back here and no lease is entered.
        result->GetReadWriteSync().UnloadRead();
        return false;
    }
    // A new pair starts at zero. Two posts of one result to the same window give a count of 2 and
    // need two calls of Release.
    ++m_leases[{hwnd, result}];
    return true;
}

// Gives back one lock for one handled message. A pair without a lease returns false and unlocks
// nothing, so a call too many does not upset the lock.
bool ResultLeaseBoard::Release(HWND hwnd, PESTaskResult* result) {
    std::lock_guard lock(m_mutex);
    auto it = m_leases.find({hwnd, result});
    if (it == m_leases.end())
        return false;
    // The entry goes at zero because Holds tests only whether the key is there.
    if (--it->second == 0)
        m_leases.erase(it);
    result->GetReadWriteSync().UnloadRead();
    return true;
}

void ResultLeaseBoard::ReleaseAll(HWND hwnd) {
    std::lock_guard lock(m_mutex);
    for (auto it = m_leases.begin(); it != m_leases.end();) {
        if (it->first.first != hwnd) {
            ++it;
            continue;
        }
        // One unlock for each message still counted: a count of 3 means three read locks on that
        // result.
        for (int i = 0; i < it->second; ++i)
            it->first.second->GetReadWriteSync().UnloadRead();
        it = m_leases.erase(it);
    }
}

bool ResultLeaseBoard::Holds(HWND hwnd, PESTaskResult* result) const {
    std::lock_guard lock(m_mutex);
    return m_leases.count({hwnd, result}) != 0;
}

// Adds up over the results: two leases on one result and one on another give 3.
int ResultLeaseBoard::Pending(HWND hwnd) const {
    std::lock_guard lock(m_mutex);
    int n = 0;
    for (const auto& [key, count] : m_leases)
        if (key.first == hwnd)
            n += count;
    return n;
}

// Looks at the leases of all windows, since a lock held for one of them keeps writers out just the
// same.
bool ResultLeaseBoard::Leased(PESTaskResult* result) const {
    std::lock_guard lock(m_mutex);
    for (const auto& [key, count] : m_leases)
        if (key.second == result && count > 0)
            return true;
    return false;
}

IDataFolder* PESWriteLogCallBackImpBase::GetDataFolder(const char* folder) {
    if (!folder)
        return nullptr;
    std::filesystem::path p(folder);
    std::string name = p.filename().string();
    // A path that ends in a separator has an empty last part: "/data/run1/" takes "run1" from its
    // parent path.
    if (name.empty())
        name = p.parent_path().filename().string();
    return new QVDataFolder(folder, name);
}

bool PESWriteLogCallBackImpBase::SaveDeviceIcon(const char* file, int deviceType) {
    if (!file)
        return false;
    const canvas::CSymbol* symbol = canvas::CSymbolManager::Instance().FindASymbol(deviceType);
    if (!symbol)
        return false;
    // Painted afresh: the symbol's cached pictures belong to the GUI thread.
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The painter lives in its own block, so that painting has ended before the image is
        // saved.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        symbol->Draw(painter, QRectF(1, 1, 30, 30));
    }
    // An error here is not reported by itself; a folder that could not be made shows as a failed
    // save.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    return image.save(QString::fromStdString(file), "PNG");
}

void PESWriteLogCallBackImp::SetWnd(CWnd* wnd) {
    std::lock_guard lock(m_mutex);
    m_hwnd = wnd ? wnd->GetSafeHwnd() : nullptr;
}

HWND PESWriteLogCallBackImp::GetHwnd() const {
    std::lock_guard lock(m_mutex);
    return m_hwnd;
}

void PESWriteLogCallBackImp::OnLoggerEnd(PESLogger* logger) {
    const HWND hwnd = GetHwnd();
    if (!hwnd || !logger || !logger->GetOwner())
        return;
    PESTaskResult* result = logger->GetOwner();
    PESTaskResult::PairId pair;
    const std::vector<PESLogger*> logs = result->GetPairLogger(logger, pair);
    if (logs.empty())
        return;
    for (const PESLogger* l : logs)
        if (!l || !l->IsDone())
            return; // the pair is told once, by the end of its last log
    {
        // Two logs of a pair can end at the same time on two threads, and both then see the whole
        // pair done. Only the first insert succeeds, so the pair is posted once.
        std::lock_guard lock(m_mutex);
        if (!m_reported.insert({result, pair}).second)
            return;
    }
    ResultLeaseBoard::Instance().PostLocked(hwnd, kMsgLoggerEnd, result, reinterpret_cast<WPARAM>(result),
                                            reinterpret_cast<LPARAM>(logger));
}

void PESWriteLogCallBackImp::OnTaskEnd(PESTaskResult* result) {
    {
        // Forgetting the pairs comes before the window test, so it happens without a window too. A
        // later run whose result has the same address can then report its pairs again.
        std::lock_guard lock(m_mutex);
        for (auto it = m_reported.begin(); it != m_reported.end();)
            it = it->first == result ? m_reported.erase(it) : std::next(it);
    }
    const HWND hwnd = GetHwnd();
    if (!hwnd || !result)
        return;
    ResultLeaseBoard::Instance().PostLocked(hwnd, kMsgTaskEnd, result, reinterpret_cast<WPARAM>(result), 0);
}

void PESWriteLogCallBackShell::SetWnd(CWnd* wnd) {
    std::lock_guard lock(m_mutex);
    m_hwnd = wnd ? wnd->GetSafeHwnd() : nullptr;
}

void PESWriteLogCallBackShell::OnWriteLog(PESLogger* logger, PESLogEntity* entity) {
    HWND hwnd;
    {
        std::lock_guard lock(m_mutex);
        hwnd = m_hwnd;
    }
    if (!hwnd || !logger || !logger->GetOwner())
        return;
    // The lock is on the logger's owner while wParam carries the logger, so the receiver has to
    // ask the logger for the result to release.
    ResultLeaseBoard::Instance().PostLocked(hwnd, kMsgShellLog, logger->GetOwner(),
                                            reinterpret_cast<WPARAM>(logger),
                                            reinterpret_cast<LPARAM>(entity));
}

} // namespace scriptbench
