// The result manager's rows and choices on the engine's stored results.
#include "scriptbench/ResultManagerModel.h"

#include "scriptbench/OutputTexts.h"
#include "scriptbench/ShowCommandResults.h"

#include "taskcore/PESResultManager.h"
#include "taskcore/PESTaskResult.h"

#include <ctime>

namespace scriptbench {

// Keeps the rows of the result manager's list, each with its texts and a pointer to a result that
// the engine's result manager handed out. Search fills the rows anew, Import adds one and Delete
// takes one away, while View and Export work on a row as it stands. Row indexes from outside are
// checked before use. The functions given at construction do the work outside the list: showing a
// result, letting go of it before deletion, and marking an import.
ResultManagerModel::ResultManagerModel(Show show, Forget forget)
    : ResultManagerModel(std::move(show), std::move(forget), MarkImportedResult) {}

ResultManagerModel::ResultManagerModel(Show show, Forget forget, MarkImported mark)
    : m_show(std::move(show)), m_forget(std::move(forget)), m_mark(std::move(mark)) {}

// Steps back one calendar month in local time, not a fixed number of seconds: 31 March 10:00
// becomes 28 or 29 February 10:00.
std::int64_t ResultManagerModel::MonthBefore(std::int64_t now) {
    const std::time_t t = static_cast<std::time_t>(now);
    std::tm local{};
    localtime_r(&t, &local);
    std::tm earlier = local;
    // Months count from 0, so January (0) turns into December (11) of the year before.
    if (earlier.tm_mon == 0) {
        earlier.tm_mon = 11;
        earlier.tm_year -= 1;
    } else {
        earlier.tm_mon -= 1;
    }
    // The 29th to the 31st after a shorter month: the last day of that month.
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // tm_year counts from 1900, and index 1 is February: 2024 gives 29 days, 2100 gives 28.
    const int year = earlier.tm_year + 1900;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int days = kDays[earlier.tm_mon] + (earlier.tm_mon == 1 && leap ? 1 : 0);
    if (earlier.tm_mday > days)
        earlier.tm_mday = days;
    // Lets mktime work out daylight saving for the earlier date. The flag of the later date could
    // move the hour.
    earlier.tm_isdst = -1;
    const std::time_t result = std::mktime(&earlier);
    if (result == static_cast<std::time_t>(-1))
        return now;
    return static_cast<std::int64_t>(result);
}

std::string ResultManagerModel::FormatTime(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

void ResultManagerModel::Search(std::int64_t from, std::int64_t to) {
    m_rows.clear();
    for (PESTaskResult* result : PESResultManager::Instance()->SearchByTime(from, to))
        AddRow(result);
}

// Returns the row's index whether it is new or was there already, and -1 for a null result.
int ResultManagerModel::AddRow(PESTaskResult* result) {
    if (!result)
        return -1;
    // A result saved while the window opens is found by its first search already.
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].result == result)
            return static_cast<int>(i);
    ResultRow row;
    // The size is read before the row is added: with two rows present the new one is numbered "3"
    // and its index 2 is returned.
    row.number = std::to_string(m_rows.size() + 1);
    row.name = result->GetName();
    row.started = FormatTime(result->GetStartTime());
    row.finished = FormatTime(result->GetFinishTime());
    row.result = result;
    m_rows.push_back(std::move(row));
    return static_cast<int>(m_rows.size()) - 1;
}

bool ResultManagerModel::View(int row) {
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return false;
    PESTaskResult* result = m_rows[row].result;
    const std::string folder = result->GetResultPath();
    // The result is loaded from its folder before it is shown; a failed load never reaches m_show.
    if (!result->Load(folder, false))
        return false;
    return m_show && m_show(result);
}

// An empty text means success; anything else is the message to show.
std::string ResultManagerModel::Import(const std::string& path) {
    std::string error;
    PESTaskResult* result = PESResultManager::Instance()->ImportTaskResult(path.c_str(), nullptr, error);
    if (!result)
        return error.empty() ? "Not a valid file." : error;
    // Its show-command outputs are not this workspace's own; unmarked, a
    // later Submit would take them as such, so it does not stay.
    const std::string folder = result->GetResultPath();
    if (!m_mark(folder, path)) {
        // The name is copied out first, because the result is about to be deleted. The folder in
        // the message below is a copy for the same reason.
        const std::string name = result->GetName();
        PESResultManager::Instance()->DeleteTaskResult(name.c_str());
        return std::string(kImportNotMarked) + folder + ".";
    }
    AddRow(result);
    return "";
}

// Empty text means there is no error to show, which includes an index outside the rows.
std::string ResultManagerModel::Export(int row, const std::string& path) {
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return "";
    std::string error;
    // The engine's own text wins; the general sentence is used only when the export failed without
    // one.
    if (!PESResultManager::Instance()->ExportTaskResult(path.c_str(), m_rows[row].result, error) &&
        error.empty())
        error = "The result could not be exported to " + path + ".";
    return error;
}

bool ResultManagerModel::Delete(int row) {
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return false;
    // Called while the result still exists, so that its users can drop the pointer before the
    // engine deletes it. If the delete then fails, the row stays.
    if (m_forget)
        m_forget(m_rows[row].result);
    const std::string name = m_rows[row].name;
    if (!PESResultManager::Instance()->DeleteTaskResult(name.c_str()))
        return false;
    m_rows.erase(m_rows.begin() + row);
    Renumber();
    return true;
}

// The numbers are stored as text and do not follow an erase: when the second of three rows goes,
// "3" has to become "2".
void ResultManagerModel::Renumber() {
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        m_rows[i].number = std::to_string(i + 1);
}

} // namespace scriptbench
