// A module loaded at run time, the way the program loads its studio. It makes
// and looks up windows through the window layer, which must be the program's
// own copy for either side to see the other's windows.
#include "win32/Messages.h"
#include "win32/WindowRegistry.h"

namespace {

constexpr UINT kMsgAnswer = WM_USER + 0x42;

class ModuleWindow : public win32::MessageTarget {
public:
    LRESULT HandleWindowMessage(UINT message, WPARAM wParam, LPARAM) override {
        return message == kMsgAnswer ? static_cast<LRESULT>(wParam) * 2 : 0;
    }
};

ModuleWindow g_window;

} // namespace

extern "C" {
__attribute__((visibility("default"))) HWND ModuleCreateWindow() {
    return win32::RegisterWindow(&g_window);
}
__attribute__((visibility("default"))) void ModuleDestroyWindow(HWND hWnd) {
    win32::UnregisterWindow(hWnd);
}
__attribute__((visibility("default"))) BOOL ModuleIsWindow(HWND hWnd) {
    return IsWindow(hWnd);
}
__attribute__((visibility("default"))) LRESULT ModuleSendMessage(HWND hWnd, UINT message, WPARAM wParam) {
    return SendMessage(hWnd, message, wParam, 0);
}
}
