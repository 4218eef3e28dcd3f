// The show-command panel's lists and choices over the stored results.
#include "devicedata/ShowCommandPanel.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <strings.h>
#include <system_error>

namespace devicedata::designreader {

namespace fs = std::filesystem;
using notepanel::StoredShowResults;

namespace {

// A stored result was taken when its file was written.
std::string TimeOfFile(const std::string& path) {
    std::error_code ec;
    const fs::file_time_type written = fs::last_write_time(path, ec);
    // A file whose time cannot be read still gets its row, with an empty time.
    if (ec)
        return {};
    // The file clock may have another epoch and a finer resolution than the system clock, so the
    // time is converted and then cut to the duration to_time_t accepts.
    const std::time_t t = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(
            std::chrono::file_clock::to_sys(written)));
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    // Year first and fixed widths make text order the same as time order, which TimeRowAfter
    // depends on when it compares strings.
    return std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local) ? text : "";
}

bool ReadText(const std::string& path, std::string& text) {
    std::string why;
    // The reason for a failure is dropped; callers learn only that there is no text.
    return !path.empty() && StoredShowResults::Read(path, text, why);
}

} // namespace

std::vector<ShowCommandFolder> ShowCommandPanel::FoldersOf(const fs::path& mapDataFolder) {
    std::vector<ShowCommandFolder> out;
    std::error_code ec;
    // An empty or missing folder gives an empty list and no error.
    if (mapDataFolder.empty() || !fs::is_directory(mapDataFolder, ec))
        return out;
    // The map's own folder comes first when it holds results itself, ahead of the sorted
    // subfolders.
    if (!StoredShowResults::DevicesIn(mapDataFolder.string()).empty())
        out.push_back({mapDataFolder.filename().string(), mapDataFolder.string()});
    std::vector<ShowCommandFolder> named;
    for (const auto& entry : fs::directory_iterator(mapDataFolder, ec)) {
        const std::string name = entry.path().filename().string();
        // Folders ending in ".show" are not offered as choices, and neither are those without
        // devices.
        if (entry.is_directory(ec) && !name.ends_with(".show") &&
            !StoredShowResults::DevicesIn(entry.path().string()).empty())
            named.push_back({name, entry.path().string()});
    }
    std::sort(named.begin(), named.end(),
              [](const ShowCommandFolder& a, const ShowCommandFolder& b) { return a.name < b.name; });
    out.insert(out.end(), named.begin(), named.end());
    return out;
}

int ShowCommandPanel::TimeRowAfter(const std::vector<ShowCommandRun>& times, const std::string& remembered) {
    // -1 stands for no row, which ShowResult takes as nothing to show.
    if (times.empty())
        return -1;
    // Finds the first time strictly later than the remembered one. With times 09:00 and 11:00 and
    // 10:00 remembered, the answer is row 1; with 11:00 remembered nothing is later and row 0 is
    // used, as it is when nothing is remembered.
    for (size_t i = 0; i < times.size() && !remembered.empty(); ++i)
        if (strcasecmp(times[i].time.c_str(), remembered.c_str()) > 0)
            return static_cast<int>(i);
    return 0;
}

std::string ShowCommandPanel::ResultText(const std::string& resultFile) {
    std::string text;
    std::error_code ec;
    if (resultFile.empty())
        return text;
    const std::string companion = resultFile + ".rtf";
    // A rich text companion takes precedence: for "a.txt" that is "a.txt.rtf". If it exists but
    // cannot be read the result is empty; the plain file is not tried instead.
    if (fs::is_regular_file(companion, ec))
        return ReadText(companion, text) ? RichTextToPlain(text) : std::string();
    if (!ReadText(resultFile, text))
        return {};
    // Only the text before the first separator is the result; without a separator the whole file
    // is.
    if (const size_t cut = text.find(kResultSeparator); cut != std::string::npos)
        text.resize(cut);
    return text;
}

// Walks the text once with a stack that has one entry for each open group, saying whether its text
// is passed over. The bottom entry stands for the text outside all groups.
std::string ShowCommandPanel::RichTextToPlain(const std::string& rtf) {
    std::string out;
    // Groups whose text is not the document's (font and colour tables,
    // "\*" destinations) are passed over whole.
    std::vector<bool> skipping{false};
    const size_t n = rtf.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = rtf[i];
        if (c == '{') {
            // A group inherits the state of the one around it, so anything nested in a skipped
            // table is skipped too.
            skipping.push_back(skipping.back());
            continue;
        }
        if (c == '}') {
            // The bottom entry is never removed, so a surplus closing brace cannot leave the stack
            // empty.
            if (skipping.size() > 1)
                skipping.pop_back();
            continue;
        }
        // Raw line ends only lay out the RTF source; real breaks come from \par and \line.
        if (c == '\r' || c == '\n')
            continue;
        if (c != '\\') {
            if (!skipping.back())
                out += c;
            continue;
        }
        if (++i >= n)
            break;
        const char next = rtf[i];
        // An escaped backslash or brace is ordinary text and must not open or close a group.
        if (next == '\\' || next == '{' || next == '}') {
            if (!skipping.back())
                out += next;
            continue;
        }
        if (next == '*') {
            skipping.back() = true;
            continue;
        }
        if (next == '\'') {
            if (i + 2 < n) {
                const int value = std::stoi(rtf.substr(i + 1, 2), nullptr, 16);
                if (!skipping.back())
                    out += static_cast<char>(value);
                // Leaves i on the second digit, which the loop then steps past: \'41 adds the
                // single character A.
                i += 2;
            }
            continue;
        }
        // Other control symbols are a single character long and add nothing.
        if (!std::isalpha(static_cast<unsigned char>(next)))
            continue;
        size_t end = i;
        while (end < n && std::isalpha(static_cast<unsigned char>(rtf[end])))
            ++end;
        const std::string word = rtf.substr(i, end - i);
        // A control word may carry a number, as in \li-360; it belongs to the word and is dropped
        // with it.
        if (end < n && (rtf[end] == '-' || std::isdigit(static_cast<unsigned char>(rtf[end])))) {
            ++end;
            while (end < n && std::isdigit(static_cast<unsigned char>(rtf[end])))
                ++end;
        }
        // One space ends a control word and is not text; a second space would be kept.
        if (end < n && rtf[end] == ' ')
            ++end;
        // The loop adds one again, so i stops just before the next character. In "\tab x" the word
        // ends at 4, the space moves end to 5, i becomes 4 and the loop goes on at x.
        i = end - 1;
        if (word == "fonttbl" || word == "colortbl" || word == "stylesheet" || word == "info" ||
            word == "pict")
            skipping.back() = true;
        else if (skipping.back())
            continue;
        else if (word == "par" || word == "line")
            out += '\n';
        else if (word == "tab")
            out += '\t';
    }
    return out;
}

