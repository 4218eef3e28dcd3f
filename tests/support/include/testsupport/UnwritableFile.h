// Makes a file unwritable for this process (read-only mode bits, and the
// immutable attribute where the process writes anyway, as root does) until
// destroyed; held() is false when neither could be had. Header-only, so that
// tests without the GUI fixture can use it too.
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace testsupport {

class UnwritableFile {
public:
    explicit UnwritableFile(std::string path) : m_path(std::move(path)) {
        namespace fs = std::filesystem;
        fs::permissions(m_path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        if (::access(m_path.c_str(), W_OK) != 0) {
            m_held = true;
            return;
        }
        m_immutable = SetImmutable(true);
        m_held = m_immutable && ::access(m_path.c_str(), W_OK) != 0;
    }
    ~UnwritableFile() {
        namespace fs = std::filesystem;
        if (m_immutable)
            SetImmutable(false);
        fs::permissions(m_path, fs::perms::owner_read | fs::perms::owner_write);
    }
    UnwritableFile(const UnwritableFile&) = delete;
    UnwritableFile& operator=(const UnwritableFile&) = delete;
    bool held() const { return m_held; }

private:
    bool SetImmutable(bool on) {
        const int fd = ::open(m_path.c_str(), O_RDONLY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }
    std::string m_path;
    bool m_held = false;
    bool m_immutable = false;
};

} // namespace testsupport
