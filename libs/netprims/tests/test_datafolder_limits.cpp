// A data-folder table past the import's per-file limit: refused with a word
// that names the setting, in bounded memory, while a file that just meets the
// limit is read whole.
#include "corelib/CConf.h"
#include "corelib/CGlobalSet.h"
#include "corelib/QVLastError.h"
#include "netprims/DataFolder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class DataFolderLimits : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("datafolder-limits-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        CGlobalSet::GetConf().SetValue("Import", "MaxFileMB", "");
        fs::remove_all(dir);
    }
    // A configuration of that many bytes; sparse, so a large one costs no disk.
    void WriteConfig(std::uintmax_t bytes) {
        const fs::path file = dir / "R1.config";
        std::ofstream(file) << "hostname R1\n";
        fs::resize_file(file, bytes);
    }
    fs::path dir;
};

long PeakKb() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

} // namespace

TEST_F(DataFolderLimits, ATableOverTheImportLimitIsRefusedWithAWord) {
    struct Case {
        const char* setting;
        std::uintmax_t bytes;
        bool read;
    };
    const Case cases[] = {
        {"1", 1u << 20, true},          // just meets the limit
        {"1", (1u << 20) + 1, false},   // one byte over
        {"3", (2u << 20) + 7, true},    // the setting raises it
        {"junk", (2u << 20) + 7, true}, // not a number: the 64 MB default
        {"0", (1u << 20) + 1, true},    // out of range: the default
    };
    QVDataFolder folder(dir.string(), "Lab");
    for (const Case& k : cases) {
        CGlobalSet::GetConf().SetValue("Import", "MaxFileMB", k.setting);
        WriteConfig(k.bytes);
        QVLastError::Instance()->Clear();
        std::string text = "left over";
        EXPECT_EQ(folder.ReadTable("R1", DeviceTable::Config, text), k.read) << k.setting << " " << k.bytes;
        if (k.read) {
            EXPECT_EQ(text.size(), k.bytes);
            EXPECT_EQ(text.rfind("hostname R1\n", 0), 0u);
        } else {
            EXPECT_TRUE(text.empty());
            EXPECT_EQ(QVLastError::Instance()->GetLastErrorText(),
                      "The file R1.config is too large to read (over 1 MB, setting Import/MaxFileMB).");
        }
    }
}

// A 200 MB configuration once took 425 MB to read; refused, it takes none.
TEST_F(DataFolderLimits, AHugeConfigurationTakesBoundedMemory) {
    WriteConfig(std::uintmax_t(200) << 20);
    QVDataFolder folder(dir.string(), "Lab");
    const long before = PeakKb();
    std::string text;
    EXPECT_FALSE(folder.ReadTable("R1", DeviceTable::Config, text));
    EXPECT_NE(QVLastError::Instance()->GetLastErrorText().find("over 64 MB"), std::string::npos);
    EXPECT_LT(PeakKb() - before, 32 * 1024) << "peak grew by " << (PeakKb() - before) << " kB";
}
