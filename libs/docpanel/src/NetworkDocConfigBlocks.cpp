// The blocks of the devices' configurations and data: the configuration
// texts with their archive, the device details, the configuration changes
// between two data folders and the stored show commands.
#include "docpanel/NetworkDocGenerator.h"

#include "NetworkDocColumns.h"
#include "docpanel/DocpanelTexts.h"

#include <algorithm>
#include <filesystem>

namespace docpanel {

namespace {

// What ZipConfigFiles says when no selected device has a configuration file.
constexpr const char* kActionNoFiles = "No Files.";

// Counts a last line that has no newline as well: "a\nb" has one newline and gives 1 + 1 = 2, and
// "a\nb\n" has two and gives 2 + 0 = 2. An empty text must be answered first, since back() needs
// at least one character.
int LineCount(const std::string& text) {
    if (text.empty())
        return 0;
    return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + (text.back() == '\n' ? 0 : 1);
}

// A folder as the archive wants it: ended by the separator.
std::string FolderPrefix(const std::string& folder) {
    // The preferred separator is a wide character on Windows, hence the cast to char. A folder
    // that already ends in "/" is also accepted as it stands, as Windows takes both separators.
    const char separator = static_cast<char>(std::filesystem::path::preferred_separator);
    return !folder.empty() && (folder.back() == separator || folder.back() == '/') ? folder
                                                                                   : folder + separator;
}

// A name given with the folder wins; otherwise the last part of the path serves, so "/data/day1"
// is shown as "day1". The result also goes into captions and archive names.
std::string FolderName(const DocDataFolder& folder) {
    return folder.name.empty() ? std::filesystem::path(folder.path).filename().string() : folder.name;
}

// A part table as rows: the key, then its values a line each.
std::vector<DocRow> PartRows(const PartTable& table) {
    std::vector<DocRow> rows;
    for (const auto& [key, values] : table) {
        // Empty values are dropped so that they make no blank lines in the cell. The key keeps its
        // row even when no value is left, with an empty second cell.
        std::vector<std::string> shown;
        for (const std::string& v : values)
            if (!v.empty())
                shown.push_back(v);
        rows.push_back({key, Join(shown, "\n")});
    }
    return rows;
}

} // namespace

// Takes two steps, the texts and the archive, and CountSteps counts the same two. Missing texts
// stop the run or leave the block out, while an archive that is not available yet costs just the
// attachment.
void NetworkDocGenerator::Configurations(DocumentModel& m) {
    const DocBlock b = DocBlock::Configurations;
    m.AddHeading(1, BlockCaption(b));
    Step("Configurations");
    std::vector<std::string> devices, texts;
    // Fills two parallel lists, a device and its text at the same index. On false, NotIncluded
    // either notes a "not yet" answer, or throws when there is another error text; Fail is reached
    // when no text was left at all.
    if (!action_.FillDesignReaderVariables(devices, texts, {}, true)) {
        if (NotIncluded(b, "the selected devices"))
            return;
        Fail(b, "the selected devices", "");
    }
    std::vector<DocRow> rows;
    // The index is checked against texts because that list may be the shorter one: a device
    // without a text gets 0 lines here and a sentence instead of its configuration below.
    for (std::size_t i = 0; i < devices.size(); ++i)
        rows.push_back({devices[i], std::to_string(i < texts.size() ? LineCount(texts[i]) : 0)});
    m.AddTable("Configuration files of the selected devices", kConfigHeader, rows);
    for (std::size_t i = 0; i < devices.size(); ++i) {
        m.AddHeading(2, devices[i]);
        m.AddParagraph(i < texts.size() && !texts[i].empty() ? texts[i]
                                                             : "The device has no configuration file.");
    }
    Step("Configurations: archive");
    std::string archive;
    if (action_.ZipConfigFiles(archive, true)) {
        // Success with an empty archive path means there is nothing to attach, and the block ends
        // without a word about it.
        if (!archive.empty()) {
            int icon = -1;
            const bool found = action_.GetZipIconId(icon);
            m.AddAttachment({archive, kConfigArchiveName, kConfigArchiveCaption, Icon(found, icon)});
        }
        return;
    }
    // No device with a file: no archive, and the block says so.
    if (LastError() == kActionNoFiles) {
        // This answer has to be recognised before ItemNotIncluded sees it, because any text that
        // is not a "not yet" message makes that method throw and would end the whole run.
        m.AddParagraph(kNoConfigFiles);
        return;
    }
    // A false result here means that no error text was set, so Fail is called without a reason and
    // puts in its stock sentence.
    if (!ItemNotIncluded(b, kConfigArchiveName, "the selected devices"))
        Fail(b, "the selected devices", "");
}

// Walks the devices and, for each one, the three part tables below. One step per device is taken,
// as CountSteps expects, and a part that has no rows is skipped rather than shown as an empty
// table.
void NetworkDocGenerator::DeviceDetails(DocumentModel& m) {
    const DocBlock b = DocBlock::DeviceDetails;
    m.AddHeading(1, BlockCaption(b));
    struct Part {
        int (INetworkDocAction::*fill)(const std::string&, PartTable&);
        const char* caption;
        std::vector<std::string> header;
    };
    // Pairs a fill method of the action with its caption and header, so a further part needs just
    // another entry here. The captions end in a blank because the device's name is put right after
    // them.
    const Part parts[] = {
        {&INetworkDocAction::FillDevicePartTable0, "General information of ", {"Item", "Value"}},
        {&INetworkDocAction::FillDevicePartTable1,
         "Interfaces of ",
         {"Interface", "Address and Description"}},
        {&INetworkDocAction::FillDevicePartTable2, "Neighbours of ", {"Interface", "Neighbours"}},
    };
    for (const std::string& d : devices_) {
        Step("Device details: " + d);
        m.AddHeading(2, d);
        bool any = false;
        for (const Part& p : parts) {
            PartTable table;
            // The number the fill method returns is not used: the error text and the table tell
            // the outcome. The text must therefore be cleared before each part, or one left by the
            // part before would be charged to this one.
            ClearError();
            (action_.*p.fill)(d, table);
            if (NotIncluded(b, "device " + d))
                return;
            if (table.empty())
                continue;
            any = true;
            m.AddTable(p.caption + d, p.header, PartRows(table));
        }
        if (!any)
            m.AddParagraph(kNoDeviceDetails);
    }
}

// Compares in three steps: the devices' configurations, the archives of both folders and the route
// tables. Errors weigh differently: a "not yet" answer to the comparison drops the block, whereas
// one to the archives or any route-table error is just listed.
void NetworkDocGenerator::ConfigChanges(DocumentModel& m) {
    const DocBlock b = DocBlock::ConfigChanges;
    const DocOptions& o = request_.options;
    m.AddHeading(1, BlockCaption(b));
    // Leaves before the first Step, in line with CountSteps, which counts 0 steps when
    // ComparesFolders is false.
    if (!ComparesFolders()) {
        m.AddParagraph(kTwoFoldersNeeded);
        return;
    }
    const std::string first = FolderName(o.firstFolder), second = FolderName(o.secondFolder);
    const std::string what = "the data folders " + first + " and " + second;
    m.AddParagraph("Compared: " + first + " (" + o.firstFolder.path + ") and " + second + " (" +
                   o.secondFolder.path + ").");

    Step("Configuration changes");
    std::vector<CompareRow> compared;
    std::vector<std::string> changed;
    // Zero stands both for no compared devices and for a failed call, and the error text tells
    // them apart. Without a text the block goes on, so the archives and route tables are still
    // made.
    if (action_.CompareDeviceConfigs(o.firstFolder.path, o.secondFolder.path, compared, changed) == 0) {
        if (NotIncluded(b, what))
            return;
        m.AddParagraph(kNoComparedDevices);
    } else {
        std::vector<DocRow> rows;
        for (const CompareRow& r : compared)
            rows.push_back({r.device, r.changed});
        m.AddTable("Configuration changes from " + first + " to " + second, kChangedHeader, rows);
    }
    if (!changed.empty()) {
        std::vector<DocRow> files;
        // The comparison may have succeeded and still left a text behind, which the check inside
        // the loop would take for a failure of the first device.
        ClearError();
        for (const std::string& d : changed) {
            const std::string a = action_.GetDeviceConfigFilePath(o.firstFolder.path, d);
            const std::string z = action_.GetDeviceConfigFilePath(o.secondFolder.path, d);
            if (NotIncluded(b, "device " + d))
                return;
            files.push_back({d, a, z});
        }
        m.AddTable("Configuration files of the changed devices", {"Device", first, second}, files);
    }

    Step("Configuration changes: archives");
    std::string firstZip, secondZip;
    if (action_.ZipFolder(FolderPrefix(o.firstFolder.path), FolderPrefix(o.secondFolder.path), firstZip,
                          secondZip)) {
        int icon = -1;
        const bool found = action_.GetZipIconId(icon);
        const DocIcon zip = Icon(found, icon);
        m.AddAttachment({firstZip, first + ".zip", "Data folder " + first, zip});
        m.AddAttachment({secondZip, second + ".zip", "Data folder " + second, zip});
    } else if (!ItemNotIncluded(b, "Archives of " + first + " and " + second, what)) {
        // Reached when the archiving failed without an error text. The last argument keeps this an
        // omission of one item, so the comparison already written stays in the document.
        Omit(b, "Archives of " + first + " and " + second + ": " + kFoldersNotArchived, false);
    }

    // The route tables go to the route-table module; what it cannot take is
    // listed, and the rest of the block stays.
    Step("Configuration changes: route tables");
    const int handed = action_.GetRouteTableData(o.firstFolder.path, o.secondFolder.path, 0, 0);
    if (handed == 0) {
        // NotIncluded is avoided on purpose here: it would throw for an ordinary error, while this
        // text is put in the list of omissions, whatever it says.
        const std::string error = LastError();
        Omit(b, kRouteTablesItem + (error.empty() ? std::string(kRouteTablesFailed) : error), false);
    } else {
        m.AddParagraph(kRouteTablesHanded + std::to_string(handed) + ".");
    }
}

void NetworkDocGenerator::ShowCommands(DocumentModel& m) {
    const DocBlock b = DocBlock::ShowCommands;
    const DocOptions& o = request_.options;
    m.AddHeading(1, BlockCaption(b));
    if (o.showFolder.path.empty()) {
        m.AddParagraph(kNoShowFolder);
        return;
    }
    const std::string folder = FolderName(o.showFolder);
    const std::string what = "the data folder " + folder;
    // Run applies the same test when it builds the parameters for LoadMaps. The typed command
    // names travel there; the calls below get just this flag, so both tests must stay alike.
    const bool all = o.showCommands.empty() || o.showCommands == kAllCommands;
    Step("Show commands");
    ShowCommandMap results;
    if (!action_.GetShowCommandResults(results, all, 0)) {
        if (NotIncluded(b, what))
            return;
        // An unknown folder answers false without a text.
        m.AddParagraph(kShowFolderUnknown + folder + ".");
        // No archive is made on this path. The step is still taken because CountSteps has counted
        // two for this block, and the progress would otherwise stay one behind.
        Step("Show commands: archive");
        return;
    }
    if (results.empty()) {
        m.AddParagraph(kNoShowResults + folder + ".");
    } else {
        std::vector<DocRow> rows;
        for (const auto& [device, commands] : results)
            rows.push_back({device, Join(commands, "\n")});
        m.AddTable("Show commands stored in " + folder, kShowCommandHeader, rows);
    }
    Step("Show commands: archive");
    std::string archive;
    // A "not yet" answer leaves out the archive alone and keeps the table above. Other errors stop
    // the run, with the stock reason if there is no text.
    if (!action_.ZipShowCommandResults(archive, all, 0)) {
        if (!ItemNotIncluded(b, kShowArchiveName, what))
            Fail(b, what, "");
        return;
    }
    if (!archive.empty()) {
        int icon = -1;
        const bool found = action_.GetZipIconId(icon);
        m.AddAttachment(
            {archive, kShowArchiveName, "Show-command results stored in " + folder, Icon(found, icon)});
    }
}

} // namespace docpanel
