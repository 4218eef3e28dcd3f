// The tables' CSV records: what other programs' files hold (LF or CR LF
// line ends, quoted cells across lines, blanks) is read as they meant it,
// with the line each record starts on; cells written are read back exactly.
#include "corelib/CsvRecords.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace csv;

namespace {

struct Record {
    std::vector<std::string> cells;
    int startLine;
};

std::vector<Record> ReadAll(const std::string& text) {
    std::istringstream in(text);
    std::vector<Record> out;
    std::vector<std::string> cells;
    int line = 0;
    int start = 1;
    while (ReadCsvRecord(in, cells, &line)) {
        out.push_back({cells, start});
        start = line + 1;
    }
    return out;
}

} // namespace

TEST(TableCsv, RecordsAreReadWithTheLineTheyStartOn) {
    const std::vector<Record> records = ReadAll("a,b\r\n\"x\ny\",\"say \"\"hi\"\"\"\n,\nlast,\"open");
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].cells, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(records[1].cells, (std::vector<std::string>{"x\ny", "say \"hi\""}));
    EXPECT_EQ(records[1].startLine, 2);
    EXPECT_EQ(records[2].cells, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(records[2].startLine, 4);
    EXPECT_EQ(records[3].cells, (std::vector<std::string>{"last", "open"}))
        << "an unclosed quote ends with the file";
    EXPECT_EQ(records[3].startLine, 5);
}

TEST(TableCsv, WrittenCellsReadBackExactly) {
    const std::vector<std::string> cells = {"plain",    "a,b",   "\"quoted\"", "two\nlines", "cr\r\nlf",
                                            "=SUM(A1)", " lead", "trail\t",    "Gerät ☃",    ""};
    for (const std::string& cell : cells)
        EXPECT_EQ(SplitCsvRecord(QuoteCsvCell(cell)), std::vector<std::string>{cell}) << cell;
    const std::string text = JoinCsvRecord(cells) + "\r\n" + JoinCsvRecord({"next"}) + "\r\n";
    const std::vector<Record> records = ReadAll(text);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].cells, cells);
    EXPECT_EQ(records[1].cells, std::vector<std::string>{"next"});
    EXPECT_EQ(QuoteCsvCell("plain"), "plain") << "a cell that needs no quotes gets none";
    EXPECT_EQ(TrimCsvRecordText(" \t" + JoinCsvRecord({" x "}) + " "), "\" x \"");
}
