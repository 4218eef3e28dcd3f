// Test entry: every run gets a user folder of its own, so that no test reads
// or writes the developer's settings or another run's files.
#include "coretest/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const std::string name = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "tests";
    const std::filesystem::path home = coretest::MakeTempFolder(name + "-home");
    if (home.empty()) {
        std::fprintf(stderr, "cannot make a temporary user folder\n");
        return 2;
    }
    setenv("MAPDESK_HOME", home.c_str(), 1);
    const int rc = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    return rc;
}
