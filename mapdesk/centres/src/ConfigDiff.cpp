// The configuration compare: mended copies, labels naming where each file
// comes from, and the diff program started with an argument list.
#include "centres/ConfigDiff.h"

#include "corelib/AtomicFile.h"
#include "corelib/CGlobalSet.h"
#include "corelib/FileCopy.h"
#include "corelib/QVFileSystem.h"
#include "corelib/QVLastError.h"
#include "dataport/QVDataFolderManager.h"
#include "mfc/CWinApp.h"
#include "outside/notepanel/NotepanelCenter.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdlib.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace centres {
namespace {

// Compares two configuration files, either in an outside diff program or in the built-in compare
// window. Each input is a word that holds a plain path or a path joined with its label, and
// SplitLabelled takes such words apart for every route. For the outside program, Compare writes
// mended copies into a fresh temporary folder, builds the argument list from the original words
// and the copies' paths, and starts the program. The launcher that can replace the normal start is
// shared state, so this mutex guards both setting and reading it.
std::mutex g_launcherMutex;
// While this is empty, Compare starts the program itself through StartWatched.
ConfigDiff::Launcher g_launcher;

std::string Lower(std::string text) {
    // The character is taken as unsigned because std::tolower is undefined for negative values,
    // which plain char can give for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Starts the compare program; its copies go once it has ended.
bool StartWatched(const std::string& program, const std::vector<std::string>& args, const fs::path& copies) {
    QStringList list;
    for (const std::string& arg : args) {
        list << QString::fromStdString(arg);
    }
    // The process object has to outlive this function, as the program runs on after it returns.
    // The application object is its parent, and the done handler deletes it sooner.
    auto* process = new QProcess(QCoreApplication::instance());
    const auto done = [process, copies] {
        std::error_code ec;
        fs::remove_all(copies, ec);
        process->deleteLater();
    };
    QObject::connect(process, &QProcess::finished, process, done);
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, done](QProcess::ProcessError error) {
                         // QProcess does not emit finished when the start fails, so the clean-up
                         // must run from here. Other errors, such as a crash, are followed by
                         // finished and would otherwise clean up twice.
                         if (error == QProcess::FailedToStart)
                             done();
                     });
    process->start(QString::fromStdString(program), list);
    // Blocks the caller for up to 5 seconds until the start is known.
    return process->waitForStarted(5000);
}

// Splits path" -dl "label (either may carry its outer quote).
bool SplitLabelled(const std::string& word, const char* mark, std::string& path, std::string& label) {
    // The mark includes the inner quotes. For "/a/r1.cfg" -dl "Old" with both outer quotes
    // present, the path part begins with a quote and the label part ends with one; both are
    // stripped, leaving /a/r1.cfg and Old. If the mark is absent, path and label stay untouched,
    // and callers rely on that by presetting the path to the whole word.
    const size_t pos = word.find(mark);
    if (pos == std::string::npos) {
        return false;
    }
    path = word.substr(0, pos);
    if (!path.empty() && path.front() == '"') {
        path.erase(0, 1);
    }
    label = word.substr(pos + std::char_traits<char>::length(mark));
    if (!label.empty() && label.back() == '"') {
        label.pop_back();
    }
    return true;
}

std::string PlainLabel(const std::string& path) {
    return " in " + ConfigDiff::DescribeConfigFolder(path) + "        " + ConfigDiff::FileTime(path);
}

bool MakeCopy(const fs::path& from, const fs::path& to) {
    std::string bytes;
    std::ifstream in(from, std::ios::binary);
    if (!in) {
        return SetQVErrorFalse("Failed to read \"" + from.string() + "\".");
    }
    std::ostringstream all;
    all << in.rdbuf();
    // The copy keeps the file's time: the compare program may show it.
    std::error_code ec;
    // The time is set after the content, since writing the file would give it a new time. Failing
    // at either step fails the copy.
    return WriteFileAtomic(to, ConfigDiff::NormalizeLineEnds(all.str())) && KeepModifiedTime(from, to, ec);
}

} // namespace

void ConfigDiff::SetLauncher(Launcher launcher) {
    std::lock_guard<std::mutex> lock(g_launcherMutex);
    g_launcher = std::move(launcher);
}

// This falls back to a default name when nothing is set, whereas HasDiffProgram uses an empty
// fallback and so is true only for a configured program.
std::string ConfigDiff::DiffProgram() {
    return CGlobalSet::GetConf().GetStringValue("MapDesk", "DiffProgram", "QuorvaneDiff");
}

bool ConfigDiff::HasDiffProgram() {
    return !CGlobalSet::GetConf().GetStringValue("MapDesk", "DiffProgram", "").empty();
}

// The side decides which mark is looked for, -dl for left and -dr for right. A word without that
// mark comes back whole with an empty label.
std::string ConfigDiff::PathOfWord(const std::string& word, bool left, std::string* label) {
    std::string path = word, text;
    SplitLabelled(word, left ? "\" -dl \"" : "\" -dr \"", path, text);
    if (label != nullptr) {
        *label = text;
    }
    return path;
}

