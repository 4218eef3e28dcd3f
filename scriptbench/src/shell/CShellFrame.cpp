// The shell frame: its bars, its output pane and the shell's run log, which
// it keeps from creation to destruction in the temporary result "tempcli".
#include "scriptbench/CShellFrame.h"

#include "scriptbench/CDlgShellRunningOptions.h"
#include "scriptbench/CDlgUIOptions.h"
#include "scriptbench/CProcedureOutputHtmlDlg.h"
#include "scriptbench/CShellView.h"
#include "scriptbench/PESWriteLogCallBackImp.h"
#include "scriptbench/ScriptbenchIds.h"

#include "corelib/CConf.h"
#include "corelib/QVFileSystem.h"
#include "mfc/AfxRes.h"
#include "mfc/CFileDialog.h"
#include "mfc/CMenu.h"
#include "taskcore/PESLogHtmlFormatter.h"
#include "taskcore/PESResultManager.h"
#include "taskcore/PESTaskResult.h"
#include "taskcore/QVPESLocation.h"

#include "scriptbench/ScintillaApi.h"

#include <QMainWindow>

#include <filesystem>

namespace scriptbench {

namespace {
// Runs the shell's window with its menu, status bar and docked output pane, and keeps one log for
// as long as the frame lives. The constructor opens a temporary result, attaches the callback and
// creates the log and its HTML page; OnCreate later gives the callback its window. Log entries
// arrive as messages, and OnShellLog adds them to the page, shows it again and releases a lease on
// the result. On closing, PostNcDestroy detaches the callback and returns the remaining leases
// before the destructor closes the result.
constexpr UINT kCmdUndo = 57643, kCmdRedo = 57644, kCmdCut = 57635, kCmdCopy = 57634, kCmdPaste = 57637,
               kCmdSelectAll = 33335, kCmdFind = 57636, kCmdReplace = 57641, kCmdPrintPreview = 0xE109;
// OnSaveInput keeps the last folder used under this section and key.
constexpr const char* kPathSection = "FilePythonPath";
constexpr const char* kPathKey = "CurrentFilePath";

// The shell's menu (resource 6728).
void BuildShellMenu(CMenu& bar, CMenu& file, CMenu& edit, CMenu& view, CMenu& tools) {
    file.CreatePopupMenu();
    // The text after the tab only displays the shortcut and does not create it. OnCreate cuts it
    // off when it names the commands.
    file.AppendMenu(MF_STRING, kCmdShellSaveInput, "&Save Input As...\tCtrl+S");
    file.AppendMenu(MF_SEPARATOR);
    file.AppendMenu(MF_STRING, kCmdShellRestart, "&Restart Shell\tCtrl+F6");
    file.AppendMenu(MF_SEPARATOR);
    file.AppendMenu(MF_STRING, ID_FILE_PRINT, "&Print...\tCtrl+P");
    file.AppendMenu(MF_STRING, kCmdPrintPreview, "Print Pre&view");
    file.AppendMenu(MF_SEPARATOR);
    file.AppendMenu(MF_STRING, ID_FILE_CLOSE, "&Close");
    edit.CreatePopupMenu();
    edit.AppendMenu(MF_STRING, kCmdUndo, "&Undo\tCtrl+Z");
    edit.AppendMenu(MF_STRING, kCmdRedo, "&Redo\tCtrl+Y");
    edit.AppendMenu(MF_SEPARATOR);
    edit.AppendMenu(MF_STRING, kCmdCut, "Cu&t\tCtrl+X");
    edit.AppendMenu(MF_STRING, kCmdCopy, "&Copy\tCtrl+C");
    edit.AppendMenu(MF_STRING, kCmdPaste, "&Paste\tCtrl+V");
    edit.AppendMenu(MF_STRING, kCmdSelectAll, "Select &All\tCtrl+A");
    edit.AppendMenu(MF_SEPARATOR);
    edit.AppendMenu(MF_STRING, kCmdFind, "&Find...\tCtrl+F");
    edit.AppendMenu(MF_STRING, kCmdReplace, "R&eplace...\tCtrl+H");
    edit.AppendMenu(MF_STRING, kCmdShellFindNext, "Find &Next\tF3");
    view.CreatePopupMenu();
    view.AppendMenu(MF_STRING, kCmdShellOutputPane, "&Output Pane");
    tools.CreatePopupMenu();
    tools.AppendMenu(MF_STRING, kCmdEditorConfig, "&Configuration...");
    tools.AppendMenu(MF_STRING, kCmdShellRunningOptions, "&Running Options...");
    bar.CreateMenu();
    // With MF_POPUP the id argument carries the submenu's handle, so the popups must be created
    // before they are added to the bar.
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(static_cast<HMENU>(file)), "&File");
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(static_cast<HMENU>(edit)), "&Edit");
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(static_cast<HMENU>(view)), "&View");
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(static_cast<HMENU>(tools)), "&Tools");
}
} // namespace

