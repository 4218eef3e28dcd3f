/*
 * Works out the display order of a list column from its cell texts alone, as text, number or date.
 * Order returns row indexes and leaves the texts untouched: the value at place i is the row to
 * show there. The parsers turn shown sizes and dates back into comparable values, so they depend
 * on how the cells were written and on the current locale. Equal rows keep their relative order in
 * both directions.
 */
#include "mapfiles/mapbrowser/ListColumnSorter.h"

#include <QLocale>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace {

void RemoveAll(std::string& text, const std::string& what) {
    // An empty search text is found at every position and erases nothing, so the loop below would
    // never end.
    if (what.empty())
        return;
    // The search resumes at the same position, because the erase has moved the following text
    // there.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
        text.erase(at, what.size());
}

// Reads leading digits after optional blanks and stops at the first other character; text without
// a number gives 0.
std::int64_t LeadingNumber(const std::string& text) {
    return std::strtoll(text.c_str(), nullptr, 10);
}

int CompareText(const std::string& a, const std::string& b) {
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive);
}

} // namespace

// Turns a size text into bytes so that different units compare correctly: "1,234 KB" loses its
// comma and unit, reads as 1234 and gives 1263616.
std::int64_t ListColumnSorter::NumberFromText(const std::string& text) {
    std::string plain = text;
    RemoveAll(plain, ",");
    // The grouping this locale writes numbers with, where it is not a comma.
    const QString group = QLocale().groupSeparator();
    if (group != QStringLiteral(",") && !group.trimmed().isEmpty())
        RemoveAll(plain, group.toStdString());
    if (plain.find("Byte") != std::string::npos) {
        RemoveAll(plain, "Byte");
        return LeadingNumber(plain);
    }
    if (plain.find("KB") != std::string::npos) {
        RemoveAll(plain, "KB");
        return LeadingNumber(plain) * 1024;
    }
    if (plain.find("GB") != std::string::npos) {
        RemoveAll(plain, "GB");
        return LeadingNumber(plain) * (std::int64_t(1) << 30);
    }
    return LeadingNumber(text);
}

// The first form that reads the whole text wins, the locale's own forms before the fixed ones.
// Text that fits none gives an invalid date, which Order uses to tell undated rows.
QDateTime ListColumnSorter::DateFromText(const std::string& text) {
    const QString value = QString::fromStdString(text).trimmed();
    if (value.isEmpty())
        return {};
    const QLocale locale;
    for (QLocale::FormatType form : {QLocale::ShortFormat, QLocale::LongFormat}) {
        const QDateTime read = locale.toDateTime(value, form);
        if (read.isValid())
            return read;
    }
    for (const char* format : {"yyyy-MM-dd HH:mm", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd"}) {
        const QDateTime read = QDateTime::fromString(value, QString::fromLatin1(format));
        if (read.isValid())
            return read;
    }
    return QDateTime::fromString(value, Qt::ISODate);
}

std::vector<int> ListColumnSorter::Order(const std::vector<std::string>& texts) const {
    std::vector<int> order(texts.size());
    std::iota(order.begin(), order.end(), 0);
    const int sign = m_ascending ? 1 : -1;
    switch (m_type) {
    case kText:
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return sign * CompareText(texts[a], texts[b]) < 0; });
        break;
    case kNumber: {
        std::vector<std::int64_t> numbers(texts.size());
        for (size_t r = 0; r < texts.size(); ++r)
            numbers[r] = NumberFromText(texts[r]);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            // Descending swaps the operands instead of negating the result. Negating would make
            // equal rows count as less than each other and break the sort's ordering rule.
            return m_ascending ? numbers[a] < numbers[b] : numbers[b] < numbers[a];
        });
        break;
    }
    case kDate: {
        // Rows with a date are sorted among the places they hold; the others
        // stay put.
        std::vector<QDateTime> dates(texts.size());
        std::vector<int> dated;
        for (size_t r = 0; r < texts.size(); ++r) {
            dates[r] = DateFromText(texts[r]);
            if (dates[r].isValid())
                dated.push_back(int(r));
        }
        std::vector<int> sorted = dated;
        std::stable_sort(sorted.begin(), sorted.end(), [&](int a, int b) {
            return m_ascending ? dates[a] < dates[b] : dates[b] < dates[a];
        });
        // dated lists the places in rising order and sorted the rows to put there. If rows 0 and 2
        // hold March and January and row 1 is empty, ascending gives dated {0, 2}, sorted {2, 0}
        // and the order {2, 1, 0}.
        for (size_t i = 0; i < dated.size(); ++i)
            order[dated[i]] = sorted[i];
        break;
    }
    // An unknown type keeps the rows in their given order.
    default:
        break;
    }
    return order;
}
