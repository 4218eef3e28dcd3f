// The frame's docking panes: the pane set with its places and icons, the
// windows they show (attached on first show); the View commands that open
// and close them are the pane command target's.
#include "centres/GuiCenterImpl.h"
#include "outside/modhub/GuiCenter.h"
#include "shell/MainFrm.h"
#include "shell/MapOverviewPane.h"
#include "shell/MapsPane.h"
#include "shell/QVShortcutBar.h"
#include "shell/ShellIds.h"

#include "benchbase/Baseline.h"
#include "corelib/QVEnvironment.h"
#include "devicedata/CPropertyBar.h"
#include "outside/NotAvailable.h"
#include "outside/slapanel/SlapanelCenter.h"
#include "resdeck/Resdeck.h"
#include "scriptbench/ScriptbenchCenter.h"
#include "scriptbench/ScriptbenchIds.h"
#include "shell/CommandRouting.h"
#include "win32/Kernel.h"

#include <QDockWidget>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

using namespace shell;

namespace {

constexpr UINT kValidateMapPaneId = 291;
constexpr UINT kBottomIcon = 170;

// A pane whose module is not part of this program: it says so plainly.
class CPaneWindow : public CWnd {
public:
    explicit CPaneWindow(QString text) : m_text(std::move(text)) {}

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD) override {
        auto* label = new QLabel(m_text, parent);
        label->setObjectName("PaneNotAvailable");
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setMargin(8);
        return label;
    }

private:
    QString m_text;
};

QString PaneTitle(UINT id) {
    const char* s = resdeck::String(id);
    return s ? QString(s).section('\n', 0, 0) : QString("Pane %1").arg(id);
}

// The images of the pane icon strip belong to these ids, in order.
const UINT kPaneIconIds[] = {164, 165, 166, 167, 168, 169, 170,   163,  161,
                             106, 107, 108, 109, 110, 111, 32993, 1523, 33707};

int ScreenHeight() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 768;
}

CRect Size(int width, double heightShare, int screenHeight) {
    return CRect(0, 0, width, static_cast<int>(heightShare * screenHeight));
}

} // namespace

QString CMainFrame::PaneNotAvailableText(UINT paneId) {
    return QString::fromStdString(
        outside::NotAvailableText("The " + PaneTitle(paneId).toStdString() + " pane"));
}

CXTPDockingPane* CMainFrame::CreatePaneAt(UINT id, const CRect& rc, XTPDockingPaneDirection dir, UINT iconId,
                                          UINT tabbedOnto, UINT beside) {
    CXTPDockingPane* pane = paneManager_.CreatePane(id, rc, dir, beside ? FindPane(beside) : nullptr);
    if (pane == nullptr)
        return nullptr;
    pane->SetTitle(PaneTitle(id).toStdString().c_str());
    pane->SetIconId(iconId);
    if (tabbedOnto != 0)
        paneManager_.AttachPane(pane, FindPane(tabbedOnto));
    return pane;
}

BOOL CMainFrame::CreateDockingPanes() {
    const CRect bottom(0, 0, 550, 140);
    CreatePaneAt(163, bottom, xtpPaneDockBottom, kBottomIcon);
    for (UINT id : {3988u, 234u,  292u, 293u, 282u,   290u,   551u,   552u,   553u,   241u, 283u,
                    914u,  915u,  284u, 285u, 289u,   286u,   287u,   289u,   32950u, 232u, 3474u,
                    3480u, 1434u, 233u, 174u, 32850u, 32775u, 32773u, 32774u, 33715u, 402u}) {
        if (FindPane(id) == nullptr)
            CreatePaneAt(id, bottom, xtpPaneDockBottom, kBottomIcon, 163);
    }
    // These show their module's window from the start.
    for (UINT id : {32950u, 232u, 3474u, 3480u})
        AttachPaneWindow(FindPane(id));
    const int h = ScreenHeight();
    if (CXTPDockingPane* pane = CreatePaneAt(226, Size(200, 0.3, h), xtpPaneDockLeft, 0))
        pane->SetOptions(pane->GetOptions() | xtpPaneNoDockable);
    CreatePaneAt(236, bottom, xtpPaneDockBottom, kBottomIcon, 163);
    CreatePaneAt(kValidateMapPaneId, bottom, xtpPaneDockBottom, kBottomIcon, 236);
    if (CXTPDockingPane* pane = CreatePaneAt(228, Size(200, 0.3, h), xtpPaneDockLeft, 0))
        pane->SetOptions(pane->GetOptions() | xtpPaneNoDockable);
    CreatePaneAt(165, Size(200, 0.4, h), xtpPaneDockLeft, 165);
    CreatePaneAt(164, Size(200, 0.4, h), xtpPaneDockLeft, 164, 165);
    CreatePaneAt(167, Size(350, 0.26, h), xtpPaneDockRight, 167);
    AttachPaneWindow(FindPane(167));
    CreatePaneAt(401, Size(350, 0.26, h), xtpPaneDockRight, 401, 167);
    // The properties sit below the overview, the path details with them.
    CreatePaneAt(169, Size(500, 0.74, h), xtpPaneDockBottom, 169, 0, 167);
    if (m_pPropertyBar->GetSafeHwnd() == nullptr && !m_pPropertyBar->Create(this, propertypane::kWindowId))
        return FALSE;
    if (CXTPDockingPane* pane = FindPane(169))
        pane->Attach(m_pPropertyBar.get());
    CreatePaneAt(1523, Size(350, 0.74, h), xtpPaneDockBottom, 1523, 169);
    // Every pane starts closed; the Workspace pane is the active tab of its
    // group when the group next shows.
    for (CXTPDockingPane* pane : paneManager_.GetPaneList()) {
        if (pane->GetID() == 165)
            pane->Select();
        pane->Close();
    }
    paneManager_.SetIcons(resdeck::Bitmap(288), kPaneIconIds, static_cast<int>(std::size(kPaneIconIds)),
                          RGB(0, 255, 0));
    return TRUE;
}

