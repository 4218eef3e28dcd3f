// Test entry: an offscreen GUI application, a user folder of its own, and a
// temporary folder of its own that every temporary folder of the run goes
// below, removed when the run ends.
#include "coretest/TestFolders.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <filesystem>
#include <stdlib.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const coretest::RunFolder run("chartroom_tests");
    std::string home = (std::filesystem::temp_directory_path() / "chartroom-home-XXXXXX").string();
    ::setenv("MAPDESK_HOME", ::mkdtemp(home.data()), 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    std::filesystem::remove_all(home);
    return rc;
}