// Restart, close, print and find are not listed here because CShellView handles them; a frame
// offers commands to its active view first.
BEGIN_MESSAGE_MAP(CShellFrame, CFrameWnd)
ON_WM_CREATE()
ON_MESSAGE(kMsgStudioPane, &CShellFrame::OnShellPane)
ON_MESSAGE(kMsgShellLog, &CShellFrame::OnShellLog)
ON_COMMAND(kCmdShellOutputPane, &CShellFrame::OnShowOutputPane)
ON_COMMAND(kCmdEditorConfig, &CShellFrame::OnEditorConfig)
ON_COMMAND(kCmdShellRunningOptions, &CShellFrame::OnRunningOptions)
ON_COMMAND(kCmdShellSaveInput, &CShellFrame::OnSaveInput)
END_MESSAGE_MAP()

CShellFrame::CShellFrame() : m_callback(std::make_unique<PESWriteLogCallBackShell>()) {
    m_strTitle = kTitle;
    m_result = PESResultManager::Instance()->CreateTempTaskResult(kResultName);
    // Without a result there is no log and no page, which OnShellLog and the destructor allow for.
    if (!m_result)
        return;
    // A new log takes over the result's callback: the callback comes first.
    m_result->SetCallBack(m_callback.get());
    m_log = m_result->CreateNewLogger(QVPESLocation(), {}, "");
    // The file name is appended without a separator, so the folder has to end in one.
    m_page = std::make_unique<PESShellHtmlFormatter>(m_result->GetHtmlFolder() + "Shell.html", true);
    m_page->InitHeader();
}

// The order matters. The output view goes first because it was given the result, and the callback
// is taken off the result before it is freed. The result is closed by name only after the view and
// the page are gone.
CShellFrame::~CShellFrame() {
    if (m_outputView && m_outputView->GetSafeHwnd())
        m_outputView->DestroyWindow();
    m_outputView.reset();
    if (m_result)
        m_result->SetCallBack(nullptr);
    m_page.reset();
    m_log = nullptr;
    m_result = nullptr;
    PESResultManager::Instance()->CloseTempTaskResult(kResultName);
    m_callback.reset();
    // Whoever holds this pointer to the frame can then see that it no longer exists.
    if (m_backPointer)
        *m_backPointer = nullptr;
}

// Returning -1 from any step makes the creation of the window fail.
int CShellFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_statusBar = std::make_unique<CXTPStatusBar>();
    static const UINT indicators[] = {ID_SEPARATOR, 0xE701, 0xE702, 0xE703};
    // The count must match the length of the array above.
    if (!m_statusBar->Create(this) || !m_statusBar->SetIndicators(indicators, 4))
        return -1;
    m_commandBars = std::make_unique<CXTPCommandBars>(this);
    CMenu bar, file, edit, view, tools;
    BuildShellMenu(bar, file, edit, view, tools);
    if (!m_commandBars->AddMenuBar("Menu Bar", bar))
        return -1;
    // The shell's own words name its commands, not the captions the
    // program's buttons give the same commands (Print names the map there).
    for (const CMenu* popup : {&file, &edit, &view, &tools})
        for (const CMenu::Item& item : popup->Items())
            if (!(item.flags & MF_SEPARATOR) && item.popup == nullptr) {
                const CString& text = item.text;
                // For "&Print...\tCtrl+P" the tab is at index 9, so the caption becomes
                // "&Print...". Text without a tab is used whole.
                const int tab = text.Find('\t');
                m_commandBars->SetCommandCaption(static_cast<UINT>(item.id),
                                                 tab >= 0 ? text.Left(tab) : text);
            }
    SetWindowText(kTitle);
    // The manager has to be installed in the frame before a pane can be created.
    if (!m_paneManager.InstallDockingPanes(this))
        return -1;
    CXTPDockingPane* pane =
        m_paneManager.CreatePane(kPaneShellOutput, RECT{0, 0, 550, 140}, xtpPaneDockBottom);
    if (!pane)
        return -1;
    pane->SetTitle("Output Pane");
    pane->Attach(GetOutputView());
    // The pane starts out hidden, although its view already exists.
    m_paneManager.ClosePane(kPaneShellOutput);
    // The handle is stored because the window object has lost it by the time PostNcDestroy needs
    // it.
    m_hwnd = GetSafeHwnd();
    // Set last, so the callback gets a window only once the frame is fully built.
    m_callback->SetWnd(this);
    return 0;
}

CShellView* CShellFrame::GetShellView() const {
    // Gives null when there is no active view or it is of another class, so callers must test the
    // result.
    return dynamic_cast<CShellView*>(GetActiveView());
}

std::string CShellFrame::ShellPage() const {
    const std::filesystem::path own = QVFileSystem::GetSystemResourceFolder() / "ProcedureResultTemplate";
    std::error_code ec;
    // With the error code, exists does not throw, and a failed check counts as not found. The
    // fallback path is returned without a check.
    if (std::filesystem::exists(own / "ShellSample.html", ec))
        return (own / "ShellSample.html").string();
    return (QVFileSystem::GetSystemRootFolder() / "taskcore" / "ProcedureResultTemplate" / "ShellSample.html")
        .string();
}

