#include "netdoc/CsvFile.h"

#include <fstream>

namespace netdoc {

std::string CsvFile::Cell(const std::string& text, bool quoted) {
    const bool formula =
        !text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@');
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
