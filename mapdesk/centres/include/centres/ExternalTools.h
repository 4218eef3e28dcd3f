// The engineer's external tools ("QVTools.ini", section "tools"): up to ten
// programs under "Advanced Tools" in a device's menu, commands 20 to 29,
// started with the device's host name, management address and access port
// put into their command line. The command line becomes an argument list;
// no shell ever sees it.
#pragma once

#include <string>
#include <vector>

class ExternalTools {
public:
    static constexpr const char* kFile = "QVTools.ini";
    static constexpr const char* kSection = "tools";
    static constexpr unsigned kFirstCommand = 20;
    static constexpr const char* kMissingProgram =
        "The file does not exist. please setup the correlative software and try it again.";

    // The one context the device menus and their commands share.
    static ExternalTools& Context();

    // Type -1 clears the titles; otherwise they are read again and, when there
    // are any, the device becomes the one the tools act on.
    void LoadExternalTools(const std::string& device, int type);
    // Starts tool (id - 20) for the context's device; nothing when there is
    // no such tool or its program is empty.
    void RunExternalTool(unsigned id);

    const std::vector<std::string>& GetTitles() const { return m_titles; }
    const std::string& GetHostName() const { return m_host; }

    // A tool's value with the device's texts put in, split into the program
    // and its arguments (quoted parts stay one argument).
    struct CommandLine {
        std::string program;
        std::vector<std::string> args;
    };
    static CommandLine Expand(const std::string& value, const std::string& host, const std::string& address,
                              const std::string& port);

private:
    std::vector<std::string> m_titles;
    std::string m_host;
    std::string m_address;
    std::string m_port;
};
