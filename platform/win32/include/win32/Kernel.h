// Kernel objects the program uses: the last-error code of the thread, named
// mutexes (a lock file under the user's runtime folder, so a second process
// sees ERROR_ALREADY_EXISTS) and handle closing.
#pragma once

#include "win32/Win32Types.h"

DWORD GetLastError();
void SetLastError(DWORD code);

struct SECURITY_ATTRIBUTES;
// Always returns a handle when the lock file can be made; GetLastError() is
// ERROR_ALREADY_EXISTS when this or another process holds the name already.
HANDLE CreateMutex(SECURITY_ATTRIBUTES* attrs, BOOL bInitialOwner, LPCSTR lpName);
BOOL ReleaseMutex(HANDLE hMutex);
BOOL CloseHandle(HANDLE h);
