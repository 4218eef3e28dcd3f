// Rows of the Run Procedure dialog and their hand-over to run task 0.
#include "scriptbench/RunProcedureModel.h"

#include "scriptbench/CCatTreeCtrl.h"

#include "taskcore/QVPESRunManager.h"
#include "taskcore/QVPyPGlobalSet.h"

#include <cstdlib>

namespace scriptbench {

// Keeps the list of procedures to run as rows, each with a location, a check mark, a loaded
// document and the values for its general inputs. SetTargetType picks the type whose recent
// entries FillFromRecent turns into rows through AddProcedureRow. BuildDecorators then carries the
// checked rows over to a task, and RecentEntries gives back the list to remember.
std::string RunProcedureRow::InputText() const {
    // No values means nothing to confirm: the procedure has no general inputs, or its document did
    // not load.
    if (values.empty())
        return "v";
    return inputsConfirmed ? "vInput" : "*Input";
}

std::string RunProcedureRow::CatalogText() const {
    return location.GetCatalogName().GetName();
}

std::string RunProcedureRow::NameText() const {
    return location.GetName().GetName();
}

// The range test relies on the enum order. A type added between String and Bool would count as
// general, and would also need a case in MakeValue.
bool RunProcedureModel::IsGeneralInput(enumQVPESParamType type) {
    return type >= enumQVPESParamTypeString && type <= enumQVPESParamTypeBool;
}

std::unique_ptr<QVPESRunParamTypeDataBase> RunProcedureModel::MakeValue(const QVPESRunParam& input) {
    const std::string& def = input.GetDefault();
    switch (input.GetType()) {
    case enumQVPESParamTypeString: {
        auto v = std::make_unique<QVPESRunParamTypeDataString>();
        v->SetValue(def);
        return v;
    }
    case enumQVPESParamTypeInteger: {
        auto v = std::make_unique<QVPESRunParamTypeDataInt>();
        // Leading digits count and other text gives 0: "12abc" becomes 12.
        v->SetValue(std::atoi(def.c_str()));
        return v;
    }
    case enumQVPESParamTypeFloat: {
        auto v = std::make_unique<QVPESRunParamTypeDataFloat4Double>();
        v->SetValue(std::atof(def.c_str()));
        return v;
    }
    case enumQVPESParamTypeBool: {
        auto v = std::make_unique<QVPESRunParamTypeDataBool>();
        v->SetValue(std::atoi(def.c_str()) != 0);
        return v;
    }
    // BuildDecorators tests for a null value before it uses one.
    default:
        return nullptr;
    }
}

void RunProcedureModel::SetTargetType(int type) {
    m_targetType = type;
    // The type itself is accepted even when the manager does not know it. Rows already in the list
    // are kept.
    m_accepted = {type};
    const QVPESRunParamTypeManager* types = QVPyPGlobalSet::Instance()->GetQVPESRunParamTypeManager();
    if (const QVPESRunParamType* t = types->GetType(static_cast<enumQVPESParamType>(type)))
        for (enumQVPESParamType sub : t->GetSubTypes())
            m_accepted.insert(sub);
}

// A location has at most one row, so adding it again changes only the check mark and keeps the
// values. The returned reference survives later additions, because the vector holds pointers, but
// not the removal of its row.
RunProcedureRow& RunProcedureModel::AddProcedureRow(const QVPESLocation& location, bool checked) {
    for (auto& row : m_rows) {
        if (row->location == location) {
            row->checked = checked;
            return *row;
        }
    }
    auto row = std::make_unique<RunProcedureRow>();
    row->location = location;
    row->checked = checked;
    // A row of a group loads the group, with the inputs of its module.
    row->procedure = LoadProcedureDocument(location);
    if (row->procedure) {
        for (const QVPESRunParam& input : row->procedure->GetInputs())
            if (IsGeneralInput(input.GetType()))
                row->values.push_back(MakeValue(input));
    }
    m_rows.push_back(std::move(row));
    return *m_rows.back();
}

void RunProcedureModel::RemoveRow(size_t index) {
    if (index < m_rows.size())
        m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(index));
}

void RunProcedureModel::FillFromRecent(const RecentProcedureStore& store) {
    // No entries for the target type leaves the rows as they are.
    if (const auto* entries = store.GetEntries(m_targetType))
        for (const RecentProcedureEntry& e : *entries)
            AddProcedureRow(e.location, e.checked);
}

std::vector<RecentProcedureEntry> RunProcedureModel::RecentEntries() const {
    std::vector<RecentProcedureEntry> out;
    for (const auto& row : m_rows)
        if (LoadProcedureDocument(row->location))
            out.push_back({row->location, row->checked});
    return out;
}

int RunProcedureModel::BuildDecorators(QVPESRunTask& task) const {
    // Clearing first keeps a second call from doubling the decorators.
    task.RemoveAllRunDecorator();
    int added = 0;
    for (const auto& row : m_rows) {
        if (!row->checked)
            continue;
        QVPESRunDecorator* decorator = task.AddRunDecorator(row->location);
        if (!decorator)
            continue;
        // A row whose document did not load is counted too, as it already has its decorator.
        ++added;
        if (!row->procedure)
            continue; // the engine reports what it cannot load
        size_t k = 0;
        const QVPESRunParamTypeManager* types = QVPyPGlobalSet::Instance()->GetQVPESRunParamTypeManager();
        for (const QVPESRunParam& input : row->procedure->GetInputs()) {
            const QVPESRunParamType* t = types->GetType(input.GetType());
            if ((t && t->IsTarget()) || !IsGeneralInput(input.GetType()))
                continue;
            if (k < row->values.size() && row->values[k]) {
                auto* param = new QVPESRunParamData(input.GetName(), false);
                // The row's unique_ptr keeps ownership of the value; only a raw pointer is passed
                // on.
                param->SetData(row->values[k].get(), false);
                decorator->SetRunParam(param);
            }
            ++k;
        }
    }
    return added;
}

} // namespace scriptbench
