// The folders of the process and of one workspace, folder copy and delete, and
// handing files to the desktop or to a program without going through a shell.
#include "corelib/QVFileSystem.h"

#include "corelib/FileCopy.h"
#include "corelib/QVLastError.h"

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <fnmatch.h>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;

namespace {
// Names the program's folders and does the file and process work around them. Static methods
// derive the system folders from the executable or a variable, and the user folder from the
// environment, afresh on each call; an object adds the layout below one workspace root. The
// getters only name places, while CreateUserFolder and CreateBaselineFolders make the main ones. A
// failed create, copy or delete returns false and leaves its text in the last-error record. This
// mutex guards the current workspace object and the open hook, which the whole process shares.
std::mutex g_mutex;
std::shared_ptr<QVFileSystem> g_current;
std::function<bool(const std::string&)> g_shellHook;

// A variable set to an empty text counts as unset, so the callers go on to their next choice.
fs::path EnvPath(const char* name) {
    const char* v = std::getenv(name);
    return (v && *v) ? fs::path(v) : fs::path();
}

// The link names the real executable, even when it was started through a symbolic link or from
// another folder. The current folder is only the fallback when the link cannot be read.
fs::path ExeFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : exe.parent_path();
}

bool IsSafeOpenTarget(const std::string& target) {
    // The opener would read a leading dash as one of its own options.
    return !target.empty() && target[0] != '-';
}
} // namespace

fs::path QVFileSystem::GetSystemRootFolder() {
    fs::path env = EnvPath("MAPDESK_SYSTEM_DIR");
    if (!env.empty())
        return env;
    // An executable in /usr/bin leads to /usr/share/mapdesk.
    return (ExeFolder().parent_path() / "share" / "mapdesk").lexically_normal();
}

fs::path QVFileSystem::GetSystemResourceFolder() {
    return GetSystemRootFolder() / "resource";
}
fs::path QVFileSystem::GetSystemResourceDemoFolder() {
    return GetSystemResourceFolder() / "demo";
}
fs::path QVFileSystem::GetSystemConfFolder() {
    return GetSystemRootFolder() / "conf";
}
fs::path QVFileSystem::GetSystemBinFolder() {
    return ExeFolder();
}
fs::path QVFileSystem::GetSystemLibFolder() {
    // Follows the executable only; MAPDESK_SYSTEM_DIR moves the root folder but not this one.
    return (ExeFolder().parent_path() / "lib").lexically_normal();
}

fs::path QVFileSystem::GetDeviceTypeFolder(bool user) {
    return (user ? GetCurrentUserFolder() : GetSystemRootFolder()) / "devicetype";
}

// The first variable that is set wins. MAPDESK_HOME is taken as it stands, while XDG_DATA_HOME
// gets a mapdesk folder below it. With only HOME set to /home/u the result is
// /home/u/.local/share/mapdesk.
fs::path QVFileSystem::GetCurrentUserFolder() {
    fs::path env = EnvPath("MAPDESK_HOME");
    if (!env.empty())
        return env;
    fs::path xdg = EnvPath("XDG_DATA_HOME");
    if (!xdg.empty())
        return xdg / "mapdesk";
    fs::path home = EnvPath("HOME");
    if (home.empty())
        home = fs::temp_directory_path();
    return home / ".local" / "share" / "mapdesk";
}

fs::path QVFileSystem::GetUserDataFolder() {
    return GetCurrentUserFolder() / "UserData";
}
fs::path QVFileSystem::GetTempFolder() {
    return GetCurrentUserFolder() / "Temp";
}
fs::path QVFileSystem::GetFailedFileFolder() {
    return GetCurrentUserFolder() / "Failed";
}
fs::path QVFileSystem::GetLogFolder() {
    return GetCurrentUserFolder() / "log";
}

// A folder that is already there counts as success. Missing parents are created too.
bool QVFileSystem::CreateFolders(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder)) {
        QVLastError::Instance()->SetQVError(
            "Cannot create the folder " + folder.string() + ": " + ec.message(), -1);
        return false;
    }
    return true;
}

