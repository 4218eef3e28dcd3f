// What the main frame's source files share among themselves.
#pragma once

#include "shell/GuiApp.h"

#include "benchbase/Baseline.h"
#include "corelib/FrameMessages.h"

#include "mfc/CDocTemplate.h"

#include <log4cpp/Category.hh>

#include <vector>

class CDocument;

namespace mainframe {

// The map documents open in the program.
inline std::vector<CDocument*> OpenMapDocuments() {
    auto* app = dynamic_cast<CGuiApp*>(AfxGetApp());
    if (!app || !app->GetMapTemplate())
        return {};
    return app->GetMapTemplate()->Documents();
}

// The workspace root's admission of an operation on the whole workspace.
inline bool AdmitsWholeWorkspace() {
    return QVRoot::Instance()->CanModifyWorkspace(QVGuid2(static_cast<std::int64_t>(-1)), 1);
}

// A message value that may be 0 or must name a live record of kind P, lent
// by the sender: false for anything else (a plain number, a record gone or
// of another kind), which the registry logs and the handler then drops
// whole. record is the sender's record, or null for 0.
template <class P> bool LentOrNone(uintptr_t value, UINT message, P*& record) {
    record = value != 0 ? PeekFramePayload<P>(value, message) : nullptr;
    return value == 0 || record != nullptr;
}

// The docking pane that holds the shortcut bar, and the bar's Workspace item.
inline constexpr UINT kShortcutPane = 165;
inline constexpr UINT kWorkspaceItem = 5556;

// The shell's log category.
inline log4cpp::Category& GuiLog() {
    return log4cpp::Category::getInstance("gui");
}

} // namespace mainframe
