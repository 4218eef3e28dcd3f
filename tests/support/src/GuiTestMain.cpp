// The main of test programs: the GUI environment first, then GoogleTest.
// A test program with a main of its own does not pull this file in.
#include "testsupport/GuiTest.h"

#include <QTemporaryDir>

#include <cstdlib>

int main(int argc, char** argv) {
    // No test may touch the developer's own user folder, even before its
    // fixture sets one.
    QTemporaryDir* home = nullptr;
    if (std::getenv("MAPDESK_HOME") == nullptr) {
        home = new QTemporaryDir;
        setenv("MAPDESK_HOME", home->path().toUtf8().constData(), 1);
    }
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::InitGuiEnvironment(argc, argv);
    int rc = RUN_ALL_TESTS();
    testsupport::RemoveTestFolders();
    delete home;
    return rc;
}