bool QVFileSystem::CreateUserFolder() {
    for (const fs::path& f : {GetCurrentUserFolder(), GetUserDataFolder(), GetTempFolder(), GetLogFolder(),
                              GetCurrentUserFolder() / "Workspaces"})
        if (!CreateFolders(f))
            return false;
    // The user folder holds keys and settings of this user only.
    std::error_code ec;
    // Replace asks for exactly 0700 instead of adding to the rights the folder was created with.
    // The folders below rely on it, as they get no mode of their own.
    fs::permissions(GetCurrentUserFolder(), fs::perms::owner_all, fs::perm_options::replace, ec);
    return true;
}

fs::path QVFileSystem::GetBaselineFolder(const std::string& baselineId, const std::string& subFolder) {
    fs::path p = GetCurrentUserFolder() / "Workspaces" / baselineId;
    if (!subFolder.empty())
        p /= subFolder;
    return p;
}

// Returns a copy made under the lock, so the path stays usable after the current workspace
// changes. It is empty when no workspace is set.
fs::path QVFileSystem::GetCurrentBaselineFolder() {
    std::lock_guard lock(g_mutex);
    return g_current ? g_current->GetRootFolder() : fs::path();
}

// A null pointer leaves no current workspace. The reference to the former object is dropped here,
// which destroys it unless someone else still holds one.
void QVFileSystem::SetCurrBaselineFileSystem(std::shared_ptr<QVFileSystem> fsys) {
    std::lock_guard lock(g_mutex);
    g_current = std::move(fsys);
}

// The pointer carries no ownership and is null without a workspace. It must not outlive the last
// shared reference; code that may run while the workspace changes needs the shared form below.
QVFileSystem* GetCurrBaselineFileSystem() {
    std::lock_guard lock(g_mutex);
    return g_current.get();
}

std::shared_ptr<QVFileSystem> GetCurrBaselineFileSystemShared() {
    std::lock_guard lock(g_mutex);
    return g_current;
}

// An empty path and a bare root are refused before anything is removed. A folder that does not
// exist is no error and gives true.
bool QVFileSystem::DeleteFolder(const fs::path& folder) {
    if (folder.empty() || folder == folder.root_path())
        return SetQVErrorFalse("Refusing to delete the folder \"" + folder.string() + "\"");
    std::error_code ec;
    fs::remove_all(folder, ec);
    if (ec)
        return SetQVErrorFalse("Cannot delete the folder " + folder.string() + ": " + ec.message());
    return true;
}

bool QVFileSystem::CopyFolder(const fs::path& from, const fs::path& to, const std::string& pattern,
                              bool recursive) {
    std::error_code ec;
    if (!fs::is_directory(from, ec))
        return SetQVErrorFalse("The folder " + from.string() + " does not exist");
    // Copying a folder into itself would never end.
    const fs::path src = fs::weakly_canonical(from, ec), dst = fs::weakly_canonical(to, ec);
    // The comparison goes by path components, not characters. From /a/b to /a/b/c the source runs
    // out first and the copy is refused, as it is for /a/b onto itself; /a/bc differs in its
    // second component and passes.
    auto [endSrc, endDst] = std::mismatch(src.begin(), src.end(), dst.begin(), dst.end());
    if (endSrc == src.end())
        return SetQVErrorFalse("Cannot copy the folder " + from.string() + " into itself");
    if (!CreateFolders(to))
        return false;
    for (const fs::directory_entry& e : fs::directory_iterator(from, ec)) {
        const fs::path target = to / e.path().filename();
        // Folders are handled before the pattern is looked at, so the pattern selects files only.
        // A recursive copy therefore creates a subfolder even when no file in it matches.
        if (e.is_directory()) {
            if (recursive && !CopyFolder(e.path(), target, pattern, true))
                return false;
            continue;
        }
        const std::string name = e.path().filename().string();
        // The pattern *.* is taken to mean all files, because fnmatch would demand a dot and pass
        // over README. Case is ignored, so *.TXT also takes notes.txt.
        if (!pattern.empty() && pattern != "*" && pattern != "*.*" &&
            fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) != 0)
            continue;
        // Existing files are overwritten. The first failure ends the copy, and what was copied
        // before it stays in place.
        CopyFileKeepingTime(e.path(), target, fs::copy_options::overwrite_existing, ec);
        if (ec)
            return SetQVErrorFalse("Cannot copy " + e.path().string() + " to " + target.string() + ": " +
                                   ec.message());
    }
    // When the folder cannot be opened the loop has no rounds, and ec still holds the reason.
    if (ec)
        return SetQVErrorFalse("Cannot read the folder " + from.string() + ": " + ec.message());
    return true;
}

