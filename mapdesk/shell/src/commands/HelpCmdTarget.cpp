// The frame's help, link, table and tool commands.
#include "commands/HelpCmdTarget.h"

#include "mfc/AfxRes.h"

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

#include "devicedata/CExternalToolsDlg.h"
#include "mfc/CDocTemplate.h"
#include "mfc/CWinApp.h"

using namespace shell;

namespace {

// Used for both the feedback link and the support mail, so that the two name the same product id.
std::string ProductId() {
    return ProductIdText(QVEnvironment::Instance()->GetCurrentVersion().ToString(), 1);
}

} // namespace

#include "frame/MainFrmShared.h"

#include "centres/RunParamTypes.h"
#include "outside/help/HelpViewer.h"
#include "scriptbench/ScriptbenchIds.h"
#include "session/SessionMessages.h"
#include "shell/CommandRouting.h"
#include "shell/FramePayloads.h"
#include "win32/Kernel.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QTabWidget>

#include <filesystem>

using mainframe::GuiLog;

namespace {

// A table opens through its template, which the application owns once it
// has it; the template is made and handed over on first use.
void EnsureTemplate(CDocTemplate* tmpl) {
    // Without a template or an application there is nothing to register, and the callers go on to
    // show their table all the same.
    CWinApp* app = AfxGetApp();
    if (!tmpl || !app)
        return;
    // GetNextDocTemplate returns the template at pos and moves pos on, which is why the loop has
    // no step of its own. A template found in the list is left alone, so opening a table a second
    // time does not register it twice.
    for (POSITION pos = app->GetFirstDocTemplatePosition(); pos != nullptr;)
        if (app->GetNextDocTemplate(pos) == tmpl)
            return;
    app->AddDocTemplate(tmpl);
}

} // namespace

