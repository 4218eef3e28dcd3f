// The main frame's help, link, table and tool commands: help resources and
// web links from the settings (handed to the desktop only when they are web
// or mail addresses or files of the installation), the program's table
// windows through the GUI centre, the tool dialogs, and the commands that
// one outside centre carries out.
#include "shell/FrameCommandIds.h"
#include "shell/GuiApp.h"
#include "shell/HelpLinks.h"
#include "shell/MainFrm.h"
#include "shell/ShellIds.h"
#include "shell/StartupRules.h"

#include "benchbase/Baseline.h"
#include "corelib/CGlobalSet.h"
#include "corelib/MessageDispatcher.h"
#include "corelib/QVEnvironment.h"
#include "corelib/QVFileSystem.h"
#include "corelib/QVLastError.h"
#include "discovery/CLiveSettingDlg.h"
#include "outside/NotAvailable.h"
#include "outside/benchpanel/BenchpanelCenter.h"
#include "outside/chatpanel/ChatpanelCenter.h"
#include "outside/devicepanel/DevicepanelCenter.h"
#include "outside/modhub/GuiCenter.h"
#include "outside/notepanel/NotepanelCenter.h"
#include "outside/opsware/GuiOpswareCenter.h"
#include "outside/routepanel/RoutepanelCenter.h"
#include "outside/showcmdpanel/ShowcmdpanelCenter.h"
#include "outside/slapanel/SlapanelCenter.h"
#include "outside/sourcepicker/SourcepickerCenter.h"
#include "outside/termclient/GuiTermclientCenter.h"
#include "session/ServerUrls.h"
#include "win32/MessageBox.h"

#include <cstdio>

#include "centres/ExternalTools.h"
#include "mfc/CDocTemplate.h"
#include "mfc/CWinApp.h"

using namespace shell;

namespace {

// The feedback link and the support mail both take the product id from here, so the two name the
// same build. It is made from GetCurrentVersion, whereas the version number in the feedback link
// comes from GetCurrentVersionShow.
std::string ProductId() {
    return ProductIdText(QVEnvironment::Instance()->GetCurrentVersion().ToString(), 1);
}

} // namespace

// ---- help and links ------------------------------------------------------------

