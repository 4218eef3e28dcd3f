// The line difference of two texts (Myers' shortest edit script), as rows
// that put the two sides next to each other: equal lines, changed lines
// (a removed line paired with an added one) and lines on one side only.
#pragma once

#include <string>
#include <vector>

namespace notepanel {

class LineDiff {
public:
    enum class Kind { Same, Changed, LeftOnly, RightOnly };
    // One row of the side-by-side view: the line index on each side, -1 for
    // the side that has no line in the row.
    struct Row {
        Kind kind = Kind::Same;
        int left = -1;
        int right = -1;
        bool operator==(const Row& other) const = default;
    };
    // Rows first to last (inclusive) that differ, with equal rows around.
    struct Hunk {
        int first = 0;
        int last = 0;
        bool operator==(const Hunk& other) const = default;
    };

    // Lines without their line ends (LF, CR LF or CR CR LF).
    static std::vector<std::string> SplitLines(const std::string& text);
    static std::vector<Row> Compare(const std::vector<std::string>& left,
                                    const std::vector<std::string>& right);
    static std::vector<Hunk> Hunks(const std::vector<Row>& rows);
};

} // namespace notepanel
