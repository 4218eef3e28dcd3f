// Message boxes with the standard MB_ button and icon flags and ID results,
// shown as Qt message boxes and offered to the modal hook first.
#pragma once

#include "win32/Win32Types.h"

int MessageBox(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);
