// Starting other programs and opening documents. Arguments travel as a list,
// never through a shell, so a file name can not turn into a command.
#pragma once

#include "win32/Win32Types.h"

#include <string>
#include <vector>

namespace win32 {

// verb "open" with no arguments opens a document or address with the desktop's
// handler; otherwise file is the program to start with args. True on success.
bool ShellExecuteArgs(const std::string& verb, const std::string& file, const std::vector<std::string>& args,
                      const std::string& directory = {});

} // namespace win32

constexpr int SE_ERR_FNF = 2;
constexpr int SE_ERR_NOASSOC = 31;

// Parameters are split into arguments with the usual quoting rules, not given
// to a shell. Returns a value above 32 on success, as callers test.
HINSTANCE ShellExecute(HWND hWnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters, LPCSTR lpDirectory,
                       int nShowCmd);

// Files dropped onto a window (WM_DROPFILES carries the handle as WPARAM).
// The window layer makes the handle for a drop and frees it once the
// message has been handled; DragFinish is accepted and does nothing.
struct DropFiles {
    std::vector<std::string> paths;
};
using HDROP = DropFiles*;
// With iFile 0xFFFFFFFF the number of files; otherwise copies the path (up to
// cch - 1 bytes, terminated) and returns its length, 0 for a bad index. A
// null buffer asks for the length alone.
UINT DragQueryFile(HDROP hDrop, UINT iFile, LPSTR lpszFile, UINT cch);
void DragFinish(HDROP hDrop);
