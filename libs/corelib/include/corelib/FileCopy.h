// Copies of files and folders that keep each file's modification time. A
// configuration's time says when it was captured from its device; the
// standard library's copies give the copy the time it was made instead.
#pragma once

#include <filesystem>
#include <system_error>

// Gives `to` the modification time of `from`. False (ec set) on failure.
bool KeepModifiedTime(const std::filesystem::path& from, const std::filesystem::path& to,
                      std::error_code& ec);
// std::filesystem::copy_file, then the source's time on the copy. True when
// the file was copied; false without an error when options skipped it.
bool CopyFileKeepingTime(const std::filesystem::path& from, const std::filesystem::path& to,
                         std::filesystem::copy_options options, std::error_code& ec);
// std::filesystem::copy of a file or a folder (recursive when options say so)
// with the times of the files kept. Symbolic links are followed.
void CopyKeepingTimes(const std::filesystem::path& from, const std::filesystem::path& to,
                      std::filesystem::copy_options options, std::error_code& ec);
// Reads `from` whole and replaces `to` with it through a temporary file, so
// that a copy cut short never stands in for the file; `to` then has the
// time of `from`. False (QVLastError set) on failure.
bool CopyFileAtomicKeepingTime(const std::filesystem::path& from, const std::filesystem::path& to);
