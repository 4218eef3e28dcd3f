// The external tools of the device menus.
#include "centres/ExternalTools.h"

#include "mapcommands/PathCommands.h"

#include "corelib/QVFileSystem.h"
#include "dataport/KOMPlus.h"
#include "devicedata/ExternalToolsFile.h"
#include "devicedata/ExternalToolsIds.h"
#include "devstock/GlobalDevstock.h"
#include "topostore/Topostore.h"

#include "mfc/CWinApp.h"
#include "win32/Shell.h"

#include <QDateTime>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <fstream>

namespace {

// Cuts blanks and tabs at both ends; text made of nothing else becomes empty, which Expand takes
// as no program.
std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Every placeholder replaced in one pass over the text.
std::string Substitute(const std::string& text, const std::string& host, const std::string& address,
                       const std::string& port) {
    // Inserted values are not scanned again, so a host name that itself holds "$(TelnetPort)"
    // stays as it is.
    const std::pair<const char*, const std::string*> placeholders[] = {
        {"$(Hostname)", &host}, {"$(ManagementIP)", &address}, {"$(TelnetPort)", &port}};
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto& [name, value] : placeholders)
            if (text.compare(i, std::char_traits<char>::length(name), name) == 0) {
                out += *value;
                i += std::char_traits<char>::length(name);
                replaced = true;
                break;
            }
        if (!replaced)
            out += text[i++];
    }
    return out;
}

// The scheme must stand at the very start and in lower case, so Expand trims the command first.
bool IsWebAddress(const std::string& program) {
    return program.rfind("http://", 0) == 0 || program.rfind("https://", 0) == 0;
}

// One line before the tool's own output, so the log tells the runs apart.
void NoteRun(const std::string& title, const std::string& host, const ExternalTools::CommandLine& line) {
    // Taking the error code keeps a folder that cannot be made from throwing; the stream then
    // fails to open and the tool still starts, without this line.
    std::error_code ec;
    std::filesystem::create_directories(ExternalTools::OutputPath().parent_path(), ec);
    std::ofstream log(ExternalTools::OutputPath(), std::ios::app);
    log << QDateTime::currentDateTime().toString(Qt::ISODate).toStdString() << " " << title << " for " << host
        << ": " << line.program;
    // Brackets show where each argument begins and ends, also when it holds blanks or is empty.
    for (const std::string& a : line.args)
        log << " [" << a << "]";
    log << "\n";
}

} // namespace

// One shared object, because the device and titles stored by PrepareForDevice must still be there
// when RunExternalTool gets the menu command.
ExternalTools& ExternalTools::Context() {
    static ExternalTools context;
    return context;
}

std::filesystem::path ExternalTools::OutputPath() {
    return QVFileSystem::GetLogFolder() / kOutputFile;
}

// Must come before the menu's commands are run: RunExternalTool uses the command id as an index
// into the titles read here, so the menu and this list have to agree.
void ExternalTools::PrepareForDevice(const std::string& device) {
    m_host = device;
    m_titles = devicedata::ExternalToolsFile().MenuTitles();
}

std::vector<std::string> ExternalTools::SplitArguments(const std::string& text) {
    std::vector<std::string> args;
    std::string word;
    // Kept apart from the word's text, so that a pair of empty quotes still yields an empty
    // argument.
    bool inWord = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t') {
            if (inWord)
                args.push_back(std::move(word));
            // The word may have just been moved from; clearing it gives the next one a known empty
            // start.
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if (c == '\'') {
            // Nothing is escaped between single quotes. Without a closing quote the rest of the
            // text belongs to the word, and setting i to the size ends the loop.
            const auto end = text.find('\'', i + 1);
            word += text.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            i = end == std::string::npos ? text.size() : end;
        } else if (c == '"') {
            // Stops on the closing quote, which the outer loop's increment then steps over.
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                // Inside double quotes a backslash escapes just a quote or another backslash;
                // before other characters it stays, so "C:\dir" keeps its backslash.
                if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\'))
                    ++i;
                word += text[i];
            }
        } else if (c == '\\' && i + 1 < text.size()) {
            word += text[++i];
        } else {
            word += c;
        }
    }
    if (inWord)
        args.push_back(std::move(word));
    return args;
}

// Turns a stored tool value into a program and its arguments for one device. An empty program in
// the result means there is nothing to run.
ExternalTools::CommandLine ExternalTools::Expand(const std::string& value, const std::string& host,
                                                 const std::string& address, const std::string& port) {
    const devicedata::ExternalToolRecord tool = devicedata::ExternalToolsFile::ParseValue({}, value);
    CommandLine line;
    line.program = Substitute(Trim(tool.command), host, address, port);
    if (line.program.empty())
        return {};
    // Split first and substitute afterwards: a host name with blanks or quotes then stays inside
    // its one argument and cannot add others.
    for (const std::string& arg : SplitArguments(tool.arguments))
        line.args.push_back(Substitute(arg, host, address, port));
    return line;
}

