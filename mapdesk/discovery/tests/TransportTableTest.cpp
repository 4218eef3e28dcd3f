// The transport protocols table's reply, files and rules.
#include "discovery/TransportTable.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace discovery::transport;

// The doubled backslashes make this the text backslash, r, backslash, n and not a real CR LF, so a
// reply whose entry ends in real control characters counts as malformed.
const std::string kEnd = "\\r\\n"; // the four characters the service ends an entry with

TEST(TransportReply, WellFormedEntriesAreTakenWhole) {
    // A real line feed follows the first entry's end and nothing follows the second's, so the
    // parser has to accept an entry with or without one.
    const std::string body =
        "\"HTTP\",80,\"TCP\",\"Web\",\"1\"" + kEnd + "\n\"SNMP\",161,\"UDP\",\"\",\"1\"" + kEnd;
    const ParsedTransports got = ParseUpdateReply(body);
    ASSERT_TRUE(got.ok) << got.error;
    ASSERT_EQ(got.records.size(), 2u);
    // The id is 0 and so is the last member, the update exclusion, although the entry's fifth
    // field is "1": that field is not carried into the record.
    EXPECT_EQ(got.records[0], (STransport{0, "HTTP", 80, "TCP", "Web", 0}));
    EXPECT_EQ(got.records[1].description, "") << "an empty description is accepted";
    EXPECT_EQ(got.records[1].port, 161);
}

TEST(TransportReply, AnythingElseTakesNothing) {
    // Most cases put this valid entry before the fault, to show that one bad entry also discards
    // the good ones already read.
    const std::string good = "\"HTTP\",80,\"TCP\",\"Web\",\"1\"" + kEnd;
    const struct {
        const char* what;
        std::string body;
    } cases[] = {
        {"CR LF in place of the four characters", "\"HTTP\",80,\"TCP\",\"Web\",\"1\"\r\n"},
        {"a port above 65535", good + "\"X\",70000,\"TCP\",\"d\",\"1\"" + kEnd},
        {"an error page", "<html>Service unavailable</html>"},
        {"junk after the entries", good + "<html>"},
        {"junk between entries", good + "oops" + good},
        {"port 0", good + "\"X\",0,\"TCP\",\"d\",\"1\"" + kEnd},
        {"a protocol of two words", good + "\"X\",99,\"TCP UDP\",\"d\",\"1\"" + kEnd},
        {"a protocol with a tab", good + "\"X\",99,\"TCP\tx\",\"d\",\"1\"" + kEnd},
    };
    for (const auto& c : cases) {
        const ParsedTransports got = ParseUpdateReply(c.body);
        EXPECT_TRUE(got.records.empty() || !got.ok) << c.what;
        EXPECT_FALSE(got.ok && !got.records.empty()) << c.what;
        EXPECT_FALSE(got.ok) << c.what;
        EXPECT_TRUE(got.records.empty()) << c.what;
        EXPECT_FALSE(got.error.empty()) << c.what;
    }
    EXPECT_FALSE(ParseUpdateReply(good + "oops" + good).ok);
    // Empty input is a success with no records, which a caller can tell from a malformed reply by
    // ok alone.
    const ParsedTransports empty = ParseUpdateReply("");
    EXPECT_TRUE(empty.ok && empty.records.empty()) << "an empty reply has nothing new";
}

TEST(TransportReply, UpdatesLeaveExcludedEntriesAlone) {
    // Keyed by port and protocol, as the lookup below is asked. The last member is the exclusion
    // mark: 1 on FTP keeps its row from being updated.
    const std::map<std::pair<int, std::string>, STransport> known = {
        {{80, "TCP"}, {1, "HTTP", 80, "TCP", "Web", 0}},
        {{21, "TCP"}, {2, "FTP", 21, "TCP", "by hand", 1}},
        {{23, "TCP"}, {3, "Telnet", 23, "TCP", "old", 0}},
    };
    const std::vector<STransport> offered = {
        {0, "http", 80, "TCP", "WEB", 0},    // differs only in case
        {0, "FTP", 21, "TCP", "changed", 0}, // excluded by hand
        {0, "Telnet", 23, "TCP", "new", 0},  // changed
        {0, "SNMP", 161, "UDP", "", 0},      // unknown
    };
    // The lookup returns false for an unknown entry, which makes it new, and otherwise fills out
    // with the stored row to compare against.
    const auto taken = SelectUpdates(offered, [&](int port, const std::string& proto, STransport& out) {
        const auto it = known.find({port, proto});
        if (it == known.end())
            return false;
        out = it->second;
        return true;
    });
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].protocolName, "Telnet");
    EXPECT_EQ(taken[1].protocolName, "SNMP");
}

// A port and protocol the reply holds twice is one entry, and the later
// line is the one that counts.
TEST(TransportReply, AnEntryOfferedTwiceIsTakenOnceAsItsLaterLine) {
    const STransport knownSsh{1, "SSH", 22, "TCP", "", 0};
    const std::vector<STransport> offered = {
        {0, "HTTP", 80, "TCP", "first", 0}, {0, "Secure Shell", 22, "TCP", "", 0},
        {0, "SNMP", 161, "UDP", "", 0},     {0, "www", 80, "tcp", "second", 0},
        {0, "ssh", 22, "TCP", "", 0}, // case only: no change of the known entry
    };
    // out is filled for every port, even where the answer is false, so only the return value says
    // whether a known entry exists.
    const auto taken = SelectUpdates(offered, [&](int port, const std::string&, STransport& out) {
        out = knownSsh;
        return port == 22;
    });
    // Repeats are merged before the comparison with known entries. For port 22 the later "ssh"
    // replaces "Secure Shell" and then equals the known "SSH" but for case, so nothing is left to
    // take. Comparing first would have let "Secure Shell" through.
    ASSERT_EQ(taken.size(), 2u);
    // "TCP" and "tcp" count as the same protocol here. The later line supplies the values but
    // keeps the first line's place, so www still comes before SNMP.
    EXPECT_EQ(taken[0].protocolName + "/" + taken[0].transportProtocol + "/" + taken[0].description,
              "www/tcp/second");
    EXPECT_EQ(taken[1].protocolName, "SNMP");
}

