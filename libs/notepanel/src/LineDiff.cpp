// The line difference in linear space: Myers' search for the middle snake,
// split and repeated on both halves, so that memory stays proportional to the
// files however many lines differ. Lines are numbered by their text first and
// lines that the other side never has are set aside, then each run of changes
// is slid to the place the standard diff tool puts it, so that hunks read the
// same in both.
#include "notepanel/LineDiff.h"

#include "devicepanel/ConfigTextBlocks.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <unordered_map>

namespace notepanel {
namespace {

using Ids = std::vector<int>;

// The shortest edit script of two id lists, as a changed mark per line.
class MiddleSnakeDiff {
public:
    MiddleSnakeDiff(const Ids& a, const Ids& b, std::vector<char>& changedA, std::vector<char>& changedB)
        : m_a(a), m_b(b), m_changedA(changedA), m_changedB(changedB) {
        // Diagonals run from -|b| - 1 to |a| + 1, guards included.
        const size_t room = a.size() + b.size() + 3;
        m_forward.assign(room, 0);
        m_backward.assign(room, 0);
        m_middle = static_cast<long>(b.size()) + 1;
    }

    void Run() { Compare(0, static_cast<long>(m_a.size()), 0, static_cast<long>(m_b.size())); }

private:
    void Compare(long x0, long x1, long y0, long y1) {
        // Iterates on the right half and recurses on the left, so the depth
        // follows the halving of the differences, not their number.
        for (;;) {
            while (x0 < x1 && y0 < y1 && m_a[x0] == m_b[y0]) {
                ++x0;
                ++y0;
            }
            while (x0 < x1 && y0 < y1 && m_a[x1 - 1] == m_b[y1 - 1]) {
                --x1;
                --y1;
            }
            if (x0 == x1 || y0 == y1) {
                std::fill(m_changedA.begin() + x0, m_changedA.begin() + x1, 1);
                std::fill(m_changedB.begin() + y0, m_changedB.begin() + y1, 1);
                return;
            }
            long x = 0, y = 0;
            Split(x0, x1, y0, y1, x, y);
            Compare(x0, x, y0, y);
            x0 = x;
            y0 = y;
        }
    }

    long& F(long k) { return m_forward[static_cast<size_t>(m_middle + k)]; }
    long& B(long k) { return m_backward[static_cast<size_t>(m_middle + k)]; }

    // A point of a shortest path from (x0, y0) to (x1, y1), strictly between
    // them in its number of edits: where the search from the start and the
    // search from the end first overlap. Diagonals are x - y; each search
    // keeps to the diagonals that cross the box, walks them from the highest
    // down and prefers a removal to an addition on a tie, as the diff tool
    // does, so that both find the same path among equal ones.
    void Split(long x0, long x1, long y0, long y1, long& splitX, long& splitY) {
        const long lowest = x0 - y1, highest = x1 - y0;
        const long start = x0 - y0, finish = x1 - y1;
        const bool odd = ((start - finish) & 1) != 0;
        constexpr long kBeforeAll = -1, kAfterAll = std::numeric_limits<long>::max();
        long fmin = start, fmax = start, bmin = finish, bmax = finish;
        F(start) = x0;
        B(finish) = x1;
        for (;;) {
            if (fmin > lowest)
                F(--fmin - 1) = kBeforeAll;
            else
                ++fmin;
            if (fmax < highest)
                F(++fmax + 1) = kBeforeAll;
            else
                --fmax;
            for (long d = fmax; d >= fmin; d -= 2) {
                const long below = F(d - 1), above = F(d + 1);
                long x = below < above ? above : below + 1;
                long y = x - d;
                while (x < x1 && y < y1 && m_a[static_cast<size_t>(x)] == m_b[static_cast<size_t>(y)]) {
                    ++x;
                    ++y;
                }
                F(d) = x;
                if (odd && bmin <= d && d <= bmax && B(d) <= x) {
                    splitX = x;
                    splitY = y;
                    return;
                }
            }
            if (bmin > lowest)
                B(--bmin - 1) = kAfterAll;
            else
                ++bmin;
            if (bmax < highest)
                B(++bmax + 1) = kAfterAll;
            else
                --bmax;
            for (long d = bmax; d >= bmin; d -= 2) {
                const long below = B(d - 1), above = B(d + 1);
                long x = below < above ? below : above - 1;
                long y = x - d;
                while (x > x0 && y > y0 &&
                       m_a[static_cast<size_t>(x - 1)] == m_b[static_cast<size_t>(y - 1)]) {
                    --x;
                    --y;
                }
                B(d) = x;
                if (!odd && fmin <= d && d <= fmax && x <= F(d)) {
                    splitX = x;
                    splitY = y;
                    return;
                }
            }
        }
    }

