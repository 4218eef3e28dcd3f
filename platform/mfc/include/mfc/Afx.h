// The whole framework layer in one include, for code written against it.
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/AfxTypes.h"
#include "mfc/CCmdTarget.h"
#include "mfc/CDC.h"
#include "mfc/CDialog.h"
#include "mfc/CDocTemplate.h"
#include "mfc/CDocument.h"
#include "mfc/CFrameWnd.h"
#include "mfc/CMenu.h"
#include "mfc/CObject.h"
#include "mfc/CString.h"
#include "mfc/CView.h"
#include "mfc/CWinApp.h"
#include "mfc/CWnd.h"
#include "mfc/Collections.h"
#include "win32/Win32.h"
