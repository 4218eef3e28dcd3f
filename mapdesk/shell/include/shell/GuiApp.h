// The application object. Its constructor makes what lives as long as the
// process (the resource set, the event viewer, the session's access token);
// InitInstance brings the program up in a fixed order and ExitInstance takes
// it down in a fixed order, also after a start-up that failed.
#pragma once

#include "mfc/CWinApp.h"
#include "outside/eventlog/EventViewer.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace session {
class QVAccessToken;
class IQVAccessToken;
} // namespace session
class CMultiDocTemplate;
class CMainFrame;
class CDocument;
class CView;
class QVGuid2;

// The shell's hook into the event log: what the log tells it reaches the
// event console's view while the main frame and the console exist (added and
// changed events are posted, so the log may tell it from any thread).
class CGuiEventViewer : public QV_Event::EventViewer {
public:
    // Set by the main frame when it is made, cleared when it closes.
    void SetMainFrame(CMainFrame* frame) { m_pMainFrame = frame; }
    void OnEventAdded(QV_Event::EventItem* item) override;
    void OnEventChanged(QV_Event::EventItem* item) override;
    void OnEventsCleared() override;
    void OnEventsReloaded() override;

private:
    CView* ConsoleView() const;
    std::atomic<CMainFrame*> m_pMainFrame{nullptr};
};

class CGuiApp : public CWinApp {
public:
    // The anchor id of the bundled sample procedures.
    static constexpr int kSampleProcedureAnchor = 3;
    CGuiApp();
    ~CGuiApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    CDocument* OpenDocumentFile(LPCTSTR lpszFileName) override;

    // The log-in hand-off: true when the program may go on.
    virtual bool Login();

    session::IQVAccessToken* GetAccessToken() const;
    CGuiEventViewer* GetEventViewer() const { return m_pEventViewer.get(); }
    // Detaches the viewer from the event log at the main frame's close; the
    // viewer itself lives as long as the application object.
    void DestroyEventViewer();
    CMultiDocTemplate* GetMapTemplate() const { return m_pMapTemplate; }
    bool IsUpdateRestart() const { return m_bUpdateRestart; }
    // Set by the main frame's close; background status texts are dropped
    // from then on (read from other threads).
    bool IsClosing() const { return m_bClosing.load(); }
    void SetClosing(bool closing) { m_bClosing.store(closing); }
    // Whether any open map view's instant monitor runs (asked of the frame).
    bool IsAnyMapMonitoring() const;
    const std::string& GetHelpFilePath() const { return m_strHelpFile; }

    // Documents. An open map (path compared without regard to case) is
    // activated and returned instead of being opened twice.
    // Opens a map for the browsers and the frame and returns its map view;
    // a missing file is reported and gives null.
    CView* OpenMapFile(const std::string& path);
    // Opens the map a document node names (its full name); its first view.
    CView* OpenMapDocumentOfNode(const std::string& nodeFullName);
    // The open design map of that path (exact path), or null.
    CDocument* FindOpenMapDocument(const std::string& path) const;
    // The view of the open map with that identifier, or null.
    CView* FindMapViewByGuid(const QVGuid2& id) const;

    // Recent files: kind 0 all, 1 maps, 2 drawings (Visio files).
    std::vector<std::string> GetRecentFiles(int kind) const;
    // Only files the GUI centre allows (no temporary maps) are listed.
    void AddToRecentFileList(LPCTSTR lpszPathName) override;
    // Raises CFileException (bad path) for a path that is empty, 260
    // characters or longer, or not a full path; a path not in the list
    // leaves it as it is.
    void RemoveFromRecentFileList(const std::string& path);
    // The product id text of the About box and the start-up line.
    static std::string ProductIdText();
    // A new empty design map.
    void NewMap();

    static bool IsStartupInProgress();
    static bool LoginSucceeded();
    // How ExitInstance ends the process after a failed log-in; tests watch it.
    static void SetHardExit(std::function<void(int)> exitFn);

    // The workspace a local log-in opens: MAPDESK_AUTOLOGIN_LOCAL when set,
    // else the last local one, else a copy of the bundled sample.
    static std::string StartupWorkspaceChoice();

protected:
    // The local log-in without the dialog, for scripted runs
    // (MAPDESK_AUTOLOGIN_LOCAL). True when it succeeded.
    bool AutoLoginLocal();
    bool OpenStartupWorkspace();
    // The document templates of the design map and of the table windows.
    bool RegisterDocTemplates();
    // The crash reporter (and what the last run's crash left).
    void InstallCrashReporter();
    void TellOfEarlierCrash();

public:
    // Where crash reports go: "crash" in the user folder.
    static std::filesystem::path CrashReportFolder();

protected:
    // MFC's ProcessShellCommand over the parsed command line: opens the file
    // it names unless told to open nothing.
    struct ShellCommand {
        enum Kind { FileNew, FileOpen, FileNothing } kind = FileNew;
        std::string fileName;
    };
    ShellCommand ParseCommandLine() const;
    BOOL ProcessShellCommand(const ShellCommand& command);
    // Steps 2 and 3 of opening a map: the map centre's permission, then the
    // document template. Null when refused or when the file does not open.
    CDocument* OpenMapThroughTemplate(const std::string& path);
    afx_msg void OnAppAbout();
    afx_msg void OnFilePrintSetup();
    afx_msg void OnNothing();
    // Ends the process at once (the exit after a failed log-in).
    static void RunHardExit(int code);
    // Registers the bundled sample procedures as the "workspace" anchor.
    static void RegisterSampleProcedures();
    void RegisterStrings();
    void ShowStartupNotice(const char* text);

private:
    std::unique_ptr<session::QVAccessToken> m_pAccessToken;
    std::unique_ptr<CGuiEventViewer> m_pEventViewer;
    CMultiDocTemplate* m_pMapTemplate = nullptr;
    HANDLE m_hMutex = nullptr;
    bool m_bUpdateRestart = false;
    std::atomic<bool> m_bClosing{false};
    bool m_bScripted = false;
    std::string m_strHelpFile;
    std::string m_strFileToOpen;

    DECLARE_MESSAGE_MAP()
};
