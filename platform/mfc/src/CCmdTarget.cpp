// Message-map lookup and command dispatch for one target; CCmdUI's state.
#include "mfc/CCmdTarget.h"
#include "mfc/CWinApp.h"

#include <QApplication>
#include <QCursor>

// Finds the handler for a command, an update request or a notification in a chain of message maps
// and calls it with its arguments packed in an AfxCallArgs. The search starts at the map
// GetMessageMap returns and climbs through pfnGetBaseMap, so a derived class's entry is met before
// its base's. CCmdUI::DoUpdate goes through the same OnCmdMsg with itself as pExtra, and the
// setters of CCmdUI record the state asked for.
IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

namespace {
const AFX_MSGMAP_ENTRY rootEntries[] = {{0, 0, 0, 0, AfxSig_end, nullptr}};
// The null base-map function ends the climb up the chain; the AfxSig_end entry ends the walk along
// one map.
const AFX_MSGMAP rootMap = {nullptr, &rootEntries[0]};

bool IsCommandSig(UINT_PTR sig) {
    return sig == AfxSig_cmd || sig == AfxSig_cmdEx || sig == AfxSig_cmdRange;
}
bool IsUpdateSig(UINT_PTR sig) {
    return sig == AfxSig_cmdUI || sig == AfxSig_cmdUIRange;
}
} // namespace

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    return &rootMap;
}
const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
    return &rootMap;
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(const AFX_MSGMAP* map, UINT nMessage, UINT nCode,
                                                     UINT nID) {
    for (; map != nullptr; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != AfxSig_end; ++e) {
            if (e->nMessage == nMessage && e->nCode == nCode && nID >= e->nID && nID <= e->nLastID)
                return e;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    UINT nMsg = WM_COMMAND;
    UINT code = static_cast<UINT>(nCode);
    if (nCode != static_cast<int>(CN_UPDATE_COMMAND_UI) && HIWORD(static_cast<DWORD>(code)) != 0) {
        // Notifications arrive as MAKELONG(code, WM_NOTIFY).
        nMsg = HIWORD(static_cast<DWORD>(code));
        // MAKELONG(5, WM_NOTIFY) is 0x004E0005, so nMsg becomes 0x004E and code 5. A negative
        // notification code is cut to its low sixteen bits, and a map entry must hold that form to
        // match.
        code = LOWORD(static_cast<DWORD>(code));
    }
    for (const AFX_MSGMAP* map = GetMessageMap(); map != nullptr;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != AfxSig_end; ++e) {
            if (e->nMessage != nMsg || e->nCode != code || nID < e->nID || nID > e->nLastID)
                continue;
            // The signature must suit the request, or pfn would get arguments meant for another
            // kind of handler. Notifications skip this check.
            if (nMsg == WM_COMMAND && code == CN_UPDATE_COMMAND_UI
                    ? !IsUpdateSig(e->nSig)
                    : (nMsg == WM_COMMAND && !IsCommandSig(e->nSig)))
                continue;
            // With pHandlerInfo the call is a query: it names the target and runs no handler.
            if (pHandlerInfo != nullptr) {
                pHandlerInfo->pTarget = this;
                return TRUE;
            }
            AfxCallArgs args;
            args.nID = nID;
            args.pExtra = pExtra;
            if (code == CN_UPDATE_COMMAND_UI && pExtra != nullptr) {
                auto* ui = static_cast<CCmdUI*>(pExtra);
                // Cleared first, so a handler must set it to send the search on to later entries
                // and base maps.
                ui->m_bContinueRouting = FALSE;
                e->pfn(this, args);
                if (ui->m_bContinueRouting)
                    continue;
                return TRUE;
            }
            e->pfn(this, args);
            if (e->nSig == AfxSig_cmdEx || e->nSig == AfxSig_notifyEx) {
                if (!args.result)
                    continue; // the handler passed it on
            }
            return TRUE;
        }
    }
    return FALSE;
}

CWaitCursor::CWaitCursor() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

CWaitCursor::~CWaitCursor() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::restoreOverrideCursor();
}

// Qt stacks override cursors, so two calls need two EndWaitCursor calls.
void CCmdTarget::BeginWaitCursor() {
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}
void CCmdTarget::EndWaitCursor() {
    QApplication::restoreOverrideCursor();
}

void CCmdUI::Enable(BOOL bOn) {
    m_bEnabled = bOn;
    m_bEnableChanged = TRUE;
}
void CCmdUI::SetCheck(int nCheck) {
    m_nCheck = nCheck;
}
void CCmdUI::SetRadio(BOOL bOn) {
    m_nCheck = bOn ? 1 : 0;
}
void CCmdUI::SetText(LPCTSTR lpszText) {
    m_strText = lpszText;
    m_bTextSet = TRUE;
}

// The result tells whether an update handler took the request, so it is FALSE even when the
// fallback leaves the item enabled.
BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
    if (pTarget == nullptr || m_nID == 0)
        return FALSE;
    m_bEnableChanged = FALSE;
    BOOL handled = pTarget->OnCmdMsg(m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), this, nullptr);
    if (!handled && bDisableIfNoHndler && !m_bEnableChanged) {
        // Passing info turns this into a query, so the command itself is not carried out.
        AFX_CMDHANDLERINFO info;
        // A command with a handler but no update handler stays enabled.
        Enable(pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return handled;
}
