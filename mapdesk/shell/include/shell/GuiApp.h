// The application object. Its constructor makes what lives as long as the
// process (the resource set, the event viewer, the session's access token);
// InitInstance brings the program up in a fixed order and ExitInstance takes
// it down in a fixed order, also after a start-up that failed.
#pragma once

#include "mfc/CWinApp.h"
#include "outside/eventlog/EventViewer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace session {
class QVAccessToken;
class IQVAccessToken;
} // namespace session
class CMultiDocTemplate;
class CDocument;

// The shell's hook into the event log.
class CGuiEventViewer : public QV_Event::EventViewer {};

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
    void DestroyEventViewer();
    CMultiDocTemplate* GetMapTemplate() const { return m_pMapTemplate; }
    bool IsUpdateRestart() const { return m_bUpdateRestart; }
    bool IsClosing() const { return m_bClosing; }
    void SetClosing(bool closing) { m_bClosing = closing; }
    bool IsAnyMapMonitoring() const { return false; }
    const std::string& GetHelpFilePath() const { return m_strHelpFile; }
    // Opens a map for the browsers and the frame; a missing file is reported.
    CDocument* OpenMapFile(const std::string& path);
    // Recent files: kind 0 all, 1 maps, 2 drawings (Visio files).
    std::vector<std::string> GetRecentFiles(int kind) const;
    // False for a bad path (empty, too long, not a full path); a path not in
    // the list leaves it as it is.
    bool RemoveFromRecentFileList(const std::string& path);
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
    bool m_bClosing = false;
    bool m_bScripted = false;
    std::string m_strHelpFile;
    std::string m_strFileToOpen;

    DECLARE_MESSAGE_MAP()
};
