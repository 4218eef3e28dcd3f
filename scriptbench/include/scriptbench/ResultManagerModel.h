// What the result manager window shows and does, without the window: the
// default date range, the numbered rows of the stored results found, and
// what View, Import, Export and Delete do with a row.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class PESTaskResult;

namespace scriptbench {

struct ResultRow {
    std::string number;              // "1", "2", ... in list order
    std::string name;                // the result's name
    std::string started;             // local time, "%Y-%m-%d %H:%M:%S"
    std::string finished;            // the same
    PESTaskResult* result = nullptr; // owned by the result manager of the engine
};

class ResultManagerModel {
public:
    // Shows a result in the output pane; true when it is shown.
    using Show = std::function<bool(PESTaskResult*)>;
    // Empties the output pane when it shows the given result.
    using Forget = std::function<void(PESTaskResult*)>;

    // Writes the imported mark into a result's folder; false when it could
    // not be written.
    using MarkImported = std::function<bool(const std::string& resultFolder, const std::string& archive)>;

    ResultManagerModel(Show show, Forget forget);
    ResultManagerModel(Show show, Forget forget, MarkImported mark);

    // The same date and time of day one calendar month before `now` (local
    // time); the last day of the month before when that day does not exist.
    static std::int64_t MonthBefore(std::int64_t now);
    static std::string FormatTime(std::int64_t seconds);

    // Replaces the rows by the stored results started from `from` to `to`
    // (both included), in name order.
    void Search(std::int64_t from, std::int64_t to);
    // Appends a row for a result not listed yet; returns its index, -1 for none.
    int AddRow(PESTaskResult* result);

    // Reloads the row's result from its folder and shows it; false for no
    // such row or when the result cannot be read or shown.
    bool View(int row);
    // Imports an archive, marks the result as imported (its show-command
    // outputs reach the baseline only after a question) and appends its row;
    // "" on success, else what failed. A result whose mark cannot be written
    // is removed again: unmarked, its outputs would be taken as this
    // workspace's own.
    std::string Import(const std::string& path);
    // Writes the row's result into an archive; "" on success, else what failed.
    std::string Export(int row, const std::string& path);
    // Deletes the row's stored result and its folder, then numbers the rows
    // again; false for no such row or when the result could not be deleted.
    bool Delete(int row);

    const std::vector<ResultRow>& Rows() const { return m_rows; }

private:
    void Renumber();

    Show m_show;
    Forget m_forget;
    MarkImported m_mark;
    std::vector<ResultRow> m_rows;
};

} // namespace scriptbench