// Replaces the folder list and clears every choice but the device, which is kept as the one to
// look for. Nothing is selected until ChooseFolder is called, and only a call with byUser false
// still finds that device.
void ShowCommandPanel::SetFolders(std::vector<ShowCommandFolder> folders, const std::string& device) {
    m_folders = std::move(folders);
    m_folderRow = -1;
    m_rememberedTime.clear();
    m_device = device;
    m_command.clear();
    m_devices.clear();
    m_deviceRow = -1;
    m_commands.clear();
    m_commandRow = -1;
    m_times.clear();
    m_timeRow = -1;
    m_resultFile.clear();
    m_result.clear();
}

void ShowCommandPanel::ChooseFolder(int row, bool byUser) {
    if (row < 0 || row >= static_cast<int>(m_folders.size()))
        return;
    m_folderRow = row;
    // A choice by the user drops the remembered device, command and time; otherwise they are kept
    // and looked for in the new folder.
    if (byUser) {
        m_rememberedTime.clear();
        m_device.clear();
        m_command.clear();
    }
    m_commands.clear();
    m_commandRow = -1;
    m_times.clear();
    m_timeRow = -1;
    m_resultFile.clear();
    m_result.clear();
    m_devices = StoredShowResults::DevicesIn(m_folders[row].path);
    // Has to be reset before ChooseDevice, which ignores a row that is already current.
    m_deviceRow = -1;
    if (m_devices.empty())
        return;
    const auto it = std::find(m_devices.begin(), m_devices.end(), m_device);
    // If the remembered device is not in this folder the first one is taken, and ChooseDevice then
    // remembers that one.
    ChooseDevice(it == m_devices.end() ? 0 : static_cast<int>(it - m_devices.begin()));
}

void ShowCommandPanel::ChooseDevice(int row) {
    if (row < 0 || row >= static_cast<int>(m_devices.size()) || row == m_deviceRow)
        return;
    m_deviceRow = row;
    m_device = m_devices[row];
    // Needs a chosen folder, as m_folderRow is used as an index without a check.
    m_commands = StoredShowResults::OfDevice(m_folders[m_folderRow].path, m_device);
    m_commandRow = -1;
    if (m_commands.empty()) {
        // With no command chosen, FillTimes only clears the times and the result.
        FillTimes();
        return;
    }
    // The last command title is looked for on the new device, so moving between devices stays on
    // the same command. The first command is the fallback, and of equal titles the last is taken.
    int wanted = 0;
    for (size_t i = 0; i < m_commands.size(); ++i)
        if (m_commands[i].title == m_command)
            wanted = static_cast<int>(i);
    ChooseCommand(wanted);
}

void ShowCommandPanel::ChooseCommand(int row) {
    if (row < 0 || row >= static_cast<int>(m_commands.size()) || row == m_commandRow)
        return;
    m_commandRow = row;
    m_command = m_commands[row].title;
    FillTimes();
}

void ShowCommandPanel::FillTimes() {
    m_times.clear();
    m_timeRow = -1;
    if (m_deviceRow < 0 || m_commandRow < 0) {
        m_resultFile.clear();
        m_result.clear();
        return;
    }
    // The store keeps one result of a command: the one last taken.
    const notepanel::StoredOutput& output = m_commands[m_commandRow];
    m_times.push_back({TimeOfFile(output.path), output.path});
    // Having a single row, this picks row 0 whatever time is remembered.
    m_timeRow = TimeRowAfter(m_times, m_rememberedTime);
    ShowResult();
}

void ShowCommandPanel::ChooseTime(int row) {
    if (row < 0 || row >= static_cast<int>(m_times.size()))
        return;
    m_timeRow = row;
    // Only an explicit choice of time is remembered; the row FillTimes picks is not.
    m_rememberedTime = m_times[row].time;
    ShowResult();
}

void ShowCommandPanel::Previous() {
    if (CanGoPrevious())
        ChooseTime(m_timeRow - 1);
}

void ShowCommandPanel::Next() {
    if (CanGoNext())
        ChooseTime(m_timeRow + 1);
}

void ShowCommandPanel::ShowResult() {
    // Cleared first, so a missing row or file leaves an empty result and not the previous one.
    m_resultFile.clear();
    m_result.clear();
    if (m_deviceRow < 0 || m_commandRow < 0 || m_timeRow < 0)
        return;
    std::error_code ec;
    const std::string& path = m_times[m_timeRow].path;
    if (!fs::is_regular_file(path, ec))
        return;
    // The path is set even if the text then turns out empty, so an existing file can be told from
    // a missing one.
    m_resultFile = path;
    m_result = ResultText(path);
}

} // namespace devicedata::designreader
