// The frame's docking panes: the pane set, the windows they show, and the
// View commands that open and close them.
#include "centres/GuiCenterImpl.h"
#include "outside/modhub/GuiCenter.h"
#include "shell/MainFrm.h"
#include "shell/ShellIds.h"
#include "shell/WorkspacePane.h"

#include "devicedata/CPropertyBar.h"
#include "outside/slapanel/SlapanelCenter.h"
#include "resdeck/Resdeck.h"
#include "scriptbench/ScriptbenchCenter.h"
#include "scriptbench/ScriptbenchIds.h"
#include "shell/CommandRouting.h"
#include "shell/ShellIds.h"
#include "win32/Kernel.h"
#include <QLabel>

using namespace shell;

namespace {

// Creates the frame's docking panes closed and empty, then fills each one when it is first shown.
// PaneSet fixes ids, sides and creation order, and CreateDockingPanes must run first, because the
// later methods find a pane by its id and do nothing if it is missing. A View command is mapped to
// a pane id and toggles that pane through ShowDockingPane, which calls AttachPaneWindow before
// showing it. Windows made here for the panes are owned by m_paneWindows, while the property bar,
// the studio output and the validate-map dialog have other owners.
constexpr UINT kValidateMapPaneId = 291;

// A pane whose module is not part of this program: it says so plainly.
class CPaneWindow : public CWnd {
public:
    explicit CPaneWindow(QString text) : m_text(std::move(text)) {}

protected:
    // The label is created with parent as its Qt parent, so Qt deletes it together with that
    // widget.
    QWidget* CreateWidget(QWidget* parent, DWORD) override {
        auto* label = new QLabel(m_text, parent);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setMargin(8);
        return label;
    }

private:
    QString m_text;
};

// Only the text before the first line break serves as the title. An id without resource text still
// gets a readable one: 3988 would become "Pane 3988".
QString PaneTitle(UINT id) {
    const char* s = resdeck::String(id);
    return s ? QString(s).section('\n', 0, 0) : QString("Pane %1").arg(id);
}

// A neighbour must stand earlier in the set than the panes that name it, because it is looked up
// by id while the panes are being created. That is why 163 comes first and 165 stands before 164.
struct PanePlace {
    UINT id;
    XTPDockingPaneDirection dir;
    UINT neighbour; // 0: a new group
};

// The pane set of the frame, in creation order.
const std::vector<PanePlace>& PaneSet() {
    static const std::vector<PanePlace> set = [] {
        std::vector<PanePlace> s;
        s.push_back({163, xtpPaneDockBottom, 0});
        for (UINT id : {3988u, 234u, 292u, 293u,   282u,   290u,   551u,   552u,   553u, 241u,  283u,
                        914u,  915u, 284u, 285u,   289u,   286u,   287u,   32950u, 232u, 3474u, 3480u,
                        1434u, 233u, 174u, 32850u, 32775u, 32773u, 32774u, 33715u, 402u, 236u,  291u})
            s.push_back({id, xtpPaneDockBottom, 163});
        s.push_back({226, xtpPaneDockLeft, 0});
        s.push_back({228, xtpPaneDockLeft, 0});
        s.push_back({165, xtpPaneDockLeft, 0});
        s.push_back({164, xtpPaneDockLeft, 165});
        s.push_back({167, xtpPaneDockRight, 0});
        s.push_back({401, xtpPaneDockRight, 167});
        s.push_back({169, xtpPaneDockRight, 0});
        s.push_back({1523, xtpPaneDockRight, 169});
        return s;
    }();
    return set;
}
} // namespace

BOOL CMainFrame::CreateDockingPanes() {
    const CRect bottom(0, 0, 550, 140), left(0, 0, 200, 300), right(0, 0, 350, 260);
    for (const PanePlace& p : PaneSet()) {
        // An existing pane is left as it is, so a repeated call makes no duplicates.
        if (paneManager_.FindPane(p.id))
            continue;
        const CRect& rc = p.dir == xtpPaneDockBottom ? bottom : p.dir == xtpPaneDockLeft ? left : right;
        CXTPDockingPane* pane = paneManager_.CreatePane(
            p.id, rc, p.dir, p.neighbour ? paneManager_.FindPane(p.neighbour) : nullptr);
        if (pane)
            pane->SetTitle(PaneTitle(p.id).toStdString().c_str());
    }
    // Closing waits until the whole set exists, so neighbours are still open while others are
    // placed beside them.
    for (const PanePlace& p : PaneSet())
        paneManager_.ClosePane(p.id);
    return TRUE;
}