CWnd* CMainFrame::MakePaneWindow(UINT paneId, const QString& text) {
    auto wnd = std::make_unique<CPaneWindow>(text);
    if (!wnd->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), this, paneId))
        return nullptr;
    m_paneWindows.push_back(std::move(wnd));
    return m_paneWindows.back().get();
}

BOOL CMainFrame::AttachPaneWindow(CXTPDockingPane* pane) {
    if (pane == nullptr)
        return FALSE;
    if (pane->IsValid())
        return TRUE;
    const UINT id = pane->GetID();
    switch (id) {
    case kOutputPaneId:
#ifdef MAPDESK_SHELL_HAS_STUDIO
        // The procedure output pane belongs to the studio, which keeps it.
        if (CWnd* output = ScriptbenchCenter::Instance()->GetOutputPane(this))
            pane->Attach(output);
#endif
        return TRUE;
    case kValidateMapPaneId: {
        // The GUI centre's pane dialog, made on first show.
        auto* centre = dynamic_cast<GuiCenterImpl*>(GuiCenter::Instance());
        centres::IValidateMapPane* dialog = centre ? centre->GetValidateMapPane() : nullptr;
        if (CWnd* wnd = dialog ? dialog->GetPaneWindow(this) : nullptr) {
            pane->Attach(wnd);
            wnd->ShowWindow(SW_SHOW);
        }
        return TRUE;
    }
    case propertypane::kDockingPaneId:
        // The property pane belongs to the frame and is made once.
        if (m_pPropertyBar->GetSafeHwnd() == nullptr &&
            !m_pPropertyBar->Create(this, propertypane::kWindowId))
            return FALSE;
        pane->Attach(m_pPropertyBar.get());
        return TRUE;
    case 165:
        if (m_pShortcutBar->GetSafeHwnd() == nullptr && !CreateShortcutBar())
            return TRUE;
        pane->Attach(m_pShortcutBar.get());
        return TRUE;
    case 167: {
        // The overview of the active map window.
        auto overview = std::make_unique<CMapOverviewPane>();
        if (!overview->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 350, 200), this, id))
            return TRUE;
        pane->Attach(overview.get());
        m_paneWindows.push_back(std::move(overview));
        return TRUE;
    }
    case 164: {
        // The map centre's open maps.
        auto maps = std::make_unique<CMapsPane>();
        if (!maps->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 300), this, id))
            return FALSE;
        maps->Refresh();
        pane->Attach(maps.get());
        m_paneWindows.push_back(std::move(maps));
        return TRUE;
    }
    case 288:
        return TRUE;
    default:
        break;
    }
    // The other modules' windows do not exist on this platform: the pane says so.
    if (CWnd* wnd = MakePaneWindow(id, PaneNotAvailableText(id)))
        pane->Attach(wnd);
    if (id == 226) {
        paneManager_.FloatPane(pane, CRect(200, 100, 500, 580));
    } else if (id == 228) {
        // The window's own size, fixed.
        const QSize size = pane->GetChild() && pane->GetChild()->GetWidget()
                               ? pane->GetChild()->GetWidget()->sizeHint().expandedTo(QSize(200, 100))
                               : QSize(200, 100);
        paneManager_.FloatPane(pane, CRect(150, 100, 150 + size.width(), 100 + size.height()));
        pane->SetMinTrackSize(QSize(size.width() - 6, size.height()));
        pane->SetMaxTrackSize(QSize(size.width() - 6, size.height()));
    } else if (id == 290) {
        pane->SetTitle("Path Log");
    } else if (id == 402) {
        pane->SetTitle("IP Accounting");
    }
    return TRUE;
}

LRESULT CMainFrame::OnDockingPaneNotify(WPARAM wParam, LPARAM lParam) {
    if (wParam != CXTPDockingPaneManager::kNotifyShowWindow)
        return 0;
    return AttachPaneWindow(reinterpret_cast<CXTPDockingPane*>(lParam));
}

void CMainFrame::ShowDockingPane(UINT nID, bool show) {
    CXTPDockingPane* pane = paneManager_.FindPane(nID);
    if (!pane)
        return;
    // Pane 226 needs the session's access token.
    if (nID == kPaneNeedsAccessToken && !GuiCenter::Instance()->HasAccessToken())
        return;
    if (show)
        paneManager_.ShowPane(nID);
    else
        paneManager_.ClosePane(nID);
    // The maps pane lists the maps open now each time it shows.
    if (show && nID == 164)
        if (auto* maps = pane->GetChild() ? dynamic_cast<CMapsPane*>(pane->GetChild()) : nullptr)
            maps->Refresh();
}

bool CMainFrame::IsPaneOpen(UINT nID) const {
    CXTPDockingPane* pane = paneManager_.FindPane(nID);
    return pane && !pane->IsClosed();
}

void CMainFrame::SelectPane(UINT nID) {
    if (CXTPDockingPane* pane = paneManager_.FindPane(nID))
        pane->Select();
}

void CMainFrame::SetPaneTitle(UINT nID, const char* text) {
    if (CXTPDockingPane* pane = paneManager_.FindPane(nID))
        pane->SetTitle(text);
}

void CMainFrame::SaveDockingLayout() {
    paneManager_.SaveState("Layout");
}
