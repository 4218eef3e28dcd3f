// File-type registration writes what the desktop reads, and an edition
// without layer-2 and extended maps removes their registration.
#include "shell/FileTypes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace shell;

namespace {
// Registers file-type tables into a temporary data folder, then reads back the MIME package files
// and the desktop entry. Read gives a whole file as text, and an empty string when the file cannot
// be opened, so a search for expected text then fails.
std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
} // namespace

TEST(FileTypes, RegisterAndRemoveByEdition) {
    QTemporaryDir dir;
    const std::filesystem::path data = dir.path().toStdString();
    ASSERT_TRUE(RegisterFileTypes(FileTypeTable(2), "/opt/Map desk/bin/mapdesk", data));
    const auto l2 = data / "mime/packages/mapdesk-quorvane.l2map.xml";
    ASSERT_TRUE(std::filesystem::exists(l2));
    EXPECT_NE(Read(l2).find("<glob pattern=\"*.l2map\"/>"), std::string::npos);
    const std::string entry = Read(data / "applications/mapdesk.desktop");
    EXPECT_NE(entry.find("Exec=\"/opt/Map desk/bin/mapdesk\" %f"), std::string::npos) << entry;
    EXPECT_NE(entry.find(MimeTypeOf("QuorvaneKe.Map")), std::string::npos);

    // Runs in the same folder as the first registration, because the point is that the l2map
    // package written there is removed again; a fresh folder would prove nothing.
    ASSERT_TRUE(RegisterFileTypes(FileTypeTable(3), "/opt/mapdesk", data));
    EXPECT_FALSE(std::filesystem::exists(l2));
    EXPECT_FALSE(std::filesystem::exists(data / "mime/packages/mapdesk-quorvane.xmap.xml"));
    EXPECT_TRUE(std::filesystem::exists(data / "mime/packages/mapdesk-quorvaneke.map.xml"));
    EXPECT_EQ(Read(data / "applications/mapdesk.desktop").find("l2map"), std::string::npos);
}

TEST(FileTypes, ExecArgumentIsEscaped) {
    QTemporaryDir dir;
    const std::filesystem::path data = dir.path().toStdString();
    ASSERT_TRUE(RegisterFileTypes(FileTypeTable(2), "/tmp/a\"b$c%d/mapdesk", data));
    const std::string entry = Read(data / "applications/mapdesk.desktop");
    // The quote and the dollar sign each gain a backslash inside the quoted argument, and % is
    // doubled because a single one starts a field code. The closing %f stays single, being a real
    // field code.
    EXPECT_NE(entry.find("Exec=\"/tmp/a\\\"b\\$c%%d/mapdesk\" %f"), std::string::npos) << entry;
}
