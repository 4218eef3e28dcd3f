// The external tools of the device menus.
#include "centres/ExternalTools.h"

#include "corelib/CConf.h"
#include "dataport/KOMPlus.h"

#include "mfc/CWinApp.h"
#include "win32/Shell.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace {

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

} // namespace

ExternalTools& ExternalTools::Context() {
    static ExternalTools context;
    return context;
}

void ExternalTools::LoadExternalTools(const std::string& device, int type) {
    if (type == -1) {
        m_titles.clear();
        return;
    }
    m_titles = CConf(kFile).GetIniSectionAllKey(kSection);
    if (!m_titles.empty())
        m_host = device;
}

ExternalTools::CommandLine ExternalTools::Expand(const std::string& value, const std::string& host,
                                                 const std::string& address, const std::string& port) {
    std::string text = value.substr(0, 1024);
    ReplaceAll(text, "$(Hostname)", host);
    ReplaceAll(text, "$(ManagementIP)", address);
    ReplaceAll(text, "$(TelnetPort)", port);
    const auto quote = text.find('"');
    std::string program = quote == std::string::npos ? text : text.substr(0, quote);
    std::string params = quote == std::string::npos ? std::string() : text.substr(quote + 1);
    if (Trim(program) == "NULL") {
        program = params;
        params.clear();
    }
    CommandLine line;
    line.program = Trim(program);
    for (const QString& arg : QProcess::splitCommand(QString::fromStdString(params)))
        line.args.push_back(arg.toStdString());
    return line;
}

void ExternalTools::RunExternalTool(unsigned id) {
    if (id < kFirstCommand || m_titles.size() < id - kFirstCommand + 1)
        return;
    DeviceSetting setting;
    if (KOMPlus* kom = KOMPlus::Instance(); kom && kom->GetDeviceSetting(m_host, setting)) {
        m_address = setting.getManageIpAddr().isNull() ? std::string() : setting.getManageIpAddr().textForm();
        // The access method of the device's jump box: SSH or Telnet.
        KOMP_TelnetProxy proxy;
        const bool ssh = setting.telnetProxyId != 0 &&
                         kom->GetTelnetProxyById(setting.telnetProxyId, proxy) && (proxy.mode & 0x200);
        m_port = ssh ? "22" : "23";
    }
    const std::string value = CConf(kFile).GetStringValue(kSection, m_titles[id - kFirstCommand]);
    const CommandLine line = Expand(value, m_host, m_address, m_port);
    if (line.program.empty())
        return;
    // An address opens in the desktop's browser; a program, found as a path
    // or on the search path, starts with its arguments.
    const bool web = line.program.find("http") != std::string::npos;
    if (web && line.args.empty()) {
        win32::ShellExecuteArgs("open", line.program, {});
        return;
    }
    const QString program = QString::fromStdString(line.program);
    const QString exe = QFileInfo(program).isExecutable() && !QFileInfo(program).isDir()
                            ? program
                            : QStandardPaths::findExecutable(program);
    QStringList args;
    for (const std::string& a : line.args)
        args << QString::fromStdString(a);
    if ((exe.isEmpty() || !QProcess::startDetached(exe, args)) && !web)
        AfxMessageBox(kMissingProgram, MB_OK | MB_ICONINFORMATION);
}
