// The log property file ("fix_log.property"): any file configures the log or
// falls back to the console, without a crash, and the log then takes lines.
// Inputs that would make the log library write outside the scratch folder or
// reach the network (absolute or climbing file names, variables, remote
// appenders) are not tried.
#pragma once

#include "Scratch.h"

#include "corelib/CoreLog.h"
#include "corelib/StrFormat.h"

#include <log4cpp/Category.hh>

#include <algorithm>
#include <cctype>
#include <string>
#include <unistd.h>

namespace fuzzreaders {

inline bool LogPropertyStaysLocal(const std::string& bytes) {
    std::string rest = StlHelper::replaceString(StlHelper::replaceString(bytes, "${MAPDESK_LOG_DIR}/", ""),
                                                "${MAPDESK_LOG_DIR}", "");
    std::transform(rest.begin(), rest.end(), rest.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* word : {"$", "/", "\\", "..", "~", "syslog", "remote", "idsa", "ntevent"})
        if (rest.find(word) != std::string::npos)
            return false;
    return true;
}

inline std::string CheckLogProperty(const std::string& bytes) {
    if (bytes.size() > (64u << 10) || !LogPropertyStaysLocal(bytes))
        return {};
    const std::filesystem::path folder = Fresh("logproperty");
    const std::filesystem::path file = folder / "fix_log.property";
    if (!WriteBytes(file, bytes))
        return "the input could not be written";
    // Relative file names of the appenders land in the scratch folder.
    char previous[4096];
    const bool back = ::getcwd(previous, sizeof previous) != nullptr;
    if (::chdir(folder.c_str()) != 0)
        return "the scratch folder could not be entered";
    if (CoreLog::Configure(file)) {
        for (const char* category : {"gui", "taskcore", "root"})
            CoreLog::Get(category).info("a line of the fuzz run");
    }
    CoreLog::Shutdown();
    CoreLog::Configure({});
    if (back && ::chdir(previous) != 0)
        return "the previous folder could not be entered again";
    return {};
}

} // namespace fuzzreaders
