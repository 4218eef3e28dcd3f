// What the Run Procedure dialog holds apart from its controls: the procedure
// rows with their check marks and the values of their general inputs, the
// kind of the current targets, and how rows turn into the procedures of run
// task 0 and back into the recent list.
#pragma once

#include "scriptbench/RecentProcedureStore.h"

#include "taskcore/QVPESBase.h"
#include "taskcore/QVPESLocation.h"
#include "taskcore/QVPESRunParamTypeData.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class QVPESRunTask;

namespace scriptbench {

struct RunProcedureRow {
    QVPESLocation location;
    bool checked = false;
    // A single procedure or a group; null when it did not load (it then
    // runs without values).
    std::unique_ptr<QVPESBase> procedure;
    // One per general input (String, Integer, Float, Bool), in input order.
    std::vector<std::unique_ptr<QVPESRunParamTypeDataBase>> values;
    bool inputsConfirmed = false;

    // "v" without general inputs, "*Input" with unconfirmed ones, "vInput".
    std::string InputText() const;
    std::string CatalogText() const;
    std::string NameText() const;
};

class RunProcedureModel {
public:
    static bool IsGeneralInput(enumQVPESParamType type);
    // The value object of a general input from its default text; null for others.
    static std::unique_ptr<QVPESRunParamTypeDataBase> MakeValue(const QVPESRunParam& input);

    int GetTargetType() const { return m_targetType; }
    // Sets the target kind and the kinds a selection may offer (its sub types).
    void SetTargetType(int type);
    const std::set<int>& GetAcceptedTypes() const { return m_accepted; }

    // Adds a row, or sets the check of the row with an equal location.
    RunProcedureRow& AddProcedureRow(const QVPESLocation& location, bool checked);
    void Clear() { m_rows.clear(); }
    void RemoveRow(size_t index);
    std::vector<std::unique_ptr<RunProcedureRow>>& Rows() { return m_rows; }
    const std::vector<std::unique_ptr<RunProcedureRow>>& Rows() const { return m_rows; }

    // Rows of the recent list for the target type, with their stored checks.
    void FillFromRecent(const RecentProcedureStore& store);
    // The rows whose procedure or group still loads, in row order, for the
    // recent list.
    std::vector<RecentProcedureEntry> RecentEntries() const;

    // Replaces the task's procedures by the checked rows, in the order the
    // rows were added, with the values of their general inputs (the task
    // reads the values; the rows keep them). Returns how many were added.
    int BuildDecorators(QVPESRunTask& task) const;

private:
    int m_targetType = 0;
    std::set<int> m_accepted;
    std::vector<std::unique_ptr<RunProcedureRow>> m_rows;
};

} // namespace scriptbench
