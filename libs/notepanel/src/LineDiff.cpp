// Myers' O(ND) difference of two line lists, with the edit script turned
// into side-by-side rows.
#include "notepanel/LineDiff.h"

#include "devicepanel/ConfigTextBlocks.h"

#include <algorithm>

namespace notepanel {
namespace {

enum class Op { Same, Remove, Add };

// The saved rounds grow with the number of differences; past this many
// values two very different texts are told apart line by line instead.
constexpr size_t kMaxTraceValues = size_t(1) << 24;

// The edit script from the start: Same (both advance), Remove (left line),
// Add (right line).
std::vector<Op> EditScript(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    const int n = static_cast<int>(a.size());
    const int m = static_cast<int>(b.size());
    const int max = n + m;
    const int offset = max + 1;
    std::vector<int> v(static_cast<size_t>(2 * max + 3), 0);
    std::vector<std::vector<int>> trace;
    int found = -1;
    for (int d = 0; d <= max && found < 0; ++d) {
        if ((trace.size() + 1) * v.size() > kMaxTraceValues) {
            std::vector<Op> crude(static_cast<size_t>(n), Op::Remove);
            crude.insert(crude.end(), static_cast<size_t>(m), Op::Add);
            return crude;
        }
        trace.push_back(v);
        for (int k = -d; k <= d; k += 2) {
            int x;
            if (k == -d ||
                (k != d && v[static_cast<size_t>(offset + k - 1)] < v[static_cast<size_t>(offset + k + 1)]))
                x = v[static_cast<size_t>(offset + k + 1)];
            else
                x = v[static_cast<size_t>(offset + k - 1)] + 1;
            int y = x - k;
            while (x < n && y < m && a[static_cast<size_t>(x)] == b[static_cast<size_t>(y)]) {
                ++x;
                ++y;
            }
            v[static_cast<size_t>(offset + k)] = x;
            if (x >= n && y >= m) {
                found = d;
                break;
            }
        }
    }
    // Walk back from the end through the saved rounds.
    std::vector<Op> ops;
    int x = n, y = m;
    for (int d = found; d > 0; --d) {
        const std::vector<int>& prev = trace[static_cast<size_t>(d)];
        const int k = x - y;
        int prevK;
        if (k == -d ||
            (k != d && prev[static_cast<size_t>(offset + k - 1)] < prev[static_cast<size_t>(offset + k + 1)]))
            prevK = k + 1;
        else
            prevK = k - 1;
        const int prevX = prev[static_cast<size_t>(offset + prevK)];
        const int prevY = prevX - prevK;
        while (x > prevX && y > prevY) {
            ops.push_back(Op::Same);
            --x;
            --y;
        }
        if (x == prevX) {
            ops.push_back(Op::Add);
            --y;
        } else {
            ops.push_back(Op::Remove);
            --x;
        }
    }
    while (x > 0 && y > 0) {
        ops.push_back(Op::Same);
        --x;
        --y;
    }
    std::reverse(ops.begin(), ops.end());
    return ops;
}

} // namespace

std::vector<std::string> LineDiff::SplitLines(const std::string& text) {
    return devicepanel::ConfigTextBlocks::Lines(text);
}

std::vector<LineDiff::Row> LineDiff::Compare(const std::vector<std::string>& left,
                                             const std::vector<std::string>& right) {
    // Equal heads and tails need no search.
    size_t head = 0;
    while (head < left.size() && head < right.size() && left[head] == right[head])
        ++head;
    size_t tail = 0;
    while (tail < left.size() - head && tail < right.size() - head &&
           left[left.size() - 1 - tail] == right[right.size() - 1 - tail])
        ++tail;
    std::vector<Op> ops(head, Op::Same);
    const std::vector<Op> middle =
        EditScript(std::vector<std::string>(left.begin() + static_cast<long>(head),
                                            left.end() - static_cast<long>(tail)),
                   std::vector<std::string>(right.begin() + static_cast<long>(head),
                                            right.end() - static_cast<long>(tail)));
    ops.insert(ops.end(), middle.begin(), middle.end());
    ops.insert(ops.end(), tail, Op::Same);
    std::vector<Row> rows;
    int l = 0, r = 0;
    std::vector<int> removed, added;
    // A run of removals and additions pairs up line by line as changes.
    const auto flush = [&] {
        const size_t paired = std::min(removed.size(), added.size());
        for (size_t i = 0; i < paired; ++i)
            rows.push_back({Kind::Changed, removed[i], added[i]});
        for (size_t i = paired; i < removed.size(); ++i)
            rows.push_back({Kind::LeftOnly, removed[i], -1});
        for (size_t i = paired; i < added.size(); ++i)
            rows.push_back({Kind::RightOnly, -1, added[i]});
        removed.clear();
        added.clear();
    };
    for (Op op : ops) {
        switch (op) {
        case Op::Same:
            flush();
            rows.push_back({Kind::Same, l++, r++});
            break;
        case Op::Remove:
            removed.push_back(l++);
            break;
        case Op::Add:
            added.push_back(r++);
            break;
        }
    }
    flush();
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
