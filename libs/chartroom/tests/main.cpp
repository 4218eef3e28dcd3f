// Test entry: an offscreen GUI application and a user folder of its own.
#include <QApplication>
#include <gtest/gtest.h>

#include <filesystem>
#include <stdlib.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::string home = (std::filesystem::temp_directory_path() / "chartroom-home-XXXXXX").string();
    ::setenv("MAPDESK_HOME", ::mkdtemp(home.data()), 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    std::filesystem::remove_all(home);
    return rc;
}
