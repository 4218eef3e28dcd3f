// Logging set-up: log4cpp categories configured from "fix_log.property" in the
// system conf folder, with a console appender when that file is missing or
// cannot be read. Code logs through log4cpp::Category::getInstance("gui") etc.
#pragma once

#include <filesystem>
#include <string>

namespace log4cpp {
class Category;
}

class CoreLog {
public:
    // Configures from path (a property file); "${MAPDESK_LOG_DIR}" in it is the
    // user's log folder, created when needed. False when it fell back to the console.
    static bool Configure(const std::filesystem::path& path);
    // Configures from "<system conf folder>/fix_log.property".
    static bool ConfigureDefault();
    static void Shutdown();
    static log4cpp::Category& Get(const std::string& category);
};

// Writes "<name>, thread id is:<id>" on construction and
// "<name> exit, thread id is:<id>" on destruction, at info level.
class ThreadLogScope {
public:
    ThreadLogScope(const std::string& category, const std::string& name);
    ~ThreadLogScope();
    ThreadLogScope(const ThreadLogScope&) = delete;
    ThreadLogScope& operator=(const ThreadLogScope&) = delete;

private:
    std::string m_category;
    std::string m_name;
};

// The calling thread's id as a number, as it appears in log lines.
unsigned long CurrentThreadIdForLog();
