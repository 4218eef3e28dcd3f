// The best-practice page's show-command panel without its window: which
// execute time is chosen after a remembered one, the previous/next buttons,
// the text a result file shows (its ".rtf" companion, the separator, no
// file), and the lists over a small stored-results folder.
#include "devicedata/ShowCommandPanel.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace devicedata::designreader;

namespace {

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::vector<ShowCommandRun> Runs(std::initializer_list<const char*> times) {
    std::vector<ShowCommandRun> out;
    for (const char* t : times)
        out.push_back({t, ""});
    return out;
}

} // namespace

TEST(ShowCommandPanelTest, TheTimeChosenIsTheFirstAfterTheRememberedOne) {
    const struct {
        std::vector<ShowCommandRun> times;
        std::string remembered;
        int row;
    } cases[] = {
        {{}, "", -1},
        {Runs({"2026-03-01 10:00:00", "2026-03-02 10:00:00"}), "", 0},
        {Runs({"2026-03-01 10:00:00", "2026-03-02 10:00:00", "2026-03-03 10:00:00"}), "2026-03-02 10:00:00",
         2},
        {Runs({"2026-03-01 10:00:00", "2026-03-02 10:00:00"}), "2026-03-01 12:00:00", 1},
        // Nothing later: the first.
        {Runs({"2026-03-01 10:00:00", "2026-03-02 10:00:00"}), "2026-04-01 00:00:00", 0},
        // Case does not count: "run B" is not after "RUN b".
        {Runs({"run B", "run c"}), "RUN b", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShowCommandPanel::TimeRowAfter(c.times, c.remembered), c.row) << c.remembered;
}

TEST(ShowCommandPanelTest, TheButtonsFollowTheTimeChosen) {
    const struct {
        int count, row;
        bool previous, next;
    } cases[] = {
        {0, -1, false, false}, {1, 0, false, false}, {3, -1, false, false},
        {3, 0, false, true},   {3, 1, true, true},   {3, 2, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShowCommandPanel::PreviousEnabled(c.count, c.row), c.previous) << c.count << " " << c.row;
        EXPECT_EQ(ShowCommandPanel::NextEnabled(c.count, c.row), c.next) << c.count << " " << c.row;
    }
}

TEST(ShowCommandPanelTest, AResultShowsItsCompanionOrItsTextBeforeTheSeparator) {
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    Write(root / "plain.txt", "line 1\r\nline 2\r\n");
    Write(root / "cut.txt", std::string("shown\r\n") + kResultSeparator + "kept by the tool\r\n");
    Write(root / "rich.txt", "the plain copy\r\n");
    Write(root / "rich.txt.rtf",
          "{\\rtf1\\ansi{\\fonttbl{\\f0 Courier;}}{\\colortbl;\\red255\\green0\\blue0;}"
          "\\f0 SSH \\b Enabled\\b0  - version 2.0\\par caf\\'e9 \\{x\\}}");
    const struct {
        std::string file;
        std::string shown;
    } cases[] = {
        {"plain.txt", "line 1\r\nline 2\r\n"},
        {"cut.txt", "shown\r\n"},
        {"rich.txt", "SSH Enabled - version 2.0\ncaf\xe9 {x}"},
        {"missing.txt", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShowCommandPanel::ResultText((root / c.file).string()), c.shown) << c.file;
    EXPECT_EQ(ShowCommandPanel::ResultText(""), "");
}

TEST(ShowCommandPanelTest, TheListsFollowTheFolderDeviceAndCommandChosen) {
    QTemporaryDir dir;
    const fs::path data = fs::path(dir.path().toStdString()) / "MapData";
    Write(data / "Run B" / "R2.show" / "show users.txt", "R2 users\n");
    Write(data / "Run A" / "R1.show" / "show ip ssh.txt", "R1 ssh\n");
    Write(data / "Run A" / "R1.show" / "show users.txt", "R1 users\n");
    Write(data / "Run A" / "R2.show" / "show ip ssh.txt", "R2 ssh\n");
    fs::create_directories(data / "Empty");

    const std::vector<ShowCommandFolder> folders = ShowCommandPanel::FoldersOf(data);
    ASSERT_EQ(folders.size(), 2u) << "a folder without results is not offered";
    EXPECT_EQ(folders[0].name, "Run A");
    EXPECT_EQ(folders[1].name, "Run B");

    ShowCommandPanel panel;
    // The device asked for first is chosen when the folder has it.
    panel.SetFolders(folders, "R2");
    panel.ChooseFolder(0, false);
    EXPECT_EQ(panel.Device(), "R2");
    panel.SetFolders(folders, "R9");
    panel.ChooseFolder(0, false);
    EXPECT_EQ(panel.Devices(), (std::vector<std::string>{"R1", "R2"}));
    EXPECT_EQ(panel.DeviceRow(), 0);
    ASSERT_EQ(panel.Commands().size(), 2u);
    EXPECT_EQ(panel.Commands()[0].title, "show ip ssh");
    EXPECT_EQ(panel.CommandRow(), 0);
    ASSERT_EQ(panel.Times().size(), 1u);
    EXPECT_EQ(panel.TimeRow(), 0);
    EXPECT_FALSE(panel.CanGoPrevious());
    EXPECT_FALSE(panel.CanGoNext());
    EXPECT_EQ(panel.Result(), "R1 ssh\n");

    panel.ChooseCommand(1);
    EXPECT_EQ(panel.Result(), "R1 users\n");
    // The next device keeps the command chosen when it has it, else row 0.
    panel.ChooseDevice(1);
    EXPECT_EQ(panel.Command(), "show ip ssh");
    EXPECT_EQ(panel.Result(), "R2 ssh\n");

    // The program's own refresh keeps the device; the engineer's change of
    // folder forgets it.
    panel.ChooseFolder(1, false);
    EXPECT_EQ(panel.Device(), "R2");
    EXPECT_EQ(panel.Result(), "R2 users\n");
    panel.ChooseFolder(0, false);
    EXPECT_EQ(panel.Device(), "R2");
    panel.ChooseFolder(0, true);
    EXPECT_EQ(panel.Device(), "R1");

    // A result file gone by the time it is chosen: the editor stays empty.
    fs::remove(data / "Run A" / "R1.show" / "show users.txt");
    panel.ChooseCommand(1);
    EXPECT_EQ(panel.ResultFile(), "");
    EXPECT_EQ(panel.Result(), "");
}
