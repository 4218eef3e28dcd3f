// The engineer's external tools ("QVTools.ini", section "tools"): up to ten
// programs under "Advanced Tools" in a device's menu, commands 20 to 29,
// started with the device's host name, management address and access port
// put into their arguments. The stored command line is split into the program
// and its arguments first; the device's texts then go into single arguments,
// so no host name can add an argument, and no shell ever sees the line.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

class ExternalTools {
public:
    static constexpr const char* kFile = "QVTools.ini";
    static constexpr const char* kSection = "tools";
    static constexpr unsigned kFirstCommand = 20;
    static constexpr const char* kMissingProgram =
        "The file does not exist. please setup the correlative software and try it again.";
    static constexpr const char* kTooLong = "The tool \"%s\" was not started: ";
    // The status bar after a start: the tool, the device, where its output goes.
    static constexpr const char* kStarted = "%s started for %s; its output goes to %s";
    // Where a started tool's standard output and error go, in the log folder.
    static constexpr const char* kOutputFile = "ExternalTools.log";

    // The one context the device menus and their commands share.
    static ExternalTools& Context();

    // What the device menus' commands (the map's, the Workspace pane's and
    // the modules' through the message receiver) do before they run a tool:
    // the device first, then the titles read again.
    void PrepareForDevice(const std::string& device);
    // Starts tool (id - 20) for the context's device; nothing when there is
    // no such tool or its program is empty.
    void RunExternalTool(unsigned id);

    const std::vector<std::string>& GetTitles() const { return m_titles; }
    const std::string& GetHostName() const { return m_host; }

    // A tool's stored value split into the program and its arguments (see
    // SplitArguments), with "$(Hostname)", "$(ManagementIP)" and
    // "$(TelnetPort)" then replaced inside each in one pass: a replacement
    // is never read again for placeholders. "NULL" (no program) gives an
    // empty program.
    struct CommandLine {
        std::string program;
        std::vector<std::string> args;
    };
    static CommandLine Expand(const std::string& value, const std::string& host, const std::string& address,
                              const std::string& port);
    // Arguments split as a POSIX shell splits words, without any expansion:
    // blanks separate them; '...' keeps everything as it stands; "..." keeps
    // everything but \" and \\; outside quotes a backslash keeps the next
    // character. An unclosed quote runs to the end.
    static std::vector<std::string> SplitArguments(const std::string& text);
    static std::filesystem::path OutputPath();

private:
    std::vector<std::string> m_titles;
    std::string m_host;
    std::string m_address;
    std::string m_port;
};
