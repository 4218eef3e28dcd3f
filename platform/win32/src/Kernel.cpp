// Last-error codes and named mutexes. A named mutex is a lock file: the first
// holder in any process keeps it; later creators get a handle and
// ERROR_ALREADY_EXISTS, which is all single-instance checks look at.
#include "win32/Kernel.h"

#include "win32/Folders.h"

#include <QDir>
#include <QLockFile>

#include <cctype>

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace {

thread_local DWORD lastError = 0;

struct NamedMutex {
    std::string name;
    std::unique_ptr<QLockFile> lock; // null when another process holds it
};

std::mutex tableMutex;
std::set<NamedMutex*>& Handles() {
    static std::set<NamedMutex*> h;
    return h;
}
std::map<std::string, int>& HeldNames() {
    static std::map<std::string, int> m;
    return m;
}

std::string LockFileName(const std::string& name) {
    std::string safe;
    for (char c : name)
        safe += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.') ? c : '_';
    return safe + ".lock";
}

} // namespace

DWORD GetLastError() {
    return lastError;
}
void SetLastError(DWORD code) {
    lastError = code;
}

HANDLE CreateMutex(SECURITY_ATTRIBUTES*, BOOL, LPCSTR lpName) {
    auto m = std::make_unique<NamedMutex>();
    m->name = lpName ? lpName : "";
    DWORD result = ERROR_SUCCESS;
    std::lock_guard lock(tableMutex);
    if (!m->name.empty()) {
        if (HeldNames().count(m->name) != 0) {
            result = ERROR_ALREADY_EXISTS;
        } else {
            QString dir = QString::fromStdString(win32::RuntimeFolder());
            if (!QDir().mkpath(dir)) {
                SetLastError(ERROR_ACCESS_DENIED);
                return nullptr;
            }
            auto file =
                std::make_unique<QLockFile>(dir + "/" + QString::fromStdString(LockFileName(m->name)));
            file->setStaleLockTime(0); // a crashed holder's lock is stale once its process is gone
            if (file->tryLock(0)) {
                m->lock = std::move(file);
            } else if (file->error() == QLockFile::LockFailedError) {
                result = ERROR_ALREADY_EXISTS;
            } else {
                SetLastError(ERROR_ACCESS_DENIED);
                return nullptr;
            }
        }
        HeldNames()[m->name]++;
    }
    NamedMutex* raw = m.release();
    Handles().insert(raw);
    SetLastError(result);
    return raw;
}

BOOL ReleaseMutex(HANDLE hMutex) {
    std::lock_guard lock(tableMutex);
    return Handles().count(static_cast<NamedMutex*>(hMutex)) ? TRUE : FALSE;
}

BOOL CloseHandle(HANDLE h) {
    std::lock_guard lock(tableMutex);
    auto* m = static_cast<NamedMutex*>(h);
    if (Handles().erase(m) == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!m->name.empty() && --HeldNames()[m->name] == 0)
        HeldNames().erase(m->name);
    if (m->lock) {
        // Another handle of this process may still hold the name; hand the
        // lock file to it rather than letting a second process in.
        for (NamedMutex* other : Handles()) {
            if (other->name == m->name && !other->lock) {
                other->lock = std::move(m->lock);
                break;
            }
        }
    }
    delete m;
    return TRUE;
}
