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
