// The application object's start-up and exit.
#include "shell/MapdeskApp.h"

#include "mfc/AfxRes.h"
#include "shell/MainFrame.h"
#include "shell/StartupProbe.h"

// Starts the program by making and showing the main frame, and turns the Exit command into a
// WM_CLOSE sent to that frame, so leaving takes the same path as closing the window.
BEGIN_MESSAGE_MAP(CMapdeskApp, CWinApp)
ON_COMMAND(ID_APP_EXIT, &CMapdeskApp::OnAppExit)
END_MESSAGE_MAP()

CMapdeskApp::CMapdeskApp() : CWinApp(kProductTitle) {}

BOOL CMapdeskApp::InitInstance() {
    auto* frame = new CMainFrame;
    if (!frame->LoadFrame(0)) {
        // Only a frame whose window was never made is deleted by hand.
        if (frame->m_hWnd == nullptr)
            delete frame;
        return FALSE;
    }
    m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOW);
    StartupProbe::FromEnvironment().Arm(frame);
    return TRUE;
}

int CMapdeskApp::ExitInstance() {
    return CWinApp::ExitInstance();
}

void CMapdeskApp::OnAppExit() {
    if (m_pMainWnd != nullptr)
        m_pMainWnd->SendMessage(WM_CLOSE);
}
