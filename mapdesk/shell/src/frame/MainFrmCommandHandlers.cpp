// Whether something on the frame's routing runs a command.
#include "shell/MainFrm.h"

bool CMainFrame::HasCommandHandler(UINT nID) {
    AFX_CMDHANDLERINFO info{};
    if (OnCmdMsg(nID, CN_COMMAND, nullptr, &info) && info.pTarget != nullptr)
        return true;
    // A control whose execute notification is taken runs through that.
    AFX_CMDHANDLERINFO notify{};
    return OnCmdMsg(nID, static_cast<int>(MAKELONG(kControlExecuted, WM_NOTIFY)), nullptr, &notify) &&
           notify.pTarget != nullptr;
}
