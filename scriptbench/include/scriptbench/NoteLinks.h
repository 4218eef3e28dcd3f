// What following a link of a procedure note may open, apart from any window.
// A note can come from anywhere (a library copied in, a shared workspace), so
// its links open only as http, https or mailto addresses or as files inside
// the workspace; anything else is refused with a reason and nothing runs.
// Files attached to a note are opened from a private copy.
#pragma once

#include <QTemporaryDir>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace scriptbench {

struct NoteLinkStep {
    bool open = false;
    std::string target;  // what the desktop's opener is handed
    std::string refusal; // what the engineer is told otherwise
};

class NoteLinks {
public:
    static constexpr const char* kRefused =
        "The link \"%s\" is not opened: a note opens only http, https and mailto addresses and files "
        "inside the workspace.";
    static constexpr const char* kNoLink = "The link has no address.";
    static constexpr const char* kMissingFile = "The file \"%s\" of the link does not exist.";

    // The step for a link's target text. workspace: the open workspace's
    // folder (empty: no file link opens).
    static NoteLinkStep Decide(const std::string& link, const std::filesystem::path& workspace);
    // True for an http or https address with a host and a mailto address
    // with a recipient and no fields beyond to, cc, bcc, subject and body.
    static bool IsOpenableAddress(const std::string& address);
    // The name an attached file is written under: its last path element, or
    // "attachment" when that is empty, "." or "..", or begins with "-".
    static std::string SafeFileName(const std::string& name);
};

// Private copies of attached files, in a folder only this user can enter,
// removed with the object, or at the studio's teardown at the latest.
class NoteAttachmentCopies {
public:
    NoteAttachmentCopies();
    ~NoteAttachmentCopies();
    NoteAttachmentCopies(const NoteAttachmentCopies&) = delete;
    NoteAttachmentCopies& operator=(const NoteAttachmentCopies&) = delete;

    // The copy's path, or empty when it cannot be written.
    std::string Write(int id, const std::string& name, const std::string& data);
    // Removes the folders of every set of copies still alive (a note window
    // the teardown did not reach keeps none behind); a later Write makes a
    // new folder.
    static void RemoveAll();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Hands a target (an address or a file) to the desktop's program for it.
using NoteLauncher = std::function<bool(const std::string& target)>;
// The real one: the desktop's opener (xdg-open) with the target as its one
// argument, never through a shell.
NoteLauncher DesktopLauncher();

} // namespace scriptbench
