// The two copies a configuration comparison reads: the input is both files
// (split at its first NUL byte), each read as the comparison reads it, and
// the rows of their difference name every line of each side once, in order,
// pairing only equal lines as equal.
#pragma once

#include "Scratch.h"

#include "notepanel/ConfigFilePlace.h"
#include "notepanel/LineDiff.h"

#include <string>
#include <vector>

namespace fuzzreaders {

// Writes the input out as two files, reads them back through the comparison's own reader, then
// checks the rows and hunks made from them. The result is empty when every check holds, or when
// the input exceeds 64 KiB and is skipped; otherwise it names the first broken rule.
inline std::string CheckConfigDiff(const std::string& bytes) {
    if (bytes.size() > (64u << 10))
        return {};
    const size_t cut = bytes.find('\0');
    const std::string leftBytes = bytes.substr(0, cut);
    // Without a NUL the right side must be set empty here: npos + 1 wraps to 0, and substr would
    // copy the whole input. Later NULs stay in the right side.
    const std::string rightBytes = cut == std::string::npos ? std::string() : bytes.substr(cut + 1);
    const std::filesystem::path folder = Fresh("configdiff");
    if (!WriteBytes(folder / "left.config", leftBytes) || !WriteBytes(folder / "right.config", rightBytes))
        return "the input could not be written";
    std::string leftText, rightText;
    if (!notepanel::ConfigFilePlace::ReadText((folder / "left.config").string(), leftText) ||
        !notepanel::ConfigFilePlace::ReadText((folder / "right.config").string(), rightText))
        return "a copy that exists could not be read";
    using notepanel::LineDiff;
    const std::vector<std::string> left = LineDiff::SplitLines(leftText);
    const std::vector<std::string> right = LineDiff::SplitLines(rightText);
    const std::vector<LineDiff::Row> rows = LineDiff::Compare(left, right);
    // Each counter holds the next line index due on its side and moves only on rows with an index
    // there: rows (0,0), (1,-1), (2,1) end at 3 and 2.
    int nextLeft = 0, nextRight = 0;
    for (const LineDiff::Row& row : rows) {
        if (row.left >= 0 && row.left != nextLeft++)
            return "a left line is missing or out of order";
        if (row.right >= 0 && row.right != nextRight++)
            return "a right line is missing or out of order";
        // Comparing the two truths tests both directions: left 3 with right -1 must be LeftOnly,
        // and LeftOnly must look like that.
        if ((row.kind == LineDiff::Kind::LeftOnly) != (row.right < 0 && row.left >= 0) ||
            (row.kind == LineDiff::Kind::RightOnly) != (row.left < 0 && row.right >= 0))
            return "a one-sided row names a line on both sides";
        if (row.kind == LineDiff::Kind::Same &&
            (row.left < 0 || row.right < 0 || left[row.left] != right[row.right]))
            return "a row marked the same pairs different lines";
    }
    // Rows that stop early pass the order checks above, so only the totals reveal a missing tail.
    if (nextLeft != static_cast<int>(left.size()) || nextRight != static_cast<int>(right.size()))
        return "lines are left out of the difference";
    // Starting at -1 lets the first hunk begin at row 0. Both ends are inclusive: after 2 to 4,
    // the next may start at 5, not 4.
    int previous = -1;
    for (const LineDiff::Hunk& hunk : LineDiff::Hunks(rows)) {
        if (hunk.first <= previous || hunk.last < hunk.first || hunk.last >= static_cast<int>(rows.size()))
            return "a hunk is out of order or beyond the rows";
        previous = hunk.last;
    }
    return {};
}

} // namespace fuzzreaders
