// The installed font families and the point sizes of one face, from which the
// studio's formatting bars (flow chart, note editor) fill their font combo
// boxes. A caller makes one on the stack, fills it, copies what it needs and
// lets it go.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class QComboBox;

struct FontEntry {
    std::string faceName;
    std::string scriptName;
    uint8_t charSet = 1; // DEFAULT_CHARSET when the script has no Windows set
};

class FontNameList {
public:
    FontNameList() = default;
    ~FontNameList() { Clear(); }
    FontNameList(const FontNameList&) = delete;
    FontNameList& operator=(const FontNameList&) = delete;

    // Every face once per script it supports, in the font database's order;
    // nothing is merged or sorted.
    FontNameList& LoadFamilies();
    // The point sizes of a face: the sixteen standard sizes for a scalable
    // face, each stored size for a bitmap face (sorted, repeats kept), none
    // for a null or unknown face.
    const std::vector<int>& LoadSizes(const char* faceName);
    void Clear() { entries_.clear(); }

    const std::vector<FontEntry>& Entries() const { return entries_; }
    const std::vector<int>& Sizes() const { return sizes_; }

    // The sixteen sizes offered for a scalable face. Bitmap faces report their
    // stored point sizes through the font database, already in points.
    static const std::vector<int>& StandardSizes();

    // Fill a combo box with the family names, each name once (exact match).
    static void FillFamilies(QComboBox* box);
    // Fill a combo box with the sizes of a face.
    static void FillSizes(QComboBox* box, const char* faceName);

private:
    std::vector<FontEntry> entries_;
    std::vector<int> sizes_;
};
