// The rules for following a note's links and opening its attached files.
#include "scriptbench/NoteLinks.h"

#include "corelib/AtomicFile.h"
#include "corelib/QVFileSystem.h"

#include <QDir>
#include <QUrl>

#include <set>

namespace fs = std::filesystem;

namespace scriptbench {

namespace {
// Decides what a note's link may open and writes attached files out as copies for other programs.
// Decide returns a step holding either a target to open or a refusal to show; it opens nothing
// itself. Web and mail addresses go through IsOpenableAddress, while files must lie inside the
// workspace and exist. NoteAttachmentCopies objects enter themselves in a shared set, through
// which RemoveAll reaches their folders.
std::string Format(const char* pattern, const std::string& value) {
    std::string text = pattern;
    const size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

bool NoteLinks::IsOpenableAddress(const std::string& address) {
    return QVFileSystem::IsOpenableWebAddress(address);
}

NoteLinkStep NoteLinks::Decide(const std::string& link, const fs::path& workspace) {
    NoteLinkStep step;
    const std::string text = Trim(link);
    if (text.empty()) {
        step.refusal = kNoLink;
        return step;
    }
    const QUrl url(QString::fromStdString(text));
    const QString scheme = url.scheme().toLower();
    if (scheme == "http" || scheme == "https" || scheme == "mailto") {
        if (IsOpenableAddress(text)) {
            step.open = true;
            step.target = text;
        } else {
            step.refusal = Format(kRefused, text);
        }
        return step;
    }
    // A file: a file address, an absolute path, or a path within the
    // workspace. One-letter schemes are drive letters of another system.
    fs::path file;
    if (scheme == "file" && url.host().isEmpty() && !url.hasQuery() && !url.hasFragment())
        file = url.toLocalFile().toStdString();
    else if (scheme.isEmpty() || scheme.size() == 1)
        file = fs::path(text);
    // A scheme not handled above leaves file empty and so ends in this refusal, as does a file
    // link when there is no workspace.
    if (file.empty() || workspace.empty() || text[0] == '-') {
        step.refusal = Format(kRefused, text);
        return step;
    }
    if (file.is_relative()) {
        // Compared element by element: "a..b/c.txt" passes, while "a/../c.txt" is refused although
        // it would stay inside.
        for (const fs::path& part : file)
            if (part == "..") {
                step.refusal = Format(kRefused, text);
                return step;
            }
        file = workspace / file;
    }
    fs::path inside;
    if (!QVFileSystem::ResolvedInside(workspace, file, inside)) {
        step.refusal = Format(kRefused, text);
        return step;
    }
    // With an error code exists does not throw; a failed lookup counts as a missing file.
    std::error_code ec;
    if (!fs::exists(inside, ec)) {
        step.refusal = Format(kMissingFile, text);
        return step;
    }
    step.open = true;
    // The target is the resolved path that was checked, not the link's own spelling.
    step.target = inside.string();
    return step;
}

std::string NoteLinks::SafeFileName(const std::string& name) {
    // Names of another system keep their last element too.
    std::string last = name;
    // "C:\docs\plan.txt" gives "plan.txt"; "docs/" leaves nothing after the slash and becomes
    // "attachment".
    const size_t slash = last.find_last_of("/\\");
    if (slash != std::string::npos)
        last = last.substr(slash + 1);
    if (last.empty() || last == "." || last == ".." || last[0] == '-')
        return "attachment";
    return last;
}

namespace {
std::set<NoteAttachmentCopies*>& LiveCopies() {
    // Built on first use, so it exists before the first object enters itself. The set does not own
    // the objects.
    static std::set<NoteAttachmentCopies*> live;
    return live;
}
} // namespace

NoteAttachmentCopies::NoteAttachmentCopies() {
    LiveCopies().insert(this);
}

NoteAttachmentCopies::~NoteAttachmentCopies() {
    LiveCopies().erase(this);
}

void NoteAttachmentCopies::RemoveAll() {
    // Dropping a QTemporaryDir deletes its folder and contents. The objects stay registered, and
    // their next Write makes a new folder.
    for (NoteAttachmentCopies* copies : LiveCopies())
        copies->m_dir.reset();
}

std::string NoteAttachmentCopies::Write(int id, const std::string& name, const std::string& data) {
    // In place of a fixed file of the system's, every copy goes into this
    // private folder (mode 0700), one folder per part so the name stays.
    if (!m_dir) {
        m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/mapdesk-note-XXXXXX");
        // An invalid folder is dropped again, so a later Write makes a fresh attempt. An empty
        // result tells the caller that no copy was written.
        if (!m_dir->isValid()) {
            m_dir.reset();
            return {};
        }
    }
    const fs::path file =
        fs::path(m_dir->path().toStdString()) / std::to_string(id) / NoteLinks::SafeFileName(name);
    if (!WriteFileAtomic(file, data, 0600))
        return {};
    return file.string();
}

NoteLauncher DesktopLauncher() {
    return [](const std::string& target) { return QVFileSystem::ShellOpen(target, 0, 1); };
}

} // namespace scriptbench