// A hook replaces the desktop opener in ShellOpen, and its answer becomes the result. An empty
// function brings the opener back.
void QVFileSystem::SetShellOpenHook(std::function<bool(const std::string&)> hook) {
    std::lock_guard lock(g_mutex);
    g_shellHook = std::move(hook);
}

bool QVFileSystem::ShellOpen(const std::string& target, int, int) {
    if (!IsSafeOpenTarget(target))
        return SetQVErrorFalse("Cannot open \"" + target + "\"");
    std::function<bool(const std::string&)> hook;
    {
        std::lock_guard lock(g_mutex);
        // The hook is copied under the lock but called after it is released, so it may itself set
        // a hook or take long without blocking other users of the mutex.
        hook = g_shellHook;
    }
    if (hook)
        return hook(target);
    // The desktop opener answers at once when no program is set for the
    // target (it exits with a failure); when it hands the target to a program
    // that stays in the foreground it does not return, and that counts as
    // opened. So its answer is waited for a moment only, and then it is left
    // to run on its own.
    auto* opener = new QProcess(QCoreApplication::instance());
    // Both outputs are discarded because nobody reads them, and an opener left running would
    // otherwise pile them up in this process.
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    opener->start("xdg-open", {QString::fromStdString(target)});
    if (!opener->waitForStarted(5000)) {
        delete opener;
        return SetQVErrorFalse("Cannot open \"" + target + "\": the desktop opener (xdg-open) did not start");
    }
    // The caller is blocked for up to one and a half seconds here, on top of the wait for the
    // start.
    if (opener->waitForFinished(1500)) {
        const bool opened = opener->exitStatus() == QProcess::NormalExit && opener->exitCode() == 0;
        delete opener;
        if (!opened)
            return SetQVErrorFalse("Cannot open \"" + target + "\": no program is set to open it");
        return true;
    }
    // From here on nobody holds the pointer. The process object deletes itself after the opener
    // ends, once the event loop delivers the signal, unless its parent, the application object,
    // goes first.
    QObject::connect(opener, &QProcess::finished, opener, &QObject::deleteLater);
    return true;
}

bool QVFileSystem::ShellOpenResouce(const std::string& target, int verb, int show) {
    return ShellOpen(target, verb, show);
}

