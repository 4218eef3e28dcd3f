// Everything of the Win32 stand-in in one include.
#pragma once

#include "win32/Folders.h"
#include "win32/Kernel.h"
#include "win32/MessageBox.h"
#include "win32/Messages.h"
#include "win32/ModalHook.h"
#include "win32/Registry.h"
#include "win32/Shell.h"
#include "win32/Win32Types.h"
#include "win32/WindowRegistry.h"
#include "win32/WindowStyles.h"
