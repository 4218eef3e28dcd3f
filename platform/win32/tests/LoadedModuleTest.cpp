// A module loaded at run time shares the program's window layer: windows made
// on either side are live, and reachable by message, on the other.
#include "testsupport/GuiTest.h"
#include "win32/Messages.h"
#include "win32/WindowRegistry.h"

#include <dlfcn.h>

namespace {

// Loads a module with dlopen and checks that it and the program work on the same window table.
// Each side creates a window that the other looks up and sends a message to, and a window
// destroyed by the module must vanish for both. The two windows answer the same message
// differently, which shows whose handler ran.
constexpr UINT kMsgAnswer = WM_USER + 0x42;

class ProgramWindow : public win32::MessageTarget {
public:
    ProgramWindow() : hwnd(win32::RegisterWindow(this)) {}
    ~ProgramWindow() override { win32::UnregisterWindow(hwnd); }
    LRESULT HandleWindowMessage(UINT message, WPARAM wParam, LPARAM) override {
        return message == kMsgAnswer ? static_cast<LRESULT>(wParam) + 1 : 0;
    }
    HWND hwnd;
};

// A missing name gives a null pointer here, which the test checks for all four functions before
// calling one.
template <typename F> F Symbol(void* module, const char* name) {
    return reinterpret_cast<F>(dlsym(module, name));
}

} // namespace

TEST(LoadedModule, SeesTheProgramsWindowsAndTheProgramSeesItsWindows) {
    // RTLD_NOW resolves the module's functions at load, so an unresolved one fails here with a
    // dlerror text and not in the middle of the test.
    void* module = dlopen(WIN32_TEST_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    auto create = Symbol<HWND (*)()>(module, "ModuleCreateWindow");
    auto destroy = Symbol<void (*)(HWND)>(module, "ModuleDestroyWindow");
    auto isWindow = Symbol<BOOL (*)(HWND)>(module, "ModuleIsWindow");
    auto send = Symbol<LRESULT (*)(HWND, UINT, WPARAM)>(module, "ModuleSendMessage");
    ASSERT_TRUE(create && destroy && isWindow && send);

    {
        ProgramWindow mine;
        EXPECT_TRUE(isWindow(mine.hwnd));
        // 20 comes back as 21 from the program's window, while the module's window below answers
        // 40.
        EXPECT_EQ(send(mine.hwnd, kMsgAnswer, 20), 21);

        HWND theirs = create();
        ASSERT_NE(theirs, nullptr);
        EXPECT_NE(theirs, mine.hwnd);
        EXPECT_TRUE(IsWindow(theirs));
        EXPECT_EQ(SendMessage(theirs, kMsgAnswer, 20, 0), 40);
        destroy(theirs);
        EXPECT_FALSE(IsWindow(theirs));
        EXPECT_FALSE(isWindow(theirs));
    }
    dlclose(module);
}
