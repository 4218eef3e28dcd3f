// Test entry: every run gets its own user folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "dataport-home-XXXXXX").string();
    if (char* home = mkdtemp(tmpl.data())) {
        setenv("MAPDESK_HOME", home, 1);
    }
    testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    std::filesystem::remove_all(tmpl);
    return rc;
}
