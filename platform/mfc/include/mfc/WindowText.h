// A control's text as a string, for dialogs that read their fields.
#pragma once

#include "mfc/CWnd.h"

#include <string>

// Empty while the window has not been created.
inline std::string WindowText(const CWnd& w) {
    return w.GetSafeHwnd() ? w.GetWindowText().str() : std::string();
}
