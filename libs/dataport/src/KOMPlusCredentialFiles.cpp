// The credential text files of the settings store, one list of one record
// kind per file, written by KOMPlus::SaveFile and read by KOMPlus::LoadFile.
//
// Format (UTF-8 text, lines ended by a line feed):
//   line 1:  "# mapdesk <kind> v1", kind one of telnetinfo, enablepassword,
//            snmpro, appliance, jumpbox (local lists use the same kinds);
//   then one line per record, in list order: the record's plain fields
//   separated by tabs (tab, line feed, carriage return and backslash inside
//   a field are written as \t, \n, \r and \\), and as the last field the
//   record's secrets (passwords, community, SNMPv3 keys) sealed together
//   with the user's key, empty when the record has none.
// The identifier is not written; a loaded record has identifier 0. A secret
// that this user's key cannot open, or a last field that is just the
// placeholder character, loads as an empty secret. Lines with the wrong
// number of fields are skipped. The files are readable by their owner only.
#include "KOMPlusCredentialFiles.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dataport {

bool WriteOwnerOnlyFile(const std::string& path, const std::string& content) {
    const std::string tmp = path + ".tmp";
    ::unlink(tmp.c_str()); // never write through a file or link left there
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    // The umask may only take bits away; make the mode exact all the same.
    bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    size_t done = 0;
    while (ok && done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n <= 0)
            ok = false;
        else
            done += static_cast<size_t>(n);
    }
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok && std::rename(tmp.c_str(), path.c_str()) == 0)
        return true;
    ::unlink(tmp.c_str());
    return false;
}

} // namespace dataport