// Runs the tool behind a menu command for the device given to PrepareForDevice: settles address
// and port, finds the tool by title, expands its line, then opens an address or starts a program.
void ExternalTools::RunExternalTool(unsigned id) {
    // The first test keeps the unsigned subtraction from wrapping. With three titles,
    // kFirstCommand + 2 is the last id accepted; kFirstCommand + 3 would need a fourth title.
    if (id < kFirstCommand || m_titles.size() < id - kFirstCommand + 1)
        return;
    // A device without access settings goes by the workspace's management
    // address and the Telnet port, never by what an earlier device left.
    m_address.clear();
    m_port = "23";
    if (const GlobalDevstock* topo = GetCurrentGlobalDevstock())
        if (const TopoDevice known = topo->FindDevice(m_host);
            known.isValid() && !known.getManageIP().isNull())
            m_address = known.getManageIP().textForm();
    DeviceSetting setting;
    // The device's own setting wins over the workspace's address, but a null address in it leaves
    // the earlier one standing.
    if (KOMPlus* kom = KOMPlus::Instance(); kom && kom->GetDeviceSetting(m_host, setting)) {
        if (!setting.getManageIpAddr().isNull())
            m_address = setting.getManageIpAddr().textForm();
        // The access method of the device's jump box: SSH or Telnet.
        KOMP_TelnetProxy proxy;
        // The order matters: the proxy's mode is read after GetTelnetProxyById has filled it. An
        // id of 0, an unknown proxy or a clear 0x200 bit all leave port 23.
        const bool ssh = setting.telnetProxyId != 0 &&
                         kom->GetTelnetProxyById(setting.telnetProxyId, proxy) && (proxy.mode & 0x200);
        m_port = ssh ? "22" : "23";
    }
    const std::string& title = m_titles[id - kFirstCommand];
    // Looked up again by title, so changes made since the menu was prepared take effect; a tool
    // removed or renamed meanwhile is not found and nothing runs.
    const auto tool = devicedata::ExternalToolsFile().Find(title);
    if (!tool)
        return;
    // A line the editor would refuse is not cut to what fits.
    if (devicedata::ExternalToolsFile::LineLength(*tool) >
        static_cast<std::size_t>(devicedata::tools::kMaxLine)) {
        char head[600];
        // The title is cut to 200 bytes to leave room for the message's own words, and snprintf
        // bounds the whole to the buffer.
        std::snprintf(head, sizeof head, kTooLong, title.substr(0, 200).c_str());
        AfxMessageBox((head + std::string(devicedata::tools::kLineTooLong)).c_str(),
                      MB_OK | MB_ICONINFORMATION);
        return;
    }
    const CommandLine line =
        Expand(devicedata::ExternalToolsFile::StoredValue(*tool), m_host, m_address, m_port);
    if (line.program.empty())
        return;
    // An address opens in the desktop's browser; a program, found as a path
    // or on the search path, starts with its arguments, its output going to
    // the tools' log.
    if (IsWebAddress(line.program) && line.args.empty()) {
        win32::ShellExecuteArgs("open", line.program, {});
        return;
    }
    const QString program = QString::fromStdString(line.program);
    // Directories usually carry the execute permission too, hence the second test. What is not an
    // executable file by itself is looked up on the search path.
    const QString exe = QFileInfo(program).isExecutable() && !QFileInfo(program).isDir()
                            ? program
                            : QStandardPaths::findExecutable(program);
    if (exe.isEmpty()) {
        // Text holding "http" ends here without the message; an address that came with arguments
        // takes this way.
        if (line.program.find("http") == std::string::npos)
            AfxMessageBox(kMissingProgram, MB_OK | MB_ICONINFORMATION);
        return;
    }
    QStringList args;
    for (const std::string& a : line.args)
        args << QString::fromStdString(a);
    // Written before the start, and its stream is closed on return, so the line stands ahead of
    // what the tool writes to the same file.
    NoteRun(title, m_host, line);
    QProcess process;
    process.setProgram(exe);
    process.setArguments(args);
    const QString output = QString::fromStdString(OutputPath().string());
    // Both streams append to one file; truncating it would drop the line just noted and the output
    // of earlier runs.
    process.setStandardOutputFile(output, QIODevice::Append);
    process.setStandardErrorFile(output, QIODevice::Append);
    // Detached, so the tool outlives this local object. The result tells whether it started, not
    // how it ended.
    if (!process.startDetached()) {
        AfxMessageBox(kMissingProgram, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // A console tool shows nothing of its own: the engineer is told where
    // its output is.
    char started[1200];
    // The three cuts add up to 1100 bytes, which leaves about 100 of the buffer for the wording.
    std::snprintf(started, sizeof started, kStarted, title.substr(0, 200).c_str(),
                  m_host.substr(0, 200).c_str(), output.toStdString().substr(0, 700).c_str());
    mapcommands::ShowStatusText(started);
}
