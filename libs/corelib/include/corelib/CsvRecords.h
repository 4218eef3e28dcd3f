// CSV files of records: one record a line, cells joined
// by commas. A cell that holds a comma, a quote, a line break or blanks at
// either end is written in double quotes with its quotes doubled, so that
// reading the file back gives every cell exactly as it was written. A
// quoted cell may span lines.
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace csv {

// One cell as written: quoted only when it needs to be.
std::string QuoteCsvCell(const std::string& cell);
// The cells of one record joined by commas, without a line end.
std::string JoinCsvRecord(const std::vector<std::string>& cells);

// The text of the next record: up to the line end that is outside quotes
// (LF or CR LF, not part of the text). False at the end of the input.
// line is increased by the number of lines the record spans.
bool ReadCsvRecordText(std::istream& in, std::string& text, int* line = nullptr);
// The cells of a record's text: quoted cells unquoted, doubled quotes made
// single; an empty text is one empty cell.
std::vector<std::string> SplitCsvRecord(const std::string& text);
// Both in one: the cells of the next record.
bool ReadCsvRecord(std::istream& in, std::vector<std::string>& cells, int* line = nullptr);

// Blanks (space, tab) at both ends of a record's text removed.
std::string TrimCsvRecordText(const std::string& text);

} // namespace csv