// Several ids may share one handler, as the route summary and the MPLS cloud commands do. An entry
// with OnNothing still takes its command, so the targets after this one are not offered it.
BEGIN_MESSAGE_MAP(CFrameHelpCmdTarget, CFrameCmdTarget)
ON_COMMAND(ID_HELP, &CFrameHelpCmdTarget::OnHelp)
ON_COMMAND(shell::ID_SERVER_BENCHMARK_PAGE, &CFrameHelpCmdTarget::OnServerBenchmarkPage)
ON_COMMAND(shell::ID_HELP_FEEDBACK, &CFrameHelpCmdTarget::OnHelpFeedback)
ON_COMMAND(shell::ID_HELP_TUTORIAL, &CFrameHelpCmdTarget::OnHelpTutorial)
ON_COMMAND(shell::ID_HELP_MANUAL, &CFrameHelpCmdTarget::OnHelpManual)
ON_COMMAND(shell::ID_HELP_ONLINE, &CFrameHelpCmdTarget::OnHelpOnline)
ON_COMMAND(shell::ID_HELP_FORUM, &CFrameHelpCmdTarget::OnHelpForum)
ON_COMMAND(shell::ID_HELP_EMAIL, &CFrameHelpCmdTarget::OnHelpEmail)
ON_COMMAND(shell::ID_NETWORK_DEFINITION_TABLE, &CFrameHelpCmdTarget::OnNetworkDefinitionTable)
ON_COMMAND(shell::ID_VENDOR_MODEL_TABLE, &CFrameHelpCmdTarget::OnVendorModelTable)
ON_COMMAND(shell::ID_INTERNET_BOUNDARY_TABLE, &CFrameHelpCmdTarget::OnInternetBoundaryTable)
ON_COMMAND(shell::ID_OUI_TABLE, &CFrameHelpCmdTarget::OnOuiTable)
ON_COMMAND(shell::ID_DEVICE_SPEC_TABLE, &CFrameHelpCmdTarget::OnDeviceSpecTable)
ON_UPDATE_COMMAND_UI(shell::ID_DEVICE_DATA_TABLES, &CFrameHelpCmdTarget::OnUpdateDeviceDataTables)
ON_COMMAND(shell::ID_DO_NOT_SCAN_CURRENT, &CFrameHelpCmdTarget::OnDoNotScanCurrentList)
ON_COMMAND(shell::ID_DATA_SOURCES, &CFrameHelpCmdTarget::OnDataSources)
ON_COMMAND(shell::ID_DATA_SOURCE_SETTINGS, &CFrameHelpCmdTarget::OnDataSourceSettings)
ON_COMMAND(shell::ID_CHECK_WORKSPACE, &CFrameHelpCmdTarget::OnCheckWorkspace)
ON_COMMAND(shell::ID_EXTERNAL_TOOLS, &CFrameHelpCmdTarget::OnExternalTools)
ON_COMMAND(shell::ID_DEMO_LIST, &CFrameHelpCmdTarget::OnDemoList)
ON_COMMAND(shell::ID_DUPLICATE_IP, &CFrameHelpCmdTarget::OnDuplicateIpInterfaces)
ON_COMMAND(shell::ID_UNNUMBERED_TABLE, &CFrameHelpCmdTarget::OnUnnumberedTable)
ON_COMMAND(shell::ID_LIVE_NETWORK_SETTINGS, &CFrameHelpCmdTarget::OnLiveNetworkSettings)
ON_COMMAND(shell::ID_CLI_CREDENTIALS, &CFrameHelpCmdTarget::OnCliCredentials)
ON_COMMAND(shell::ID_ROUTE_SUMMARY, &CFrameHelpCmdTarget::OnRouteSummary)
ON_COMMAND(shell::ID_ROUTE_SUMMARY_SHARED, &CFrameHelpCmdTarget::OnRouteSummary)
ON_COMMAND(shell::ID_ROUTE_CHANGES_SHARED, &CFrameHelpCmdTarget::OnRouteChanges)
ON_COMMAND(shell::ID_OPSWARE, &CFrameHelpCmdTarget::OnAutomationTasks)
ON_COMMAND(shell::ID_BENCHMARK_TASK, &CFrameHelpCmdTarget::OnBenchmarkTask)
ON_COMMAND(shell::ID_DESIGN_NOTES, &CFrameHelpCmdTarget::OnDesignNotes)
ON_COMMAND(shell::ID_DESIGN_READER_RULES, &CFrameHelpCmdTarget::OnDesignReaderRules)
ON_COMMAND(shell::ID_DESIGN_READER_RESULTS, &CFrameHelpCmdTarget::OnDesignReaderResults)
ON_COMMAND(shell::ID_SHOW_COMMAND_WINDOW, &CFrameHelpCmdTarget::OnShowCommandWindow)
ON_COMMAND(shell::ID_SHOW_COMMAND_DATA_SET, &CFrameHelpCmdTarget::OnShowDataSet)
ON_COMMAND(shell::ID_SHOW_COMMAND_RESULTS, &CFrameHelpCmdTarget::OnShowCommandResultsOfLive)
ON_COMMAND(shell::ID_RECEIVER_2057, &CFrameHelpCmdTarget::OnDispatch2057)
ON_COMMAND(shell::ID_START_IM, &CFrameHelpCmdTarget::OnStartIm)
ON_COMMAND(shell::ID_IM_CONTACTS, &CFrameHelpCmdTarget::OnImContacts)
ON_COMMAND(shell::ID_SITE_DEVICES, &CFrameHelpCmdTarget::OnSiteDevices)
ON_COMMAND(shell::ID_ADD_MPLS_CLOUD, &CFrameHelpCmdTarget::OnAddMplsCloud)
ON_COMMAND(shell::ID_ADD_MPLS_CLOUD_2, &CFrameHelpCmdTarget::OnAddMplsCloud)
ON_COMMAND(shell::ID_ADD_MPLS_CLOUD_3, &CFrameHelpCmdTarget::OnAddMplsCloud)
ON_COMMAND(shell::ID_TIP_IP, &CFrameHelpCmdTarget::OnTipIp)
ON_COMMAND(shell::ID_IGNORE_MANAGEMENT_IP, &CFrameHelpCmdTarget::OnIgnoreManagementIp)
ON_COMMAND(33474, &CFrameHelpCmdTarget::OnNothing)
ON_COMMAND(33429, &CFrameHelpCmdTarget::OnNothing)
ON_COMMAND(33426, &CFrameHelpCmdTarget::OnNothing)
ON_COMMAND(33455, &CFrameHelpCmdTarget::OnNothing)
ON_COMMAND(33616, &CFrameHelpCmdTarget::OnNothing)
ON_COMMAND(33751, &CFrameHelpCmdTarget::OnNothing)
ON_COMMAND(33806, &CFrameHelpCmdTarget::OnNothing)
END_MESSAGE_MAP()

