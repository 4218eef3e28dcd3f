// Shell execution with argument lists: QProcess::startDetached never passes
// through a shell, so no part of a file name or parameter is interpreted.
#include "win32/Shell.h"

#include "win32/Kernel.h"

#include <algorithm>
#include <cstring>

#include <QFileInfo>
#include <QProcess>
#include <QStringList>

namespace win32 {

// Starts programs detached from an argument list, passes documents to the desktop's handler, and
// reads the paths of a file drop. ShellExecute splits its parameter string into such a list,
// delegates to ShellExecuteArgs and turns the bool into the Win32 convention, where a value above
// 32 means success. DragQueryFile works apart from these, on the paths held by the drop handle.
bool ShellExecuteArgs(const std::string& verb, const std::string& file, const std::vector<std::string>& args,
                      const std::string& directory) {
    if (file.empty())
        return false;
    QString program = QString::fromStdString(file);
    QStringList list;
    for (const auto& a : args)
        list << QString::fromStdString(a);
    if ((verb.empty() || verb == "open") && args.empty()) {
        // A document or an address: the desktop's handler opens it.
        bool isProgram = QFileInfo(program).isExecutable() && !QFileInfo(program).isDir();
        // Directories usually carry the execute permission too, so the isDir test is what sends a
        // folder to xdg-open instead of trying to run it.
        if (!isProgram) {
            list << program;
            program = "xdg-open";
        }
    }
    return QProcess::startDetached(program, list, QString::fromStdString(directory));
}

} // namespace win32

HINSTANCE ShellExecute(HWND, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters, LPCSTR lpDirectory,
                       int) {
    std::vector<std::string> args;
    if (lpParameters != nullptr) {
        // Double quotes group words and are then dropped: "two words" in quotes arrives as one
        // argument, without them as two.
        for (const QString& a : QProcess::splitCommand(QString::fromUtf8(lpParameters)))
            args.push_back(a.toStdString());
    }
    bool ok = win32::ShellExecuteArgs(lpOperation ? lpOperation : "open", lpFile ? lpFile : "", args,
                                      lpDirectory ? lpDirectory : "");
    if (!ok) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(SE_ERR_FNF));
    }
    return reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(42));
}

UINT DragQueryFile(HDROP hDrop, UINT iFile, LPSTR lpszFile, UINT cch) {
    if (hDrop == nullptr)
        return 0;
    // This must come before the range check, which would answer 0 for this index instead of the
    // number of paths.
    if (iFile == 0xFFFFFFFFu)
        return static_cast<UINT>(hDrop->paths.size());
    if (iFile >= hDrop->paths.size())
        return 0;
    const std::string& path = hDrop->paths[iFile];
    // The length returned excludes the terminator, so a caller needs one byte more. Leaving here
    // on a zero cch also keeps cch - 1 below from wrapping round.
    if (lpszFile == nullptr || cch == 0)
        return static_cast<UINT>(path.size());
    // With cch 5 and a path of 10 bytes, 4 bytes and the terminator are written and 4 is returned.
    const size_t n = std::min<size_t>(path.size(), cch - 1);
    std::memcpy(lpszFile, path.data(), n);
    lpszFile[n] = '\0';
    return static_cast<UINT>(n);
}

void DragFinish(HDROP) {}
