// Saving a file so that a crash or a full disk never leaves it half written:
// the data go to a temporary file beside it, which then replaces it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Creates missing parent folders. False (QVLastError set) on failure; the old
// file is then untouched. mode applies to a newly written file.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view data, unsigned mode = 0644);
// The same without waiting for the disk: for many files written at once,
// followed by one SyncFileSystemOf. A crash may then lose the newest
// contents, never leave a file half written. A modification time given is
// set on the file before it takes the path's place.
bool WriteFileAtomicNoSync(const std::filesystem::path& path, std::string_view data, unsigned mode = 0644,
                           std::optional<std::filesystem::file_time_type> modified = std::nullopt);
// Writes a file that must not exist yet, whole or not at all: the data go
// to an unnamed file of the folder, which takes the name once written (no
// temporary name, no rename). False, with errno EEXIST, when the file is
// there already, and with errno EOPNOTSUPP, nothing written, when the file
// system cannot make unnamed files. A modification time given is set while
// the file is open (one system call, no second look-up of the path).
bool WriteNewFileWhole(const std::filesystem::path& path, std::string_view data, unsigned mode = 0644,
                       std::optional<std::filesystem::file_time_type> modified = std::nullopt);
// The same, for files nothing refers to until a later save names them: where
// the file system cannot make unnamed files, written in place.
bool WriteNewFile(const std::filesystem::path& path, std::string_view data, unsigned mode = 0644,
                  std::optional<std::filesystem::file_time_type> modified = std::nullopt);
// Waits until what was written to the file system that holds path is on disk.
bool SyncFileSystemOf(const std::filesystem::path& path);
// False (QVLastError set) when the file cannot be read.
bool ReadWholeFile(const std::filesystem::path& path, std::string& data);
// An existing entry of folder whose name equals name without regard to case
// (the exact name first); empty when there is none.
std::filesystem::path FindNoCase(const std::filesystem::path& folder, const std::string& name);