bool CFrameHelpCmdTarget::OpenLink(const std::string& what, const std::string& link) {
    // Takes a link through three steps: it must be set, it must be of a kind that may be opened,
    // and the shell must open it. Each failure shows its own message and returns false, so callers
    // can ignore the result. The text in what is set into the middle of those messages, hence
    // names such as "manual" without an article.
    if (link.empty()) {
        m_frame.MessageBox(("No address of the " + what + " is set in the settings.").c_str(), kProductTitle,
                           MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // The system root folder is passed along because a link may also name a file of the
    // installation. From here on only the checked target is opened; the link as it was set appears
    // just in the refusal message.
    const auto target = OpenableLink(link, QVFileSystem::GetSystemRootFolder());
    if (!target) {
        m_frame.MessageBox(("The address of the " + what +
                            " is neither a web or mail address nor a file of the " + "installation:\n" + link)
                               .c_str(),
                           kProductTitle, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // The error text is fetched straight after the failed call, before another call can replace
    // it.
    if (!QVFileSystem::ShellOpenResouce(*target, 0, 1)) {
        m_frame.MessageBox(
            ("The " + what + " could not be opened: " + QVLastError::Instance()->GetLastErrorText()).c_str(),
            kProductTitle, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

// Collects the values for the feedback address and lets FillFeedbackLink put them into the address
// from the settings. The run model and version come from the version that is shown to the user,
// while the product id is built from the current version, so the two need not agree.
std::string CFrameHelpCmdTarget::FeedbackLink() {
    const CVersion& shown = QVEnvironment::Instance()->GetCurrentVersionShow();
    FeedbackValues values;
    values.runModelFull = shown.GetRunModelFullStr();
    // Only the major and minor numbers are used: 7 and 1 give "7.1".
    values.version = std::to_string(shown.GetMajor()) + "." + std::to_string(shown.GetMinor());
    values.productId = ProductId();
    // The session's log-in as the server knows it; nothing without a session.
    if (GuiCenter::Instance()->GetAccessToken() != nullptr)
        values.loginInfo = CGlobalSet::GetCurUser();
    return FillFeedbackLink(CGlobalSet::GetFeedback(), values);
}

void CFrameHelpCmdTarget::OnHelpFeedback() {
    OpenLink("feedback page", FeedbackLink());
}

void CFrameHelpCmdTarget::OnHelpTutorial() {
    OpenLink("tutorial", CGlobalSet::GetTutorial());
}

void CFrameHelpCmdTarget::OnHelpManual() {
    OpenLink("manual", CGlobalSet::GetManual());
}

void CFrameHelpCmdTarget::OnHelpOnline() {
    OpenLink("online help", CGlobalSet::GetOnlineUrl());
}

void CFrameHelpCmdTarget::OnHelpForum() {
    OpenLink("forum", CGlobalSet::GetQuorvaneForum());
}

void CFrameHelpCmdTarget::OnHelpEmail() {
    const std::string email = CGlobalSet::GetEmailInfo();
    // An empty address goes to OpenLink as it is, so that its first test reports the missing
    // setting. Put through EmailLink first, it might no longer be empty and that message would be
    // lost.
    OpenLink("support e-mail", email.empty() ? email : EmailLink(email, ProductId()));
}

void CFrameHelpCmdTarget::OnServerBenchmarkPage() {
    // The page lives on the server.
    if (m_frame.RefuseWhenOffline())
        return;
    // Reached only when the frame did not refuse for being offline. The built address goes through
    // the same tests as the links from the settings.
    OpenLink("server's workspace page", session::ServerUrls::BuildServerLogUrl("Workspace"));
}

void CFrameHelpCmdTarget::OnNetworkDefinitionTable() {
    // The template has to be registered with the application before the table is shown, since the
    // table opens through it. The other table commands below keep the same order.
    EnsureTemplate(GuiCenter::Instance()->GetNetworkDefinitionTemplate());
    GuiCenter::Instance()->ShowNetworkDefinitionTable();
}

void CFrameHelpCmdTarget::OnVendorModelTable() {
    // The centre says so itself when the table cannot open.
    EnsureTemplate(GuiCenter::Instance()->GetVendorModelTemplate());
    GuiCenter::Instance()->ShowVendorModelTable();
}

void CFrameHelpCmdTarget::OnInternetBoundaryTable() {
    EnsureTemplate(GuiCenter::Instance()->GetInternetBoundaryTemplate());
    GuiCenter::Instance()->ShowInternetBoundaryTable();
}

void CFrameHelpCmdTarget::OnOuiTable() {
    EnsureTemplate(GuiCenter::Instance()->GetOuiTemplate());
    GuiCenter::Instance()->ShowOuiTable();
}

void CFrameHelpCmdTarget::OnDeviceSpecTable() {
    EnsureTemplate(GuiCenter::Instance()->GetDeviceSpecTemplate());
    GuiCenter::Instance()->ShowDeviceSpecTable();
}

// This target stands ahead of the shared rules in the frame's list, so the answer given here is
// final and the rule table is not asked.
void CFrameHelpCmdTarget::OnUpdateDeviceDataTables(CCmdUI* pCmdUI) {
    pCmdUI->Enable(TRUE);
}

void CFrameHelpCmdTarget::OnDoNotScanCurrentList() {
    // This list opens through the port and protocol template, so that is the one to register
    // first.
    EnsureTemplate(GuiCenter::Instance()->GetPortProtocolTemplate());
    GuiCenter::Instance()->ShowDoNotScanList(3);
}

void CFrameHelpCmdTarget::OnDataSources() {
    SourcepickerCenter::Instance()->ShowDataSources();
}

void CFrameHelpCmdTarget::OnDataSourceSettings() {
    SourcepickerCenter::Instance()->ShowDataSourceSettings();
}

void CFrameHelpCmdTarget::OnCheckWorkspace() {
    GuiCenter::Instance()->CheckWorkspaceOpen();
}

void CFrameHelpCmdTarget::OnExternalTools() {
    devicedata::ShowExternalToolsEditor();
}

void CFrameHelpCmdTarget::OnDemoList() {
    outside::TellNotYet("The demo list");
}

void CFrameHelpCmdTarget::OnDuplicateIpInterfaces() {
    DevicepanelCenter::Instance()->FixDuplicateIpInterfaces("");
}

void CFrameHelpCmdTarget::OnUnnumberedTable() {
    m_frame.ShowDockingPane(3988, true);
}

void CFrameHelpCmdTarget::OnLiveNetworkSettings() {
    // The dialog lives on the stack and DoModal returns only once it is closed. Its result is not
    // needed here, because nothing in the frame is refreshed afterwards.
    discovery::CLiveSettingDlg dlg(1, &m_frame, 0);
    dlg.DoModal();
}

void CFrameHelpCmdTarget::OnCliCredentials() {
    // The same dialog as in OnLiveNetworkSettings; only the last argument differs, 1 here and 0
    // there.
    discovery::CLiveSettingDlg dlg(1, &m_frame, 1);
    dlg.DoModal();
}

// Serves both route summary ids, the plain one and the shared one, so a change here affects both
// commands.
void CFrameHelpCmdTarget::OnRouteSummary() {
    RoutepanelCenter::Instance()->ShowRouteSummary();
}

void CFrameHelpCmdTarget::OnRouteChanges() {
    RoutepanelCenter::Instance()->ShowRouteChanges();
}

void CFrameHelpCmdTarget::OnAutomationTasks() {
    GuiOpswareCenter::Instance()->ShowTasks();
}

void CFrameHelpCmdTarget::OnBenchmarkTask() {
    BenchpanelCenter::Instance()->ShowBenchmarkTask(0, "");
}

void CFrameHelpCmdTarget::OnDesignNotes() {
    NotepanelCenter::Instance()->ShowDesignNotes("");
}

void CFrameHelpCmdTarget::OnDesignReaderRules() {
    NotepanelCenter::Instance()->ShowDesignReaderRules(0);
}

void CFrameHelpCmdTarget::OnDesignReaderResults() {
    NotepanelCenter::Instance()->ShowDesignReaderResults(0);
}

void CFrameHelpCmdTarget::OnShowCommandWindow() {
    ShowcmdpanelCenter::Instance()->ShowCommandWindow(&m_frame, "", "", "", "");
}

void CFrameHelpCmdTarget::OnShowDataSet() {
    // The current data set is also the one CurrentCommandStateInputs asks about for dataSetShown,
    // so the command and that state speak of the same set.
    ShowcmdpanelCenter* centre = ShowcmdpanelCenter::Instance();
    centre->ShowDataSet(centre->GetCurrentDataSet());
}

void CFrameHelpCmdTarget::OnShowCommandResultsOfLive() {
    SlapanelCenter::Instance()->ShowCommandResults();
}

void CFrameHelpCmdTarget::OnDispatch2057() {
    // Gives the dispatcher a place for its answer; the command itself does not read it.
    LRESULT result = 0;
    MessageDispatcher::Instance()->DispatchMessage(WM_QV_DISPATCH_2057, 0, 0, &result);
}

void CFrameHelpCmdTarget::OnStartIm() {
    ChatpanelCenter::Instance()->Start(0);
}

void CFrameHelpCmdTarget::OnImContacts() {
    ChatpanelCenter::Instance()->ShowContacts();
}

void CFrameHelpCmdTarget::OnSiteDevices() {
    // Starts as false, so the workspace tree is rebuilt only when the editor reports a change.
    bool changed = false;
    DevicepanelCenter::Instance()->EditSiteDevices(changed, &m_frame);
    if (changed)
        GuiCenter::Instance()->RefreshWorkspaceTree();
}

void CFrameHelpCmdTarget::OnAddMplsCloud() {
    // The order matters: offline, the command ends before a password is asked for, and nothing is
    // added until the password check has passed.
    if (m_frame.RefuseWhenOffline())
        return;
    if (!GuiCenter::Instance()->CheckAdminPassword(kLevelDeviceImports))
        return;
    // Only a result of 1 refreshes the cloud folder; any other value leaves the tree as it is.
    if (DevicepanelCenter::Instance()->AddMplsCloud("") == 1)
        GuiCenter::Instance()->RefreshMplsCloudFolder();
}

void CFrameHelpCmdTarget::OnTipIp() {
    CRect client;
    m_frame.GetClientRect(&client);
    // The tip is placed a little left of and above the middle of the client area: in one of 1200
    // by 800 the centre is 600, 400 and the point 500, 360.
    const CPoint at(client.CenterPoint().x - 100, client.CenterPoint().y - 40);
    CCliManager::OnTipIp("", "0.0.0.0/32", at.x, at.y, false);
}

// Resets the management addresses of device settings. The frame itself
// gathers none, so the count it reports is the number reset: none.
void CFrameHelpCmdTarget::OnIgnoreManagementIp() {
    m_frame.MessageBox(kIgnoreManagementIp, kProductTitle, MB_YESNO | MB_ICONQUESTION);
    const int count = 0;
    char text[128];
    // Counts of 0 and 1 take the singular wording, 2 and more the plural. Either form fits the 128
    // bytes with the longest int, and snprintf would cut a longer text rather than overrun the
    // buffer.
    std::snprintf(text, sizeof text,
                  count < 2 ? "%d device's management IP has been resetted"
                            : "%d devices' management IPs have been resetted",
                  count);
    m_frame.MessageBox(text, kProductTitle, MB_OK);
}

void CFrameHelpCmdTarget::OnHelp() {
    // Help itself goes through the frame's own help call and not through OpenLink, so the link
    // tests and their messages do not apply to it.
    m_frame.WinHelpInternal(0, CMainFrame::kHelpContents);
}
