// The hover-tip window of the toolkit: a popup that shows a few lines of text
// beside the mouse and hides again, owned by the window that shows it.
#pragma once

#include "mfc/CString.h"
#include "win32/Win32Types.h"

#include <QPointer>

class CWnd;
class QLabel;

class CXTTipWindowEx {
public:
    CXTTipWindowEx();
    ~CXTTipWindowEx();
    CXTTipWindowEx(const CXTTipWindowEx&) = delete;
    CXTTipWindowEx& operator=(const CXTTipWindowEx&) = delete;

    // Makes the (hidden) popup window; false without a usable owner.
    BOOL Create(CWnd* owner);
    bool HasWindow() const { return !m_label.isNull(); }
    void DestroyWindow();
    // Shows the text at a point in screen coordinates.
    void ShowTip(const CString& text, POINT screen);
    void HideTip();
    bool IsShown() const;
    CString GetText() const;

private:
    QPointer<QLabel> m_label;
};
