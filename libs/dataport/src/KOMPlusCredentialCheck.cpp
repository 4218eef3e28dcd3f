// The check of a credential file before its entries are imported: a file
// written for another user (whose key seals its secrets) or altered since it
// was written is named with its line, so that nothing of it is stored.
#include "KOMPlusInternal.h"

#include "corelib/SecretBox.h"

#include <algorithm>
#include <fstream>

using namespace dataport::komplus;

namespace {

// Walks a credential file from its header to its last line without importing anything, and stops
// at the first line it cannot accept. CheckFile asks KindOf for the header tag and field count of
// the record kind, compares the header, then takes each line's field count, and last tries to open
// its sealed field with the store's box. The result is the return value and, on failure, a
// sentence in problem.
struct FileKind {
    const char* tag = nullptr;
    size_t fields = 0;
};

// The count comes from encoding a default record, so it follows the codec when a field is added
// there. KOMP_TelnetInfo gives alias, user name and device count, thus 3.
template <typename T> FileKind Kind(const char* tag) {
    return FileKind{tag, Codec<T>::fields(T{}).size()};
}

bool KindOf(int kind, FileKind& out) {
    switch (kind) {
    case KOMPlus::kTelnet:
        out = Kind<KOMP_TelnetInfo>("telnetinfo");
        return true;
    case KOMPlus::kEnable:
        out = Kind<KOMP_EnablePasswd>("enablepassword");
        return true;
    case KOMPlus::kSnmp:
        out = Kind<KOMP_SnmpRoInfo>("snmpro");
        return true;
    case KOMPlus::kAppliance:
        out = Kind<KOMP_Appliance>("appliance");
        return true;
    case KOMPlus::kProxy:
        out = Kind<KOMP_TelnetProxy>("jumpbox");
        return true;
    default:
        return false;
    }
}

} // namespace

bool KOMPlus::CheckFile(const std::string& path, int kind, std::string& problem, char placeholder) {
    problem.clear();
    FileKind fileKind;
    if (!KindOf(kind, fileKind)) {
        problem = "Unknown kind of credential file.";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem = "\"" + path + "\" cannot be read.";
        return false;
    }
    std::string line;
    if (!std::getline(in, line) || line != std::string("# mapdesk ") + fileKind.tag + " v1") {
        problem = "\"" + path + "\" is not a " + fileKind.tag + " file of this program.";
        return false;
    }
    int number = 1;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty())
            continue;
        const std::vector<std::string> fields = split(line);
        const std::string where = "Line " + std::to_string(number) + " of \"" + path + "\"";
        // The sealed secrets follow the plain fields as one more: a telnetinfo line must split
        // into 3 + 1 = 4 parts.
        if (fields.size() != fileKind.fields + 1) {
            problem = where + " is damaged.";
            return false;
        }
        const std::string& sealed = fields.back();
        // There is no sealed text to try in these two cases, so the line passes on its field count
        // alone.
        if (sealed.empty() || sealed == std::string(1, placeholder))
            continue;
        std::string plain;
        const bool opened = box().Open(sealed, plain);
        std::fill(plain.begin(), plain.end(), '\0');
        if (!opened) {
            problem = where +
                      " holds secrets that cannot be opened: the file was written by another user, whose key "
                      "sealed them, or it was changed since.";
            return false;
        }
    }
    return true;
}
