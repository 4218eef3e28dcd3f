#include "netdoc/CsvFile.h"

#include <fstream>
#include <string_view>

namespace netdoc {

std::string CsvFile::Cell(const std::string& text, bool quoted) {
    // A spreadsheet runs a cell as a formula when it starts with one of these;
    // a leading tab or carriage return is passed over first, so they count too.
    const bool formula =
        !text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos;
    const std::string value = formula ? "'" + text : text;
    if (!quoted && !formula && value.find_first_of(",\"\r\n") == std::string::npos)
        return value;
    std::string out = "\"";
    for (char c : value) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

std::string CsvFile::Line(const std::vector<std::string>& cells) {
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i)
            line += ',';
        line += Cell(cells[i]);
    }
    return line + "\r\n";
}

bool CsvFile::Write(const std::string& path, const std::vector<std::string>& header,
                    const std::vector<std::vector<std::string>>& rows) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out << Line(header);
    for (const auto& row : rows)
        out << Line(row);
    out.close();
    return !out.fail();
}

} // namespace netdoc