    const Ids& m_a;
    const Ids& m_b;
    std::vector<char>& m_changedA;
    std::vector<char>& m_changedB;
    std::vector<long> m_forward, m_backward;
    long m_middle = 0;
};

// Each side's lines as numbers, equal numbers for equal texts.
void Number(const std::vector<std::string>& left, const std::vector<std::string>& right, Ids& a, Ids& b) {
    std::unordered_map<std::string_view, int> ids;
    ids.reserve(left.size() + right.size());
    const auto number = [&ids](const std::vector<std::string>& lines, Ids& out) {
        out.reserve(lines.size());
        for (const std::string& line : lines)
            out.push_back(ids.emplace(line, static_cast<int>(ids.size())).first->second);
    };
    number(left, a);
    number(right, b);
}

// Marks the lines the other side never has as changed and runs the search
// on the rest only: they cannot be part of any common line sequence, and
// without them a file with many new lines is compared in a few rounds.
void MarkChanges(const Ids& a, const Ids& b, std::vector<char>& changedA, std::vector<char>& changedB) {
    const size_t kinds =
        1 + static_cast<size_t>(std::max(a.empty() ? 0 : *std::max_element(a.begin(), a.end()),
                                         b.empty() ? 0 : *std::max_element(b.begin(), b.end())));
    std::vector<char> inA(kinds, 0), inB(kinds, 0);
    for (int id : a)
        inA[static_cast<size_t>(id)] = 1;
    for (int id : b)
        inB[static_cast<size_t>(id)] = 1;
    Ids keptA, keptB;
    std::vector<size_t> placeA, placeB;
    const auto keep = [](const Ids& from, const std::vector<char>& other, std::vector<char>& changed,
                         Ids& kept, std::vector<size_t>& place) {
        for (size_t i = 0; i < from.size(); ++i) {
            if (other[static_cast<size_t>(from[i])]) {
                kept.push_back(from[i]);
                place.push_back(i);
            } else {
                changed[i] = 1;
            }
        }
    };
    keep(a, inB, changedA, keptA, placeA);
    keep(b, inA, changedB, keptB, placeB);
    std::vector<char> keptChangedA(keptA.size(), 0), keptChangedB(keptB.size(), 0);
    MiddleSnakeDiff(keptA, keptB, keptChangedA, keptChangedB).Run();
    for (size_t i = 0; i < keptA.size(); ++i)
        if (keptChangedA[i])
            changedA[placeA[i]] = 1;
    for (size_t i = 0; i < keptB.size(); ++i)
        if (keptChangedB[i])
            changedB[placeB[i]] = 1;
}

// Slides each run of changed lines of one side where equal lines allow it:
// first as far up as it goes, then down as far as it goes (joining the runs
// it meets), and last back up until its end meets a change on the other side
// when it passed one. A run among repeated lines thus lands where the diff
// tool puts it. The marks carry a guard entry before and after the lines.
void SlideRuns(const Ids& lines, std::vector<char>& mine, std::vector<char>& other) {
    // Index 0 and size+1 of both mark arrays are guards; line i is mark i+1.
    const long end = static_cast<long>(lines.size());
    const auto changed = [&mine](long i) -> char& { return mine[static_cast<size_t>(i + 1)]; };
    const auto otherChanged = [&other](long j) -> char& { return other[static_cast<size_t>(j + 1)]; };
    const auto id = [&lines](long i) { return lines[static_cast<size_t>(i)]; };
    long i = 0, j = 0; // j: the other side's line that i meets
    for (;;) {
        while (i < end && !changed(i)) {
            while (otherChanged(j))
                ++j;
            ++i;
            ++j;
        }
        if (i == end)
            return;
        long start = i;
        while (changed(i))
            ++i;
        while (otherChanged(j))
            ++j;
        long aligned = end, length = 0;
        do {
            length = i - start;
            while (start > 0 && id(start - 1) == id(i - 1)) {
                changed(--start) = 1;
                changed(--i) = 0;
                while (changed(start - 1))
                    --start;
                do
                    --j;
                while (otherChanged(j));
            }
            aligned = otherChanged(j - 1) ? i : end;
            while (i != end && id(start) == id(i)) {
                changed(start++) = 0;
                changed(i++) = 1;
                while (changed(i))
                    ++i;
                ++j;
                while (otherChanged(j)) {
                    ++j;
                    aligned = i;
                }
            }
        } while (length != i - start);
        while (aligned < i) {
            changed(--start) = 1;
            changed(--i) = 0;
            do
                --j;
            while (otherChanged(j));
        }
    }
}

// The changed mark of every line of both sides. The equal head and tail are
// left out of the search and of the sliding: a run never slides into them,
// as the diff tool never lets it.
void MarkAll(const Ids& a, const Ids& b, std::vector<char>& changedA, std::vector<char>& changedB) {
    size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head])
        ++head;
    size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head &&
           a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
        ++tail;
    const auto middle = [head, tail](const Ids& all) {
        return Ids(all.begin() + static_cast<long>(head), all.end() - static_cast<long>(tail));
    };
    const Ids midA = middle(a), midB = middle(b);
    std::vector<char> markA(midA.size(), 0), markB(midB.size(), 0);
    MarkChanges(midA, midB, markA, markB);
    // The sliding reads a guard mark before and after the lines.
    markA.insert(markA.begin(), 0);
    markA.push_back(0);
    markB.insert(markB.begin(), 0);
    markB.push_back(0);
    SlideRuns(midA, markA, markB);
    SlideRuns(midB, markB, markA);
    changedA.assign(a.size(), 0);
    changedB.assign(b.size(), 0);
    std::copy(markA.begin() + 1, markA.end() - 1, changedA.begin() + static_cast<long>(head));
    std::copy(markB.begin() + 1, markB.end() - 1, changedB.begin() + static_cast<long>(head));
}

} // namespace

