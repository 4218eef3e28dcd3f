/*
 * Converts between lists of cells and CSV text in which a quoted cell may hold commas, quotes and
 * line breaks. Reading takes two steps: ReadCsvRecordText gathers the lines of one record by
 * tracking the quotes, then SplitCsvRecord cuts that text into cells and removes the quoting.
 * Writing quotes cell by cell and leaves the record's line end to the caller.
 */
#include "corelib/CsvRecords.h"

namespace csv {

namespace {
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
} // namespace

std::string QuoteCsvCell(const std::string& cell) {
    // Blanks at either end also force quotes, so TrimCsvRecordText cannot strip them from a joined
    // record.
    const bool needsQuotes = cell.find_first_of(",\"\r\n") != std::string::npos ||
                             (!cell.empty() && (IsBlank(cell.front()) || IsBlank(cell.back())));
    if (!needsQuotes)
        return cell;
    std::string out = "\"";
    for (char c : cell) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

std::string JoinCsvRecord(const std::vector<std::string>& cells) {
    std::string out;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i)
            out += ',';
        out += QuoteCsvCell(cells[i]);
    }
    return out;
}

bool ReadCsvRecordText(std::istream& in, std::string& text, int* line) {
    text.clear();
    bool quoted = false;
    bool any = false;
    int c;
    while ((c = in.get()) != std::char_traits<char>::eof()) {
        any = true;
        if (c == '\n') {
            // Line breaks inside a quoted cell count too, so the number follows the input's lines,
            // not its records.
            if (line)
                ++*line;
            if (!quoted) {
                if (!text.empty() && text.back() == '\r')
                    text.pop_back();
                return true;
            }
        } else if (c == '"') {
            quoted = !quoted; // a doubled quote toggles twice
        }
        text += static_cast<char>(c);
    }
    if (any && line)
        ++*line;
    if (!text.empty() && text.back() == '\r' && !quoted)
        text.pop_back();
    // False only when nothing was left to read; an empty line is a record with empty text.
    return any;
}

std::vector<std::string> SplitCsvRecord(const std::string& text) {
    // Starting with one cell makes empty text one empty cell, and "a," two cells.
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Inside quotes a pair stands for one quote: "a""b" becomes a"b. The extra ++i skips
            // the second of the pair.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                cells.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cells.back() += c;
            }
        } else if (c == ',') {
            cells.emplace_back();
        } else if (c == '"') {
            quoted = true;
        } else {
            cells.back() += c;
        }
    }
    return cells;
}

bool ReadCsvRecord(std::istream& in, std::vector<std::string>& cells, int* line) {
    std::string text;
    if (!ReadCsvRecordText(in, text, line)) {
        cells.clear();
        return false;
    }
    cells = SplitCsvRecord(text);
    return true;
}

std::string TrimCsvRecordText(const std::string& text) {
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

} // namespace csv
