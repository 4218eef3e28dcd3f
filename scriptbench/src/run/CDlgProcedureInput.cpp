// The Procedure Input dialog: one grid item per general input; each edit is
// written into its value object at once (Cancel keeps what was edited).
#include "scriptbench/CDlgProcedureInput.h"

#include "taskcore/QVPESBase.h"
#include "taskcore/QVPESRunParam.h"

namespace scriptbench {

// Shows the general inputs of a procedure in a property grid and writes changed values straight
// into the caller's value objects. OnInitDialog gives each grid item an ID k, which ties the k-th
// general input to m_values[k - 1], and OnGridNotify goes back from the ID to both. The values
// must therefore come in the order of the general inputs, with other inputs left out. The item's
// class is chosen by the value's type, and the handler's casts depend on that choice.
BEGIN_MESSAGE_MAP(CDlgProcedureInput, CDialog)
ON_MESSAGE(XTPWM_PROPERTYGRID_NOTIFY, &CDlgProcedureInput::OnGridNotify)
END_MESSAGE_MAP()

namespace {
// Type codes from 100 to 103, both included, count as general. OnInitDialog and GeneralInput must
// use this same test, or their numbering drifts apart.
bool IsGeneral(enumQVPESParamType type) {
    const int t = static_cast<int>(type);
    return t >= 100 && t <= 103;
}
} // namespace

void CDlgProcedureInput::BuildLayout() {
    SetWindowText("Procedure Input");
    SetDialogSize(476, 300);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    // Created without WS_VISIBLE: the list is there only to give the grid its place, and the edit
    // below stays hidden as well.
    m_placeholder.Create(WS_CHILD | LVS_REPORT, RECT{10, 10, 466, 250}, this, kIdList);
    m_unused.Create(WS_CHILD | ES_MULTILINE, RECT{10, 10, 466, 250}, this, kIdEdit);
    m_ok.Create("OK", child | BS_DEFPUSHBUTTON, RECT{286, 262, 372, 290}, this, IDOK);
    m_cancel.Create("Cancel", child, RECT{380, 262, 466, 290}, this, IDCANCEL);
    SetDefID(IDOK);
}

BOOL CDlgProcedureInput::OnInitDialog() {
    CDialog::OnInitDialog();
    // The same rectangle as the placeholder's, for the case that the list has no widget to ask.
    CRect rc(10, 10, 466, 250);
    if (QWidget* list = m_placeholder.GetWidget())
        rc = CRect(list->x(), list->y(), list->x() + list->width(), list->y() + list->height());
    m_grid.Create(rc, this, kIdGrid);
    m_grid.ShowHelp(TRUE);
    m_grid.ShowWindow(SW_SHOW);
    CXTPPropertyGridItem* category = m_grid.AddCategory("Procedure Input");
    // IDs start at 1, and OnGridNotify turns away anything lower.
    UINT k = 1;
    if (m_procedure) {
        for (const QVPESRunParam& input : m_procedure->GetInputs()) {
            if (!IsGeneral(input.GetType()))
                continue;
            // Fewer values than general inputs: the rows end with the last value.
            if (k > m_values.size())
                break;
            QVPESRunParamTypeDataBase* value = m_values[k - 1];
            CXTPPropertyGridItem* item = nullptr;
            // A null value fails all four casts, as does a value of another type, and leaves the
            // item null.
            if (auto* s = dynamic_cast<QVPESRunParamTypeDataString*>(value))
                item = new CXTPPropertyGridItem(input.GetName().c_str(), s->GetValue().c_str());
            else if (auto* i = dynamic_cast<QVPESRunParamTypeDataInt*>(value))
                item = new CXTPPropertyGridItemNumber(input.GetName().c_str(), i->GetValue());
            else if (auto* d = dynamic_cast<QVPESRunParamTypeDataFloat4Double*>(value))
                item = new CXTPPropertyGridItemDouble(input.GetName().c_str(), d->GetValue());
            else if (auto* b = dynamic_cast<QVPESRunParamTypeDataBool*>(value))
                item = new CXTPPropertyGridItemBool(input.GetName().c_str(), b->GetValue());
            // Ends the list rather than skipping one input, so the inputs after it get no row
            // either.
            if (item == nullptr)
                break;
            category->AddChildItem(item);
            // With input types 100, 7 and 102 the first gets ID 1 and the third ID 2, for
            // m_values[0] and m_values[1].
            item->SetID(k);
            item->SetDescription(input.GetDesc().c_str());
            ++k;
        }
    }
    category->Expand();
    return TRUE;
}

// Finds the k-th general input, counting from 1 and passing over the others: with types 100, 7 and
// 102, k = 2 gives the third input. Fewer than k give null. The caller has to make sure that
// m_procedure is set.
const QVPESRunParam* CDlgProcedureInput::GeneralInput(int k) const {
    int n = 0;
    for (const QVPESRunParam& input : m_procedure->GetInputs())
        if (IsGeneral(input.GetType()) && ++n == k)
            return &input;
    return nullptr;
}

// Returns 0 for a notification that names no usable item and 1 once the ID is in range, even if no
// value belongs to it.
LRESULT CDlgProcedureInput::OnGridNotify(WPARAM wParam, LPARAM lParam) {
    // An edit request carries a record naming its item; the value codes carry the item.
    CXTPPropertyGridItem* item = nullptr;
    // What lParam points to depends on the code, so each code has its own cast; other codes leave
    // the item null and end below.
    if (wParam == XTP_PGN_EDIT_CHANGED) {
        if (const auto* edit = reinterpret_cast<const XTP_PROPERTYGRID_NOTIFYEDIT*>(lParam))
            item = edit->pItem;
    } else if (wParam == XTP_PGN_ITEMVALUE_CHANGED) {
        item = reinterpret_cast<CXTPPropertyGridItem*>(lParam);
    }
    if (item == nullptr || m_procedure == nullptr)
        return 0;
    const int k = static_cast<int>(item->GetID());
    // A first bound over all inputs; an ID beyond the general ones is caught by GeneralInput
    // returning null.
    if (k < 1 || k > static_cast<int>(m_procedure->GetInputs().size()))
        return 0;
    const QVPESRunParam* input = GeneralInput(k);
    QVPESRunParamTypeDataBase* value = k <= static_cast<int>(m_values.size()) ? m_values[k - 1] : nullptr;
    if (input == nullptr || value == nullptr)
        return 1;
    // The static casts hold because OnInitDialog picked the item class by the same value type.
    // Text is cut to kMaxText here too, so the stored value keeps that bound however the text got
    // into the item.
    if (wParam == XTP_PGN_ITEMVALUE_CHANGED) {
        if (auto* s = dynamic_cast<QVPESRunParamTypeDataString*>(value))
            s->SetValue(item->GetValue().str().substr(0, kMaxText));
        else if (auto* i = dynamic_cast<QVPESRunParamTypeDataInt*>(value))
            i->SetValue(static_cast<int>(static_cast<CXTPPropertyGridItemNumber*>(item)->GetNumber()));
        else if (auto* d = dynamic_cast<QVPESRunParamTypeDataFloat4Double*>(value))
            d->SetValue(static_cast<CXTPPropertyGridItemDouble*>(item)->GetDouble());
        else if (auto* b = dynamic_cast<QVPESRunParamTypeDataBool*>(value))
            b->SetValue(static_cast<CXTPPropertyGridItemBool*>(item)->GetBool() != FALSE);
    } else if (wParam == XTP_PGN_EDIT_CHANGED) {
        // Only text inputs get a length limit, set anew at each edit request.
        if (input->GetType() == enumQVPESParamTypeString)
            item->GetInplaceEdit().SetLimitText(kMaxText);
    }
    return 1;
}

} // namespace scriptbench