void CMainFrame::AttachPaneWindow(CXTPDockingPane* pane) {
    // A pane that has a child keeps it, so its window is made once, and closing and reopening the
    // pane does not replace it.
    if (pane == nullptr || pane->GetChild() != nullptr)
        return;
#ifdef MAPDESK_SHELL_HAS_STUDIO
    // The procedure output pane belongs to the studio, which keeps it.
    if (pane->GetID() == kOutputPaneId) {
        if (CWnd* output = ScriptbenchCenter::Instance()->GetOutputPane(this))
            pane->Attach(output);
        return;
    }
#endif
    // The validate-map pane shows the GUI centre's pane dialog, made on first show.
    if (pane->GetID() == kValidateMapPaneId) {
        // Each step can yield null: another kind of centre, no dialog, or no window. The pane then
        // stays empty, and the next show tries again because it still has no child.
        auto* centre = dynamic_cast<GuiCenterImpl*>(GuiCenter::Instance());
        centres::IValidateMapPane* dialog = centre ? centre->GetValidateMapPane() : nullptr;
        if (CWnd* wnd = dialog ? dialog->GetPaneWindow(this) : nullptr) {
            pane->Attach(wnd);
            wnd->ShowWindow(SW_SHOW);
        }
        return;
    }
    std::unique_ptr<CWnd> wnd;
    if (pane->GetID() == propertypane::kDockingPaneId) {
        // The property pane belongs to the frame and is made once.
        if (m_pPropertyBar->GetSafeHwnd() == nullptr &&
            !m_pPropertyBar->Create(this, propertypane::kWindowId))
            return;
        pane->Attach(m_pPropertyBar.get());
        return;
    }
    if (pane->GetID() == 165)
        wnd = std::make_unique<CWorkspacePane>();
    else
        wnd = std::make_unique<CPaneWindow>(PaneTitle(pane->GetID()) +
                                            "\n\nThis pane's module is not available on this platform.");
    if (!wnd->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), this, pane->GetID()))
        return;
    pane->Attach(wnd.get());
    if (pane->GetID() == 290)
        pane->SetTitle("Path Log");
    if (pane->GetID() == 402)
        pane->SetTitle("IP Accounting");
    // The pane was given only a raw pointer. Moving the window into m_paneWindows keeps it alive;
    // otherwise the unique_ptr would delete it on return while the pane still refers to it.
    m_paneWindows.push_back(std::move(wnd));
}

// An unknown id is ignored. The token test applies only to showing, so pane 226 can still be
// closed after the token is gone.
void CMainFrame::ShowDockingPane(UINT nID, bool show) {
    CXTPDockingPane* pane = paneManager_.FindPane(nID);
    if (!pane)
        return;
    // Pane 226 needs the session's access token.
    if (show && nID == kPaneNeedsAccessToken && !GuiCenter::Instance()->HasAccessToken())
        return;
    if (show) {
        // The window is attached first, so the pane already has its content when it appears.
        AttachPaneWindow(pane);
        paneManager_.ShowPane(nID);
    } else {
        paneManager_.ClosePane(nID);
    }
}

bool CMainFrame::IsPaneOpen(UINT nID) const {
    CXTPDockingPane* pane = paneManager_.FindPane(nID);
    return pane && !pane->IsClosed();
}

void CMainFrame::SelectPane(UINT nID) {
    if (CXTPDockingPane* pane = paneManager_.FindPane(nID))
        pane->Select();
}

void CMainFrame::OnViewPane(UINT nID) {
    // PaneIdOfViewCommand gives 0 for a command that belongs to no pane, and such a command is
    // ignored.
    const UINT pane = PaneIdOfViewCommand(nID);
    if (pane == 0)
        return;
    // The module's current title is fetched on each toggle, before the pane opens or closes.
    if (pane == 402)
        if (CXTPDockingPane* p = FindPane(402))
            p->SetTitle(SlapanelCenter::Instance()->GetPaneTitle(402).c_str());
    // Toggles: an open pane gets show = false and closes, and a closed one gets true.
    ShowDockingPane(pane, !IsPaneOpen(pane));
}

void CMainFrame::OnUpdateViewPane(CCmdUI* pCmdUI) {
    const UINT pane = PaneIdOfViewCommand(pCmdUI->m_nID);
    if (pane == 0)
        return;
    pCmdUI->Enable(TRUE);
    // The check mark is read from the pane itself, so it stays right when the pane was closed by
    // other means than the menu.
    pCmdUI->SetCheck(IsPaneOpen(pane) ? 1 : 0);
}

void CMainFrame::SaveDockingLayout() {
    paneManager_.SaveState("Layout");
}

// ---- workspace -------------------------------------------------------------
