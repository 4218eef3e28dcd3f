// Mapdesk's application object: it builds the main frame and shows it. The
// full start-up sequence grows here.
#pragma once

#include "mfc/CWinApp.h"

constexpr const char* kProductTitle = "Quorvane Ke Mapdesk";

class CMapdeskApp : public CWinApp {
public:
    CMapdeskApp();
    BOOL InitInstance() override;
    int ExitInstance() override;

protected:
    afx_msg void OnAppExit();
    DECLARE_MESSAGE_MAP()
};
