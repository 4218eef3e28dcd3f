// The start page view: it loads the page template, writes the workspace into
// it through the content rules, shows it in the page browser and posts the
// command or message of a clicked task to the main window.
#include "shell/StartupView.h"

#include "shell/StartPageContent.h"

#include "benchbase/Baseline.h"
#include "corelib/QVEnvironment.h"
#include "corelib/QVFileSystem.h"
#include "devstock/GlobalDevstock.h"
#include "outside/NotAvailable.h"
#include "outside/modhub/GuiCenter.h"
#include "outside/slapanel/SlapanelCenter.h"
#include "topostore/Topostore.h"

#include "mfc/CWinApp.h"

#include <QFile>
#include <QSaveFile>

#include <filesystem>

IMPLEMENT_DYNCREATE(CStartPageDoc, CDocument)
IMPLEMENT_DYNCREATE(CStartupView, CView)

BEGIN_MESSAGE_MAP(CStartupView, CView)
ON_MESSAGE(CStartupView::kMsgLoadPage, &CStartupView::OnLoadPage)
ON_MESSAGE(CStartupView::kMsgRefresh, &CStartupView::OnRefreshPage)
ON_MESSAGE(CStartupView::kMsgDocComplete, &CStartupView::OnRefreshPage)
ON_WM_SIZE()
END_MESSAGE_MAP()

namespace fs = std::filesystem;

CStartupView::~CStartupView() {
    if (m_ownerSlot)
        *m_ownerSlot = nullptr;
}

void CStartupView::OnInitialUpdate() {
    CView::OnInitialUpdate();
    m_browser = std::make_unique<CHtmlElementView>();
    CRect client;
    GetClientRect(&client);
    m_browser->Create(client, this, 0xE900);
    m_browser->SetClickHandler([this](const std::string&, const std::string& id) { OnElementClick(id); });
    PostMessage(kMsgLoadPage, 0, 0);
}

void CStartupView::OnSize(UINT, int cx, int cy) {
    if (m_browser && m_browser->GetSafeHwnd())
        m_browser->MoveWindow(0, 0, cx, cy);
}

LRESULT CStartupView::OnLoadPage(WPARAM, LPARAM) {
    // A template beyond the size limit, or none, leaves the page as it was.
    const fs::path file = fs::path(QVFileSystem::GetSystemResourceFolder()) / kTemplate;
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    QFile in(QString::fromStdString(file.string()));
    if (!ec && size <= kMaxTemplateBytes && in.open(QIODevice::ReadOnly))
        m_page.SetTemplate(in.readAll().toStdString());
    RefreshContent();
    return 1;
}

LRESULT CStartupView::OnRefreshPage(WPARAM, LPARAM) {
    RefreshContent();
    return 1;
}

void CStartupView::RefreshContent() {
    shell::StartPageState state;
    if (CBaseline* workspace = CBaseline::Instance()) {
        state.workspaceOpen = true;
        state.sharedWorkspace = QVEnvironment::Instance()->IsShareWorkspace();
        state.name = workspace->GetName();
        state.description = workspace->GetDescription();
        if (const GlobalDevstock* topo = ::GetCurrentGlobalDevstock()) {
            state.haveTopology = true;
            for (const auto& [element, type] : shell::StartPageContent::CountElements())
                state.deviceCounts[type] = static_cast<int>(topo->GetDevicesOfType(type).size());
        }
    }
    if (GuiCenter* gui = GuiCenter::Instance())
        state.level2Allowed = gui->IsLevelAllowed(2);
    shell::StartPageContent::Fill(m_page, state);
    if (!m_browser)
        return;
    // The page the browser shows is written to the user folder: the system
    // folder is read-only.
    const fs::path page = fs::path(QVFileSystem::GetCurrentUserFolder()) / kPage;
    std::error_code ec;
    fs::create_directories(page.parent_path(), ec);
    QSaveFile out(QString::fromStdString(page.string()));
    const std::string html = m_page.Render();
    if (out.open(QIODevice::WriteOnly) && out.write(html.data(), static_cast<qint64>(html.size())) >= 0 &&
        out.commit())
        m_browser->Navigate(page.string());
}

void CStartupView::OnElementClick(const std::string& id) {
    const std::optional<shell::StartPageClick> click = shell::StartPageContent::ClickOf(id);
    CWnd* main = AfxGetMainWnd();
    if (!click || !main)
        return;
    // A task of the workspace asks for one first (the centre shows its tip).
    if (click->guarded) {
        GuiCenter* gui = GuiCenter::Instance();
        if ((gui && gui->CheckWorkspaceOpen()) || CBaseline::Instance() == nullptr)
            return;
    }
    if (click->liveFeature && !CModhubBase::HasFactory(SlapanelCenter::kModhubKey)) {
        outside::TellNotAvailable(click->liveFeature);
        return;
    }
    if (click->command != 0)
        main->PostMessage(WM_COMMAND, click->command, 0);
    else
        main->PostMessage(click->message, click->wParam, click->lParam);
}
