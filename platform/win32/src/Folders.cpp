// The user and runtime folders of the window layer.
#include "win32/Folders.h"

#include <QDir>
#include <QStandardPaths>

#include <cstdlib>

namespace win32 {

std::string UserFolder() {
    if (const char* home = std::getenv("MAPDESK_HOME"); home != nullptr && *home != '\0')
        return home;
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + "/.local/share";
    return (base + "/mapdesk").toStdString();
}

std::string RuntimeFolder() {
    // Tests relocate everything per-user, locks included.
    if (const char* home = std::getenv("MAPDESK_HOME"); home != nullptr && *home != '\0')
        return std::string(home) + "/run";
    if (const char* rt = std::getenv("XDG_RUNTIME_DIR"); rt != nullptr && *rt != '\0')
        return std::string(rt) + "/mapdesk";
    return UserFolder() + "/run";
}

} // namespace win32
