// The details table's column sort, without a window: each row's text in the
// sorted column read as text, number or date, and the rows' new order. Rows
// that compare equal keep their order; a date that cannot be read is neither
// before nor after any other, so its row stays where it is.
#pragma once

#include <QDateTime>

#include <cstdint>
#include <string>
#include <vector>

class ListColumnSorter {
public:
    enum SortType { kText = 0, kNumber = 1, kDate = 2, kNotSortable = 3 };
    ListColumnSorter(int sortType, bool ascending) : m_type(sortType), m_ascending(ascending) {}

    // order[i] is the row that comes i-th; texts[r] is row r's text.
    std::vector<int> Order(const std::vector<std::string>& texts) const;

    // "1,234 KB" -> 1263616: commas dropped; "Byte" as is, "KB" times 1024,
    // "GB" times 2^30; otherwise the leading number of the text as shown.
    static std::int64_t NumberFromText(const std::string& text);
    // The locale's date forms, then "yyyy-MM-dd HH:mm" and ISO; invalid when
    // none reads the text.
    static QDateTime DateFromText(const std::string& text);

private:
    int m_type;
    bool m_ascending;
};
