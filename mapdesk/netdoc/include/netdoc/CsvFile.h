// The CSV files the documentation actions hand out: comma-separated cells,
// CR LF line ends; a cell with a comma, a quote or a line break is quoted
// with its quotes doubled, and a cell a spreadsheet would run as a formula
// (starting with "=", "+", "-", "@", a tab or a carriage return) is written
// as text: a single quote before it, and quoted.
#pragma once

#include <string>
#include <vector>

namespace netdoc {

class CsvFile {
public:
    // quoted: quote the cell whatever it holds.
    static std::string Cell(const std::string& text, bool quoted = false);
    static std::string Line(const std::vector<std::string>& cells);
    // The header line, then one line per row; false when the file cannot be written whole.
    static bool Write(const std::string& path, const std::vector<std::string>& header,
                      const std::vector<std::vector<std::string>>& rows);
};

} // namespace netdoc