bool CMainFrame::OpenLink(const std::string& what, const std::string& link) {
    // An empty setting is caught before the link check, so the user reads that nothing is set
    // rather than that an address of the wrong kind was given. The text in what is worked into
    // each of the three messages, so callers pass a noun phrase without an article, such as
    // "manual".
    if (link.empty()) {
        MessageBox(("No address of the " + what + " is set in the settings.").c_str(), kProductTitle,
                   MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // The installation root goes in with the link because a file counts as openable only in
    // relation to it. From here on the checked target is what gets opened; the raw link serves
    // only for the message below, where the user needs to see what the setting holds.
    const auto target = OpenableLink(link, QVFileSystem::GetSystemRootFolder());
    if (!target) {
        MessageBox(("The address of the " + what + " is neither a web or mail address nor a file of the " +
                    "installation:\n" + link)
                       .c_str(),
                   kProductTitle, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // The error text is fetched as part of building the message, straight after the failed call.
    // Other work put in between could leave a different last error to report.
    if (!QVFileSystem::ShellOpenResouce(*target, 0, 1)) {
        MessageBox(
            ("The " + what + " could not be opened: " + QVLastError::Instance()->GetLastErrorText()).c_str(),
            kProductTitle, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

// Builds the address for OnHelpFeedback by filling the feedback link from the settings with values
// of the running program. Nothing is kept between calls, so a log-in or log-out shows up in the
// next link.
std::string CMainFrame::FeedbackLink() {
    const CVersion& shown = QVEnvironment::Instance()->GetCurrentVersionShow();
    FeedbackValues values;
    values.runModelFull = shown.GetRunModelFullStr();
    // Only the first two parts of the version go in: major 7 and minor 1 give "7.1", whatever
    // follows them.
    values.version = std::to_string(shown.GetMajor()) + "." + std::to_string(shown.GetMinor());
    values.productId = ProductId();
    // The session's log-in as the server knows it; nothing without a session.
    if (GuiCenter::Instance()->GetAccessToken() != nullptr)
        values.loginInfo = CGlobalSet::GetCurUser();
    return FillFeedbackLink(CGlobalSet::GetFeedback(), values);
}

// This and the other link commands drop OpenLink's result, because OpenLink has already told the
// user about a failure.
void CMainFrame::OnHelpFeedback() {
    OpenLink("feedback page", FeedbackLink());
}
void CMainFrame::OnHelpTutorial() {
    OpenLink("tutorial", CGlobalSet::GetTutorial());
}
void CMainFrame::OnHelpManual() {
    OpenLink("manual", CGlobalSet::GetManual());
}
void CMainFrame::OnHelpOnline() {
    OpenLink("online help", CGlobalSet::GetOnlineUrl());
}
void CMainFrame::OnHelpForum() {
    OpenLink("forum", CGlobalSet::GetQuorvaneForum());
}
void CMainFrame::OnHelpEmail() {
    const std::string email = CGlobalSet::GetEmailInfo();
    // An empty address is passed on as it is, not through EmailLink, so that OpenLink's test for
    // an empty link still sees it and reports the missing setting. A link built around an empty
    // address could get past that test.
    OpenLink("support e-mail", email.empty() ? email : EmailLink(email, ProductId()));
}

void CMainFrame::OnServerBenchmarkPage() {
    // The page lives on the server.
    if (RefuseWhenOffline())
        return;
    OpenLink("server's workspace page", session::ServerUrls::BuildServerLogUrl("Workspace"));
}

// ---- table windows and list dialogs ------------------------------------------------

namespace {

// A table opens through its template, which the application owns once it
// has it; the template is made and handed over on first use.
void EnsureTemplate(CDocTemplate* tmpl) {
    CWinApp* app = AfxGetApp();
    // With no template or no application nothing is registered, and the caller still goes on to
    // its show call, which then has to cope by itself.
    if (!tmpl || !app)
        return;
    // GetNextDocTemplate moves pos on, so the loop has no step of its own; calling it twice in one
    // pass would skip a template. Finding the same pointer ends the function, which keeps repeated
    // use of a command from adding the template again.
    for (POSITION pos = app->GetFirstDocTemplatePosition(); pos != nullptr;)
        if (app->GetNextDocTemplate(pos) == tmpl)
            return;
    app->AddDocTemplate(tmpl);
}

} // namespace

// The table commands register the template first and show the table second, since the table opens
// through that template.
void CMainFrame::OnNetworkDefinitionTable() {
    EnsureTemplate(GuiCenter::Instance()->GetNetworkDefinitionTemplate());
    GuiCenter::Instance()->ShowNetworkDefinitionTable();
}
void CMainFrame::OnVendorModelTable() {
    // The centre says so itself when the table cannot open.
    EnsureTemplate(GuiCenter::Instance()->GetVendorModelTemplate());
    GuiCenter::Instance()->ShowVendorModelTable();
}
void CMainFrame::OnInternetBoundaryTable() {
    EnsureTemplate(GuiCenter::Instance()->GetInternetBoundaryTemplate());
    GuiCenter::Instance()->ShowInternetBoundaryTable();
}
void CMainFrame::OnOuiTable() {
    EnsureTemplate(GuiCenter::Instance()->GetOuiTemplate());
    GuiCenter::Instance()->ShowOuiTable();
}
void CMainFrame::OnDoNotScanCurrentList() {
    EnsureTemplate(GuiCenter::Instance()->GetPortProtocolTemplate());
    GuiCenter::Instance()->ShowDoNotScanList(3);
}
void CMainFrame::OnDataSources() {
    SourcepickerCenter::Instance()->ShowDataSources();
}
void CMainFrame::OnDataSourceSettings() {
    SourcepickerCenter::Instance()->ShowDataSourceSettings();
}
void CMainFrame::OnCheckWorkspace() {
    GuiCenter::Instance()->CheckWorkspaceOpen();
}
void CMainFrame::OnExternalTools() {
    outside::TellNotYet("Editing the external tools (" + std::string(ExternalTools::kFile) + ")");
}
void CMainFrame::OnDemoList() {
    outside::TellNotYet("The demo list");
}
void CMainFrame::OnDuplicateIpInterfaces() {
    DevicepanelCenter::Instance()->FixDuplicateIpInterfaces("");
}
void CMainFrame::OnUnnumberedTable() {
    ShowDockingPane(3988, true);
}
void CMainFrame::OnLiveNetworkSettings() {
    // The third argument is the one difference from OnCliCredentials, which opens the same dialog
    // with 1. The dialog lives on the stack, which is enough because DoModal returns only after it
    // has closed.
    discovery::CLiveSettingDlg dlg(1, this, 0);
    dlg.DoModal();
}
void CMainFrame::OnCliCredentials() {
    discovery::CLiveSettingDlg dlg(1, this, 1);
    dlg.DoModal();
}

// ---- commands of one outside centre ----------------------------------------------

void CMainFrame::OnRouteSummary() {
    RoutepanelCenter::Instance()->ShowRouteSummary();
}
void CMainFrame::OnRouteChanges() {
    RoutepanelCenter::Instance()->ShowRouteChanges();
}
void CMainFrame::OnAutomationTasks() {
    GuiOpswareCenter::Instance()->ShowTasks();
}
void CMainFrame::OnBenchmarkTask() {
    BenchpanelCenter::Instance()->ShowBenchmarkTask(0, "");
}
void CMainFrame::OnDesignNotes() {
    NotepanelCenter::Instance()->ShowDesignNotes("");
}
void CMainFrame::OnDesignReaderRules() {
    NotepanelCenter::Instance()->ShowDesignReaderRules(0);
}
void CMainFrame::OnDesignReaderResults() {
    NotepanelCenter::Instance()->ShowDesignReaderResults(0);
}
void CMainFrame::OnShowCommandWindow() {
    ShowcmdpanelCenter::Instance()->ShowCommandWindow(this, "", "", "", "");
}
void CMainFrame::OnShowDataSet() {
    ShowcmdpanelCenter* centre = ShowcmdpanelCenter::Instance();
    // The data set is asked for at the moment of the command, so the window follows whichever one
    // the centre holds as current.
    centre->ShowDataSet(centre->GetCurrentDataSet());
}
void CMainFrame::OnShowCommandResultsOfLive() {
    SlapanelCenter::Instance()->ShowCommandResults();
}
void CMainFrame::OnDispatch2057() {
    LRESULT result = 0;
    // The dispatcher wants somewhere to put a result; this command has no use for it and drops it.
    MessageDispatcher::Instance()->DispatchMessage(WM_QV_DISPATCH_2057, 0, 0, &result);
}
void CMainFrame::OnStartIm() {
    ChatpanelCenter::Instance()->Start(0);
}
void CMainFrame::OnImContacts() {
    ChatpanelCenter::Instance()->ShowContacts();
}

// ---- commands with logic of their own ---------------------------------------------

void CMainFrame::OnSiteDevices() {
    // Starts as false so that the tree is rebuilt only when the edit reports a change through this
    // reference.
    bool changed = false;
    DevicepanelCenter::Instance()->EditSiteDevices(changed, this);
    if (changed)
        GuiCenter::Instance()->RefreshWorkspaceTree();
}

void CMainFrame::OnAddMplsCloud() {
    if (RefuseWhenOffline())
        return;
    // The password check comes after the offline test, so an offline user is turned away without
    // being asked for it. Both must pass before anything is added.
    if (!GuiCenter::Instance()->CheckAdminPassword(kLevelDeviceImports))
        return;
    // Only a result of 1 refreshes the cloud folder; any other value leaves the tree as it stands.
    if (DevicepanelCenter::Instance()->AddMplsCloud("") == 1)
        GuiCenter::Instance()->RefreshMplsCloudFolder();
}

void CMainFrame::OnTipIp() {
    CRect client;
    GetClientRect(&client);
    // The point lies left of and above the middle of the client area: a client of 1000 by 800 has
    // its centre at (500, 400), which gives (400, 360). These are client coordinates, not screen
    // ones.
    const CPoint at(client.CenterPoint().x - 100, client.CenterPoint().y - 40);
    CCliManager::OnTipIp("", "0.0.0.0/32", at.x, at.y, false);
}

// Resets the management addresses of device settings. The frame itself
// gathers none, so the count it reports is the number reset: none.
void CMainFrame::OnIgnoreManagementIp() {
    MessageBox(kIgnoreManagementIp, kProductTitle, MB_YESNO | MB_ICONQUESTION);
    const int count = 0;
    char text[128];
    std::snprintf(text, sizeof text,
                  count < 2 ? "%d device's management IP has been resetted"
                            : "%d devices' management IPs have been resetted",
                  count);
    MessageBox(text, kProductTitle, MB_OK);
}

// ---- messages --------------------------------------------------------------------

LRESULT CMainFrame::OnOptionsSheet(WPARAM, LPARAM) {
    outside::TellNotYet(kOptionsCaption + std::string(" sheet"));
    return 0;
}

LRESULT CMainFrame::OnImMessage(WPARAM wParam, LPARAM lParam) {
    ChatpanelCenter* im = ChatpanelCenter::Instance();
    // The message goes on only when the centre is already running. Otherwise the user is asked
    // whether to start it, and the message that raised the question is not passed on afterwards.
    if (im->IsStarted()) {
        im->PassMessage(0, wParam, lParam);
        return 0;
    }
    if (::MessageBox(m_hWnd, kImNotStarted, "", MB_YESNO | MB_ICONINFORMATION) == IDYES)
        im->Start(0);
    return 0;
}

LRESULT CMainFrame::OnPostedObject(WPARAM wParam, LPARAM) {
    // wParam is a handle to look up, not a pointer to cast. The lookup also names the expected
    // kind and message, and the cast below relies on that match, so a poster must use the same
    // pair.
    const win32::PayloadLookup found =
        win32::TakePayload(static_cast<uintptr_t>(wParam), kPostedObjectKind, WM_QV_POSTED_OBJECT);
    // Anything but a live payload ends here with 0, before the object pointer is touched; 1 tells
    // that an object was taken.
    if (found.check != win32::PayloadCheck::Live)
        return 0;
    auto* object = static_cast<CPostedObject*>(found.object);
    // The object itself says who frees it. When it answers no, it must stay alive and be released
    // elsewhere, so nothing here may delete it regardless.
    if (object->DeleteAfterUse())
        delete object;
    return 1;
}

LRESULT CMainFrame::OnHideTooltip(WPARAM, LPARAM) {
    return 1;
}