TEST(TransportFiles, HostileCellsSurviveExportAndImport) {
    // Each row strains the quoting differently: a comma and quotes, outer blanks, a leading equals
    // sign, a line break inside a cell, and an empty cell.
    const std::vector<ExportRow> rows = {
        {"1", "HTTP, alt", "8080", "TCP", "say \"hi\""},
        {"2", "  padded  ", "53", "UDP", "=cmd|' /C calc'!A0"},
        {"3", "Multi", "9", "TCP", "two\nlines"},
        {"4", "Empty", "7", "TCP", ""},
    };
    const std::string text = ExportText(rows);
    // With 0 as its start position rfind can match only at the beginning, so this checks that the
    // text starts with the header.
    EXPECT_EQ(text.rfind("ID,Protocol Name,Port Number,Transport Protocol,Description\n", 0), 0u);
    const ParsedTransports back = ParseImportFile(text);
    ASSERT_TRUE(back.ok) << back.error;
    ASSERT_EQ(back.records.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(back.records[i].protocolName, rows[i].name);
        EXPECT_EQ(std::to_string(back.records[i].port), rows[i].port);
        EXPECT_EQ(back.records[i].transportProtocol, rows[i].protocol);
        EXPECT_EQ(back.records[i].description, rows[i].description);
        // Imported rows are marked as excluded, so a later SelectUpdates leaves them as the user's
        // file gave them.
        EXPECT_EQ(back.records[i].updateExclusion, 1);
    }
}

TEST(TransportFiles, BadLinesRefuseTheFileWithTheirNumber) {
    const std::string header = "ID,Protocol Name,Port Number,Transport Protocol,Description\n";
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {header + "1,HTTP,80,TCP,Web\n2,FTP,21\n", "Line 3 has fewer than five fields."},
        {header + "1,HTTP,80,TCP,Web\n2,X,65536,TCP,d\n", "Line 3 has the bad port \"65536\"."},
        {header + "1,X,-1,TCP,d\n", "Line 2 has the bad port \"-1\"."},
        {header + "1,X,0,TCP,d\n", "Line 2 has the bad port \"0\"."},
        {header + "1,\"Two\nlines\",80,TCP,d\n2,X,abc,TCP,d\n", "Line 4 has the bad port \"abc\"."},
    };
    for (const auto& c : cases) {
        const ParsedTransports got = ParseImportFile(c.text);
        EXPECT_FALSE(got.ok) << c.text;
        // The valid HTTP row ahead of the fault is dropped too: a file is imported whole or not at
        // all.
        EXPECT_TRUE(got.records.empty());
        EXPECT_EQ(got.error, c.error);
    }
    // A short header is no error, unlike a short data row: the file reads as ok and its complete
    // HTTP row is ignored.
    const ParsedTransports shortHeader = ParseImportFile("ID,Name\n1,HTTP,80,TCP,Web\n");
    EXPECT_TRUE(shortHeader.ok);
    EXPECT_TRUE(shortHeader.records.empty()) << "a header of fewer than five fields takes nothing";
}

TEST(TransportFiles, ImportTakesOnlyNewNames) {
    const std::vector<STransport> offered = {
        {0, "HTTP", 80, "TCP", "", 1}, {0, "Web", 8080, "TCP", "", 1}, {0, "DNS", 53, "UDP", "", 1}};
    // The callback gives the name already stored for a port and protocol, or false if there is
    // none. Port 80 is stored as HTTP, the offered name, and is dropped; 8080 is stored as "Alt
    // HTTP", so "Web" is taken; 53 is unknown and taken.
    const auto taken = SelectImports(offered, [](int port, const std::string&, std::string& name) {
        if (port == 53)
            return false;
        name = port == 80 ? "HTTP" : "Alt HTTP";
        return true;
    });
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].protocolName, "Web");
    EXPECT_EQ(taken[1].protocolName, "DNS");
}

TEST(TransportRows, ColumnsSortByTheirKind) {
    // The flag before each text outranks the text: a row with it set sorts after one without, and
    // two set flags tie.
    EXPECT_LT(CompareRows(0, false, "", true, ""), 0);
    EXPECT_EQ(CompareRows(0, true, "", true, ""), 0);
    // As text "9" would come after "10", so a negative result proves a numeric comparison.
    EXPECT_LT(CompareRows(3, false, "9", false, "10"), 0) << "ports compare as numbers";
    EXPECT_LT(CompareRows(1, false, "2", false, "11"), 0);
    // Upper case sorts before lower case; a comparison that ignored case would return 0 here.
    EXPECT_LT(CompareRows(2, false, "HTTP", false, "http"), 0) << "names compare with case";
    EXPECT_GT(CompareRows(4, false, "UDP", false, "TCP"), 0);
}

} // namespace
