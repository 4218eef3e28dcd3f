// A file of the map browser opened in the program: the GUI centre opens it
// as a document and gives its view; the main window then takes the new
// window into its tab groups and arranges it by the dock preference (its
// message 1198 with 1, a map window, updates the tab client first).
#include "mapfiles/mapbrowser/OpenFileInProgram.h"

#include "mapfiles/mapbrowser/MapBrowserIds.h"

#include "mfc/CView.h"
#include "mfc/CWinApp.h"
#include "outside/modhub/GuiCenter.h"

bool OpenFileInProgram(const std::string& fullPath) {
    GuiCenter* gui = GuiCenter::Instance();
    CView* view = gui ? gui->OpenMapFile(fullPath.c_str()) : nullptr;
    if (view == nullptr)
        return false;
    if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd())
        main->PostMessage(mapbrowser::kMsgArrangeNewWindow, 1, 0);
    return true;
}
