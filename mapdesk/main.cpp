// Mapdesk's entry point: the one application object, then the framework's
// start-up (InitInstance, then the event loop).
#include "shell/GuiApp.h"

CGuiApp theApp;

int main(int argc, char** argv) {
    return AfxWinMain(argc, argv);
}