// Runs a program and blocks until it ends or the time is up. Each argument reaches the program as
// one piece, so spaces and quotes need no escaping.
bool QVFileSystem::ExecuteCmd(const std::string& program, const std::vector<std::string>& args,
                              const fs::path& workingFolder, const fs::path& outputFile, unsigned timeoutMs,
                              int* exitCode) {
    QProcess proc;
    QStringList qargs;
    for (const std::string& a : args)
        qargs << QString::fromStdString(a);
    if (!workingFolder.empty())
        proc.setWorkingDirectory(QString::fromStdString(workingFolder.string()));
    if (!outputFile.empty()) {
        // Merging the channels sends error output into the same file.
        proc.setStandardOutputFile(QString::fromStdString(outputFile.string()));
        proc.setProcessChannelMode(QProcess::MergedChannels);
    } else {
        proc.setStandardOutputFile(QProcess::nullDevice());
        proc.setStandardErrorFile(QProcess::nullDevice());
    }
    proc.start(QString::fromStdString(program), qargs);
    if (!proc.waitForStarted())
        return SetQVErrorFalse("Cannot start " + program);
    // The highest unsigned value means no limit, which QProcess expects as -1. Other values are
    // capped so that the cast cannot turn negative: 3000000000 becomes 2147483647.
    int wait = timeoutMs == 0xFFFFFFFFu ? -1 : static_cast<int>(std::min<unsigned>(timeoutMs, 0x7FFFFFFF));
    if (!proc.waitForFinished(wait)) {
        proc.kill();
        // Gives the killed program up to two seconds to go away before its process object is
        // destroyed.
        proc.waitForFinished(2000);
        return SetQVErrorFalse(program + " did not finish in time");
    }
    // Stored before the result is judged, so the caller also learns the code of a program that
    // failed. After a failed start or a timeout it is left untouched.
    if (exitCode)
        *exitCode = proc.exitCode();
    if (proc.exitStatus() != QProcess::NormalExit || proc.exitCode() != 0)
        return SetQVErrorFalse(program + " ended with code " + std::to_string(proc.exitCode()),
                               proc.exitCode());
    return true;
}

QVFileSystem::QVFileSystem(fs::path baselineFolder, std::string baselineId)
    : m_root(std::move(baselineFolder)), m_id(std::move(baselineId)) {}

fs::path QVFileSystem::GetConfigRootFolder() const {
    return m_root / "Config";
}
fs::path QVFileSystem::GetConfigFileFolder() const {
    return GetConfigRootFolder() / "Current";
}
fs::path QVFileSystem::GetLiveDataFolder() const {
    return GetDataSetSubFolder(kLiveDataSet, "Data");
}
fs::path QVFileSystem::GetConfigDeltaFolder() const {
    return GetConfigRootFolder() / "Delta";
}

// The unnamed number has no effect. For a/b/core1 the file is core1.config in the current or the
// live folder, while a name that has an extension keeps it. An empty path means the name was not
// usable.
fs::path QVFileSystem::GetConfigFilePath(const std::string& name, int, bool live) const {
    if (name.empty())
        return {};
    // A name is a file name, never a path of its own.
    fs::path file = fs::path(name).filename();
    if (file.empty() || file == "." || file == "..")
        return {};
    if (!file.has_extension())
        file += ".config";
    return (live ? GetLiveDataFolder() : GetConfigFileFolder()) / file;
}

// Kinds other than 1 and 2 share the Documents folder; CreateBaselineFolders passes 3 for it.
fs::path QVFileSystem::GetDocumentFolder(int kind) const {
    switch (kind) {
    case 1:
        return m_root / "Maps";
    case 2:
        return m_root / "SharedMaps";
    default:
        return m_root / "Documents";
    }
}

std::vector<fs::path> QVFileSystem::GetDocumentFolders(int kind) const {
    return {GetDocumentFolder(kind)};
}

fs::path QVFileSystem::GetInnerFolder(const std::string& name) const {
    return m_root / "Inner" / fs::path(name).filename();
}
fs::path QVFileSystem::GetLiveAccessLogFolder() const {
    return m_root / "LiveAccessLog";
}
fs::path QVFileSystem::GetProcedureResultFolder() const {
    return m_root / "ProcedureResult";
}
fs::path QVFileSystem::GetUpgradeFilePath() const {
    return m_root / "upgrade.ini";
}

fs::path QVFileSystem::GetDataSetSubFolder(const std::string& dataSet, const std::string& sub) const {
    return m_root / "DataSet" / fs::path(dataSet).filename() / fs::path(sub).filename();
}

// Stops at the first folder that fails and keeps those already made. The live data, Inner and
// LiveAccessLog folders are not among them.
bool QVFileSystem::CreateBaselineFolders() const {
    for (const fs::path& f : {m_root, GetConfigFileFolder(), GetConfigDeltaFolder(), GetDocumentFolder(1),
                              GetDocumentFolder(2), GetDocumentFolder(3), GetProcedureResultFolder()})
        if (!CreateFolders(f))
            return false;
    return true;
}