bool ConfigDiff::CompareFiles(const std::string& first, const std::string& second) {
    if (HasDiffProgram()) {
        // A program that cannot be started is told, not only logged.
        if (Compare(first, second))
            return true;
        AfxMessageBox(QVLastError::Instance()->GetLastErrorText().c_str(), MB_OK | MB_ICONWARNING);
        return false;
    }
    // Without a configured program the originals are shown in the built-in window, with no copies
    // made.
    std::string leftLabel, rightLabel;
    const std::string left = PathOfWord(first, true, &leftLabel);
    const std::string right = PathOfWord(second, false, &rightLabel);
    return NotepanelCenter::Instance()->ShowConfigCompare(left, right, leftLabel, rightLabel);
}

std::string ConfigDiff::NormalizeLineEnds(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Needs two more bytes after the current one, hence the i + 2 test. CR CR LF becomes CR
        // LF, and a lone CR or a normal CR LF is kept. Just one CR goes per line end: CR CR CR LF
        // becomes CR CR LF, because the test looks at the input and not at the output.
        if (bytes[i] == '\r' && i + 2 < bytes.size() && bytes[i + 1] == '\r' && bytes[i + 2] == '\n') {
            continue; // the first CR of CR CR LF
        }
        out.push_back(bytes[i]);
    }
    return out;
}

std::string ConfigDiff::DescribeConfigFolder(const fs::path& file) {
    // Inside this block fs is the pointer and hides the namespace alias; the code after it uses
    // the alias again.
    if (QVFileSystem* fs = GetCurrBaselineFileSystem()) {
        const std::string folder = Lower(fs->GetConfigFileFolder().string());
        // Asking rfind to search at position 0 makes this a test for a leading match. Both sides
        // are lowered, so case does not matter.
        if (!folder.empty() && Lower(file.string()).rfind(folder, 0) == 0) {
            return "Workspace";
        }
    }
    // Another data folder of the workspace is named as the chooser names it.
    const fs::path parent = (file.parent_path() / "").lexically_normal();
    for (QVDataFolder* folder : QVDataFolderManager::Instance()->GetAllDataFolders())
        if (folder != nullptr && !folder->GetPath().empty() &&
            (fs::path(folder->GetPath()) / "").lexically_normal() == parent)
            return folder->GetDisplayName();
    return "Outside DataFolder";
}

std::string ConfigDiff::FileTime(const fs::path& file) {
    struct stat status {};
    // A file that cannot be read for its status gives an empty time rather than an error.
    if (::stat(file.c_str(), &status) != 0) {
        return {};
    }
    const std::time_t t = status.st_mtime;
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

std::vector<std::string> ConfigDiff::BuildArguments(const std::string& first, const std::string& second,
                                                    const std::string& firstCopy,
                                                    const std::string& secondCopy) {
    std::string path1, label1, path2, label2;
    // The given labels are used only if both words carry one; otherwise both sides get labels made
    // from folder and file time. The paths passed on are those of the copies in either case.
    if (SplitLabelled(first, "\" -dl \"", path1, label1) &&
        SplitLabelled(second, "\" -dr \"", path2, label2)) {
        return {firstCopy, "-dl", label1, secondCopy, "-dr", label2};
    }
    return {firstCopy, "-dl", PlainLabel(first), secondCopy, "-dr", PlainLabel(second)};
}

bool ConfigDiff::Compare(const std::string& first, const std::string& second) {
    std::string path1 = first, path2 = second, label;
    SplitLabelled(first, "\" -dl \"", path1, label);
    SplitLabelled(second, "\" -dr \"", path2, label);

    // The copies keep their names, each in a side folder of its own.
    std::error_code ec;
    const fs::path base = QVFileSystem::GetTempFolder() / "compare";
    fs::create_directories(base, ec);
    // mkdtemp replaces the six X in place, so after the call pattern holds the name of the folder
    // that was made.
    std::string pattern = (base / "diff-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        return SetQVErrorFalse("The folder for comparing files cannot be made in \"" + base.string() + "\".");
    }
    // Separate left and right folders let two files of the same name be compared without one copy
    // overwriting the other.
    const fs::path copy1 = fs::path(pattern) / "left" / fs::path(path1).filename();
    const fs::path copy2 = fs::path(pattern) / "right" / fs::path(path2).filename();
    // The error code is not looked at here; a folder that could not be made shows up when MakeCopy
    // fails to write into it.
    fs::create_directories(copy1.parent_path(), ec);
    fs::create_directories(copy2.parent_path(), ec);
    if (!MakeCopy(path1, copy1) || !MakeCopy(path2, copy2)) {
        fs::remove_all(pattern, ec);
        return false;
    }
    const std::vector<std::string> args = BuildArguments(first, second, copy1.string(), copy2.string());
    // The launcher is copied under the lock and called after its release. Calling it with the lock
    // held would deadlock if it called SetLauncher.
    Launcher launcher;
    {
        std::lock_guard<std::mutex> lock(g_launcherMutex);
        launcher = g_launcher;
    }
    const std::string program = DiffProgram();
    const bool started = launcher ? launcher(program, args) : StartWatched(program, args, pattern);
    // StartWatched removes the copies itself after a failed start, so only a failed launcher needs
    // its folder removed here.
    if (!started) {
        if (launcher)
            fs::remove_all(pattern, ec);
        return SetQVErrorFalse("The compare program \"" + program + "\" could not be started.");
    }
    return true;
}

} // namespace centres
