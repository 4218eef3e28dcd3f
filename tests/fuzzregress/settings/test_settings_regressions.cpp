// Inputs that once made the settings reader, the show-table and configuration
// parsers or the import's per-file reader fail, fed to them again: each is
// read without a crash, and a settings write changes its own key and line alone.
#include "IniLines.h"
#include "Regressions.h"

#include "corelib/AtomicFile.h"
#include "corelib/CConf.h"
#include "corelib/StrFormat.h"
#include "devstock/NetworkImport.h"
#include "netprims/DeviceConfig.h"
#include "netprims/ShowOutput.h"
#include "netprims/ShowTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace fs = std::filesystem;

namespace {

using Settings = std::map<std::pair<std::string, std::string>, std::string>;

// Reads the file through a CConf of its own, so what comes back is what the file now holds and not
// what an earlier object remembers. Section and key are lower-cased, so names that differ only in
// case share one entry and the last one read gives its value.
Settings Snapshot(const fs::path& file) {
    CConf conf(file.string());
    Settings all;
    for (const std::string& section : conf.GetAllSectionNames())
        for (const std::string& key : conf.GetIniSectionAllKey(section))
            all[{StlHelper::toLower(section), StlHelper::toLower(key)}] = conf.GetStringValue(section, key);
    return all;
}

// The folder is emptied on each call, so nothing from an earlier input is left in it. MAPDESK_HOME
// must be set before the call.
fs::path Scratch(const std::string& name) {
    const fs::path folder = fs::path(std::getenv("MAPDESK_HOME")) / "fuzzregress" / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// A skipped line is quoted from the text, at a line the text has.
template <typename T> void ExpectIssuesInText(const ParseResult<T>& r, const std::string& text) {
    // One more than the newlines: "a\nb" gives 2, "a\n" also gives 2 because the empty rest after
    // the last newline counts, and an empty text gives 1.
    const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    for (const ParseIssue& issue : r.issues) {
        EXPECT_GE(issue.lineNo, 1);
        EXPECT_LE(issue.lineNo, lines);
        // An empty quoted line is found in every text, so this check says something only about an
        // issue that quotes characters.
        EXPECT_NE(text.find(issue.line), std::string::npos) << "not in the text: " << issue.line;
    }
}

} // namespace

TEST(SettingsRegressions, WritingEachKeyChangesThatKeyAlone) {
    const auto files = fuzzregress::RegressionFiles("conf");
    ASSERT_FALSE(files.empty());
    for (const fs::path& input : files) {
        SCOPED_TRACE(input.filename().string());
        const std::string text = fuzzregress::ReadAll(input);
        const fs::path file = Scratch("conf") / "settings.ini";
        ASSERT_TRUE(WriteFileAtomicNoSync(file, text));
        // The baseline is what the reader makes of the untouched text, however damaged; the test
        // compares against that reading and not against a list of expected values.
        const Settings original = Snapshot(file);
        for (const auto& [name, value] : original) {
            const auto& [section, key] = name;
            // Put back before each key, so each write starts from the kept input and the changes
            // of earlier rounds don't add up.
            ASSERT_TRUE(WriteFileAtomicNoSync(file, text));
            Settings expected = original;
            if (!CConf(file.string()).SetValue(section, key, "\"changed\""))
                continue; // a name no write could keep is refused, and the file is unchanged
            // The quotes are part of the value: they must come back from the file exactly as they
            // were given to SetValue.
            expected[name] = "\"changed\"";
            EXPECT_EQ(Snapshot(file), expected) << "after writing [" << section << "] " << key;
            // The snapshot can't show a lost comment or a reordered line, so the raw lines before
            // and after the write are compared as well.
            EXPECT_TRUE(fuzzsettings::OneLineChanged(fuzzsettings::IniLines(text),
                                                     fuzzsettings::IniLines(fuzzregress::ReadAll(file))))
                << "more than the line of [" << section << "] " << key << " changed";
        }
    }
}

TEST(SettingsRegressions, ShowTablesReadEveryInput) {
    const auto files = fuzzregress::RegressionFiles("showtables");
    ASSERT_FALSE(files.empty());
    for (const fs::path& input : files) {
        SCOPED_TRACE(input.filename().string());
        const std::string text = fuzzregress::ReadAll(input);
        ExpectIssuesInText(ShowTables::parseRouteTable(text), text);
        ExpectIssuesInText(ShowTables::parseArpTable(text), text);
        ExpectIssuesInText(ShowTables::parseMacTable(text), text);
        ExpectIssuesInText(ShowTables::parseCdpNeighbors(text), text);
        ExpectIssuesInText(ShowTables::parseLldpNeighbors(text), text);
        ExpectIssuesInText(ShowTables::parseSpanningTree(text), text);
    }
}

TEST(SettingsRegressions, ConfigurationsReadEveryInput) {
    const auto files = fuzzregress::RegressionFiles("config");
    ASSERT_FALSE(files.empty());
    for (const fs::path& input : files) {
        SCOPED_TRACE(input.filename().string());
        const std::string text = fuzzregress::ReadAll(input);
        // However broken the text is, the parser must make exactly one entry of it, neither
        // dropping it nor splitting it.
        EXPECT_EQ(DeviceConfigParser::parse(text).entries.size(), 1u);
        // The results of these two calls are not checked; the input passes if both return.
        ShowOutput::Classify("", text);
        ShowOutput::HostNameOf(text);
    }
}

TEST(SettingsRegressions, ImportReadsEveryFile) {
    const auto files = fuzzregress::RegressionFiles("import");
    ASSERT_FALSE(files.empty());
    for (const fs::path& input : files) {
        SCOPED_TRACE(input.filename().string());
        // Map and report are new for each input, so the checks below see only what this file gave.
        std::map<std::string, ImportedDevice> devices;
        ImportReport report;
        NetworkImport::ReadFileText(input, fuzzregress::ReadAll(input), devices, report);
        for (const auto& [key, device] : devices)
            EXPECT_EQ(QVDataFolder::TableFileName(device.name, DeviceTable::Config).find('/'),
                      std::string::npos);
        // The report must say something about each file, even one that gave no device.
        EXPECT_FALSE(report.Text().empty());
    }
}
