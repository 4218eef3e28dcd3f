// Writing and reading the drag item text.
#include "maps/DragItems.h"

#include <charconv>
#include <limits>

namespace maps {

namespace {

// One decimal number at text[pos] (leading blanks and a sign allowed, as a
// C reader takes them), then pos stands after it.
template <class Int> bool ReadNumber(const std::string& text, size_t& pos, Int& out) {
    // std::from_chars takes neither leading blanks nor a plus sign, so both are stepped over by
    // hand; a minus sign it reads itself.
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;
    const char* first = text.data() + pos;
    const char* last = text.data() + text.size();
    if (first != last && *first == '+')
        ++first;
    const auto [end, ec] = std::from_chars(first, last, out);
    // Both a missing number and one too large for Int end here, with pos not moved past the
    // number.
    if (ec != std::errc())
        return false;
    pos = static_cast<size_t>(end - text.data());
    return true;
}

// out may already hold the id when this returns false, so the caller has to drop the record, as
// ReadDragItems does.
bool ReadRecord(const std::string& piece, DragItemRecord& out) {
    size_t pos = 0;
    std::int64_t type = 0, kind = 0;
    if (!ReadNumber(piece, pos, type) || pos >= piece.size() || piece[pos] != ',')
        return false;
    ++pos;
    if (!ReadNumber(piece, pos, out.id) || pos >= piece.size() || piece[pos] != ',')
        return false;
    ++pos;
    if (!ReadNumber(piece, pos, kind))
        return false;
    // type and kind are read as 64-bit values and narrowed only after this check, so 3000000000 is
    // refused and not cut down to some other int.
    constexpr std::int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    if (type < lo || type > hi || kind < lo || kind > hi)
        return false;
    // The name starts after the third comma of the piece, wherever the
    // numbers ended.
    size_t comma = std::string::npos;
    // Commas are counted afresh from the start: in "1,7,2,a,b" the third stands at index 5 and the
    // name is "a,b". A piece with two commas is refused; one ending at the third has an empty
    // name.
    for (int i = 0, at = 0; i < 3; ++i, at = static_cast<int>(comma) + 1) {
        comma = piece.find(',', static_cast<size_t>(at));
        if (comma == std::string::npos)
            return false;
    }
    out.type = static_cast<int>(type);
    out.kind = static_cast<int>(kind);
    out.name = piece.substr(comma + 1);
    return true;
}

} // namespace

bool IsWorkspaceObjectType(int type) {
    return type == kDragWorkspaceObject || type == kDragWorkspaceObjectA || type == kDragWorkspaceObjectB ||
           type == kDragWorkspaceObjectC;
}

// The name goes last because it may hold commas; a carriage return in it would be read back as the
// end of the record.
std::string FormatDragItem(const DragItemRecord& item) {
    return std::to_string(item.type) + "," + std::to_string(item.id) + "," + std::to_string(item.kind) + "," +
           item.name;
}

std::string FormatDragItems(const std::vector<DragItemRecord>& items) {
    std::string text;
    for (const DragItemRecord& item : items) {
        if (!text.empty())
            text += '\r';
        text += FormatDragItem(item);
    }
    return text;
}

DragItemsRead ReadDragItems(const std::string& text) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t cr = text.find('\r', start);
        const size_t end = cr == std::string::npos ? text.size() : cr;
        // Empty pieces are dropped, so a leading, trailing or doubled carriage return adds no
        // record.
        if (end > start)
            pieces.push_back(text.substr(start, end - start));
        if (cr == std::string::npos)
            break;
        start = cr + 1;
    }
    DragItemsRead read;
    if (pieces.size() == 2 && pieces[0] == kIpTableMarker) {
        read.ipTable = true;
        read.ipTableValue = pieces[1];
        return read;
    }
    for (const std::string& piece : pieces) {
        DragItemRecord item;
        if (!ReadRecord(piece, item)) {
            // Records before the bad one stay in items, so a caller must look at rejected and not
            // only at the list.
            read.rejected = true;
            break;
        }
        read.items.push_back(std::move(item));
    }
    return read;
}

} // namespace maps
