// The name of a new catalog and the check of a renamed tree label.
#include "scriptbench/CatalogEdits.h"

#include <QString>

#include <algorithm>

namespace scriptbench {

// Supplies and checks catalog names against the siblings' names. NextNewCatalogName counts up from
// 1 and ignores case, so "newcatalog1" makes it return "NewCatalog2". AcceptedLabel returns the
// trimmed label, or an empty string for one to be refused.
std::string NextNewCatalogName(const std::vector<std::string>& siblings) {
    for (int n = 1;; ++n) {
        const std::string name = "NewCatalog" + std::to_string(n);
        const bool taken = std::any_of(siblings.begin(), siblings.end(), [&](const std::string& s) {
            return QString::fromStdString(s).compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0;
        });
        if (!taken)
            return name;
    }
}

std::string AcceptedLabel(const std::string& typed, const std::vector<std::string>& siblings) {
    const size_t first = typed.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    // For " Ab " the first kept index is 1 and the last 2, which gives a length of 2.
    const std::string trimmed = typed.substr(first, typed.find_last_not_of(' ') - first + 1);
    // This comparison is exact, so "ab" is accepted beside "Ab".
    if (std::find(siblings.begin(), siblings.end(), trimmed) != siblings.end())
        return {};
    return trimmed;
}

} // namespace scriptbench