CProcedureOutputHtmlDlg* CShellFrame::GetOutputView() {
    // The view is created on first use, which needs the frame's window as its parent; later calls
    // return the same one.
    if (!m_outputView) {
        m_outputView = std::make_unique<CProcedureOutputHtmlDlg>();
        m_outputView->Create(kIddOutputHtml, this);
        m_outputView->SetResult(m_result);
        // This page stays only until OnShellLog shows the first log entry.
        m_outputView->Navigate(ShellPage());
    }
    return m_outputView.get();
}

LRESULT CShellFrame::OnShellPane(WPARAM wParam, LPARAM lParam) {
    const UINT id = static_cast<UINT>(wParam);
    // The first parameter is the pane's id. A second parameter of 1 shows the pane and any other
    // value closes it.
    if (lParam != 1) {
        m_paneManager.ClosePane(id);
        return 1;
    }
    CXTPDockingPane* pane = m_paneManager.FindPane(id);
    // This has to be read before ShowPane, which changes the state.
    const bool wasClosed = pane && pane->IsClosed();
    if (pane && id == kPaneShellOutput && !pane->GetChild())
        pane->Attach(GetOutputView());
    m_paneManager.ShowPane(id);
    // Only a pane that was closed is set to a height of 140, so an open one keeps the height the
    // user gave it.
    if (wasClosed && pane)
        if (QMainWindow* mw = GetMainWindowWidget())
            mw->resizeDocks({pane->GetDockWidget()}, {140}, Qt::Vertical);
    return 1;
}

LRESULT CShellFrame::OnShellLog(WPARAM wParam, LPARAM lParam) {
    auto* logger = reinterpret_cast<PESLogger*>(wParam);
    // Entries from any other logger stay off the page.
    if (logger && logger == m_log && m_page) {
        m_page->AddLogEntity(reinterpret_cast<PESLogEntity*>(lParam));
        GetOutputView()->Navigate(m_page->GetFileName());
    }
    // The release also runs for entries that were skipped above. Without it their read locks would
    // remain and the result could not be closed.
    if (m_result)
        ResultLeaseBoard::Instance().Release(GetSafeHwnd(), m_result);
    return 1;
}

void CShellFrame::OnShowOutputPane() {
    // Sending the message shares the path of OnShellPane. The command only shows the pane;
    // choosing it again does not close it.
    SendMessage(kMsgStudioPane, kPaneShellOutput, 1);
}

void CShellFrame::OnEditorConfig() {
    CDlgUIOptions dlg(this);
    if (dlg.DoModal() != IDOK)
        return;
    if (CShellView* view = GetShellView()) {
        view->GetEditor().ApplySettings();
        // Wrapping is set after ApplySettings, as in CShellView::OnCreate, so the shell wraps
        // whatever the settings contain.
        view->GetEditor().SendEditor(QsciScintillaBase::SCI_SETWRAPMODE, 1);
    }
}

void CShellFrame::OnRunningOptions() {
    CDlgShellRunningOptions dlg(this);
    // The return value is not needed, since the dialog saves its own choices before it ends with
    // IDOK.
    dlg.DoModal();
}

void CShellFrame::OnSaveInput() {
    CShellView* view = GetShellView();
    if (!view)
        return;
    // FALSE makes this a save dialog. A name typed without an extension gets "py": "test" becomes
    // "test.py".
    CFileDialog dlg(FALSE, "py", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    "Python Files (*.py)|*.py||", this);
    CConf settings("canvas.ini");
    std::string folder = settings.GetStringValue(kPathSection, kPathKey);
    std::error_code ec;
    // With no folder remembered, the dialog opens in the current directory.
    if (folder.empty())
        folder = std::filesystem::current_path(ec).string();
    dlg.SetInitialFolder(folder.c_str());
    if (dlg.DoModal() != IDOK)
        return;
    const std::filesystem::path path = dlg.GetPathName().str();
    // The folder is remembered before the write, so it is kept even when the write fails.
    settings.SetValue(kPathSection, kPathKey, path.parent_path().string());
    if (!view->SaveInput(path.string()))
        MessageBox(("The shell's input could not be written to " + path.string() + ".").c_str(), "Save Input",
                   MB_OK | MB_ICONERROR);
}

void CShellFrame::PostNcDestroy() {
    // Entries posted to the frame that it will now never handle give their
    // read locks back, so that the result can be closed.
    m_callback->SetWnd(nullptr);
    // This must follow the detaching of the callback; otherwise an entry posted in between could
    // leave a lease behind.
    ResultLeaseBoard::Instance().ReleaseAll(m_hwnd);
    // The base call comes last because it deletes the frame, after which no member may be touched.
    CFrameWnd::PostNcDestroy();
}

} // namespace scriptbench