std::vector<std::string> LineDiff::SplitLines(const std::string& text) {
    return devicepanel::ConfigTextBlocks::Lines(text);
}

std::vector<LineDiff::Row> LineDiff::Compare(const std::vector<std::string>& left,
                                             const std::vector<std::string>& right) {
    Ids a, b;
    Number(left, right, a, b);
    std::vector<char> changedA, changedB;
    MarkAll(a, b, changedA, changedB);

    std::vector<Row> rows;
    rows.reserve(std::max(a.size(), b.size()));
    int l = 0, r = 0;
    const int n = static_cast<int>(a.size()), m = static_cast<int>(b.size());
    std::vector<int> removed, added;
    while (l < n || r < m) {
        // A run of removals and additions pairs up line by line as changes.
        while (l < n && changedA[static_cast<size_t>(l)])
            removed.push_back(l++);
        while (r < m && changedB[static_cast<size_t>(r)])
            added.push_back(r++);
        const size_t paired = std::min(removed.size(), added.size());
        for (size_t k = 0; k < paired; ++k)
            rows.push_back({Kind::Changed, removed[k], added[k]});
        for (size_t k = paired; k < removed.size(); ++k)
            rows.push_back({Kind::LeftOnly, removed[k], -1});
        for (size_t k = paired; k < added.size(); ++k)
            rows.push_back({Kind::RightOnly, -1, added[k]});
        removed.clear();
        added.clear();
        if (l < n && r < m)
            rows.push_back({Kind::Same, l++, r++});
    }
    return rows;
}

std::vector<LineDiff::Hunk> LineDiff::Hunks(const std::vector<Row>& rows) {
    std::vector<Hunk> out;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        if (rows[static_cast<size_t>(i)].kind == Kind::Same)
            continue;
        if (!out.empty() && out.back().last == i - 1)
            out.back().last = i;
        else
            out.push_back({i, i});
    }
    return out;
}

} // namespace notepanel
