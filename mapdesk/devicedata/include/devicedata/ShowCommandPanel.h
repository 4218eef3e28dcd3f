// What the best-practice page's show-command panel holds: the data folders
// stored with a sample map, the devices of the chosen folder that have
// stored output, that device's commands, the execute times of the chosen
// command, the enabling of the previous/next buttons and the text shown.
// The page's window only mirrors it.
#pragma once

#include "notepanel/StoredShowResults.h"

#include <filesystem>
#include <string>
#include <vector>

namespace devicedata::designreader {

// Between a stored result and anything its tool kept after it.
inline constexpr const char* kResultSeparator = "\r\n\r\n-- 0x#0x$0xa0xb0x$0x# --\r\n\r\n";

struct ShowCommandFolder {
    std::string name;
    std::string path;
};

// One execute time of a command and the file of its result.
struct ShowCommandRun {
    std::string time;
    std::string path;
};

class ShowCommandPanel {
public:
    // The data folders a map page keeps its show-command results in: the
    // page's map-data folder itself when it holds results, then each of its
    // folders that does, by name.
    static std::vector<ShowCommandFolder> FoldersOf(const std::filesystem::path& mapDataFolder);
    // The row of the first time that sorts (case-insensitively) after the
    // remembered one; 0 when none does or nothing is remembered; -1 for no
    // times.
    static int TimeRowAfter(const std::vector<ShowCommandRun>& times, const std::string& remembered);
    // Whether "To previous result" and "To next result" are enabled with
    // the row chosen among count times (-1: none).
    static bool PreviousEnabled(int count, int row) { return row > 0 && row < count; }
    static bool NextEnabled(int count, int row) { return row >= 0 && row + 1 < count; }
    // The text a result file shows: its ".rtf" companion's text when there is
    // one, else the file's text up to the separator; empty without a file.
    static std::string ResultText(const std::string& resultFile);
    // The plain text of a rich-text document.
    static std::string RichTextToPlain(const std::string& rtf);

    // A new set of folders (another sample map); forgets the choices but for
    // the device to choose first.
    void SetFolders(std::vector<ShowCommandFolder> folders, const std::string& device = "");
    const std::vector<ShowCommandFolder>& Folders() const { return m_folders; }
    int FolderRow() const { return m_folderRow; }
    // The folder chosen; an engineer's change forgets the remembered time,
    // the device and the command. Then the device list is filled and the
    // remembered device (else row 0) chosen.
    void ChooseFolder(int row, bool byUser);

    const std::vector<std::string>& Devices() const { return m_devices; }
    int DeviceRow() const { return m_deviceRow; }
    const std::string& Device() const { return m_device; }
    // The device chosen: its commands are listed and the remembered command
    // (else row 0) chosen. The row handled last is not handled again.
    void ChooseDevice(int row);

    const std::vector<notepanel::StoredOutput>& Commands() const { return m_commands; }
    int CommandRow() const { return m_commandRow; }
    const std::string& Command() const { return m_command; }
    void ChooseCommand(int row);

    const std::vector<ShowCommandRun>& Times() const { return m_times; }
    int TimeRow() const { return m_timeRow; }
    // An engineer's choice of time (the combo, previous, next) is remembered.
    void ChooseTime(int row);
    bool CanGoPrevious() const { return PreviousEnabled(static_cast<int>(m_times.size()), m_timeRow); }
    bool CanGoNext() const { return NextEnabled(static_cast<int>(m_times.size()), m_timeRow); }
    void Previous();
    void Next();

    const std::string& RememberedTime() const { return m_rememberedTime; }
    // The result file shown (empty: none) and its text.
    const std::string& ResultFile() const { return m_resultFile; }
    const std::string& Result() const { return m_result; }

private:
    void FillTimes();
    void ShowResult();

    std::vector<ShowCommandFolder> m_folders;
    int m_folderRow = -1;
    std::vector<std::string> m_devices;
    int m_deviceRow = -1;
    std::string m_device;
    std::vector<notepanel::StoredOutput> m_commands;
    int m_commandRow = -1;
    std::string m_command;
    std::vector<ShowCommandRun> m_times;
    int m_timeRow = -1;
    std::string m_rememberedTime;
    std::string m_resultFile, m_result;
};

} // namespace devicedata::designreader
