/*
 * Lets the user pick a record of a referenced table, narrowed by type and by a piece of its name.
 * InitFromReference has to succeed before the dialog is shown, since it resolves the table, the
 * three field names and the type list that the rest works from. OnInitDialog then fills the type
 * box and selects the current record's type. From there each change of type or filter rebuilds the
 * list through FillItems. OnOK stores the chosen id in m_id and its display text in m_display.
 */
#include "discovery/CTableItemDlg.h"

#include "discovery/RtdbFieldValues.h"
#include "discovery/RtdbManager.h"
#include "discovery/SettingsDbIds.h"
#include "discovery/SettingsDbTable.h"

#include "corelib/CConf.h"
#include "mfc/CWinApp.h"

#include <cstdlib>

namespace discovery {

namespace {

// Text that does not start with a number gives 0, which FillItems takes as no type filter when it
// comes from the type box.
int Int(const std::string& s) {
    return static_cast<int>(std::strtol(s.c_str(), nullptr, 10));
}

} // namespace

IMPLEMENT_DYNAMIC(CTableItemDlg, CDialog)

BEGIN_MESSAGE_MAP(CTableItemDlg, CDialog)
ON_CBN_SELCHANGE(IDC_TABLE_ITEM_TYPE, &CTableItemDlg::OnTypeChanged)
ON_EN_CHANGE(IDC_TABLE_ITEM_FILTER, &CTableItemDlg::OnFilterChanged)
ON_LBN_DBLCLK(IDC_TABLE_ITEM_LIST, &CTableItemDlg::OnItemDoubleClicked)
END_MESSAGE_MAP()

CTableItemDlg::CTableItemDlg(CWnd* parent) : CDialog(IDD_TABLE_ITEM, parent) {}

// Returns false for a malformed reference, a detached manager, a missing table or an unreadable
// type list. The dialog keeps the table pointer, so the table must outlive its use here.
bool CTableItemDlg::InitFromReference(RtdbManager& manager, CConf& settings, const std::string& reference,
                                      int currentId, int x, int y) {
    RtdbReference ref;
    if (!SplitRtdbReference(reference, ref))
        return false;
    m_keyField = ref.keyField.substr(0, 19);
    m_nameField = ref.nameField.substr(0, 19);
    m_typeField = ref.typeField.substr(0, 19);
    if (!manager.IsAttached())
        return false;
    m_table = manager.GetDataBaseTable(ref.dbName, ref.tableName);
    if (!m_table)
        return false;
    m_id = currentId;
    m_x = x, m_y = y;
    const std::string setting = settings.GetStringValue(ref.Section(), m_typeField).substr(0, 399);
    m_types.clear();
    if (setting.empty())
        return true;
    // The letters match those in CRtdbGrid::ApplyKind: A carries the list itself, E names a table
    // field to read it from. Other letters leave the type box empty without failing.
    if (setting[0] == 'A') {
        m_types = SplitRtdbList(setting.substr(1));
    } else if (setting[0] == 'E') {
        if (!ReadRtdbFieldValues(manager, setting.substr(1), m_types))
            return false;
    }
    return true;
}

void CTableItemDlg::BuildLayout() {
    SetWindowText("Select Item");
    SetDialogSize(300, 330);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    m_typeLabel.Create("Type:", child, RECT{10, 14, 60, 34}, this);
    m_type.Create(child | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, RECT{64, 10, 290, 200}, this,
                  IDC_TABLE_ITEM_TYPE);
    m_filterLabel.Create("Filter:", child, RECT{10, 46, 60, 66}, this);
    m_filterEdit.Create(child | WS_BORDER | WS_TABSTOP, RECT{64, 42, 290, 66}, this, IDC_TABLE_ITEM_FILTER);
    // LBS_NOTIFY makes the list box report double clicks, which OnItemDoubleClicked needs.
    m_list.Create(child | WS_BORDER | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY,
                  RECT{10, 76, 290, 284}, this, IDC_TABLE_ITEM_LIST);
    m_ok.Create("OK", child | WS_TABSTOP | BS_DEFPUSHBUTTON, RECT{110, 294, 196, 320}, this, IDOK);
    m_cancel.Create("Cancel", child | WS_TABSTOP, RECT{204, 294, 290, 320}, this, IDCANCEL);
    SetDefID(IDOK);
}

BOOL CTableItemDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    int currentType = 0;
    const int typeField = m_table ? m_table->FieldIndex(m_typeField) : -1;
    const int current = m_table ? m_table->FindIDExclusive(m_id) : -1;
    if (typeField >= 0 && current >= 0)
        currentType = Int(m_table->Row(current).values[typeField]);
    // m_types alternates value and text: from "3|Road" the box shows Road and keeps 3 as item
    // data. The bound skips a last value without a text.
    for (size_t i = 0; i + 1 < m_types.size(); i += 2) {
        const int item = m_type.AddString(m_types[i + 1].c_str());
        m_type.SetItemData(item, static_cast<DWORD_PTR>(Int(m_types[i])));
        // The test on current matters because currentType is 0 when the record is not found, and
        // that would wrongly match an entry with value 0.
        if (Int(m_types[i]) == currentType && current >= 0)
            m_type.SetCurSel(item);
    }
    // Must follow the loop above, as FillItems reads the chosen type and selects the first entry
    // if none is chosen.
    FillItems();
    CRect rect;
    GetWindowRect(&rect);
    MoveWindow(m_x, m_y, rect.Width(), rect.Height());
    return TRUE;
}

void CTableItemDlg::FillItems() {
    m_list.ResetContent();
    if (!m_table)
        return;
    const int key = m_table->FieldIndex(m_keyField), name = m_table->FieldIndex(m_nameField),
              type = m_table->FieldIndex(m_typeField);
    // A table lacking one of the three fields leaves the list empty.
    if (key < 0 || name < 0 || type < 0)
        return;
    int filterType = 0;
    if (m_type.GetCount() > 0) {
        if (m_type.GetCurSel() < 0)
            m_type.SetCurSel(0);
        // Type 0, such as the "0, Null" entry that ReadRtdbFieldValues puts first, lets records of
        // every type through; so does an empty type box.
        filterType = static_cast<int>(m_type.GetItemData(m_type.GetCurSel()));
    }
    for (int row = 0; row < m_table->RowCount(); ++row) {
        const auto& values = m_table->Row(row).values;
        if (filterType != 0 && Int(values[type]) != filterType)
            continue;
        // The filter matches anywhere in the name and respects case.
        if (!m_filter.empty() && values[name].find(m_filter) == std::string::npos)
            continue;
        const int item = m_list.AddString(values[name].c_str());
        m_list.SetItemData(item, static_cast<DWORD_PTR>(Int(values[key])));
        // m_id changes only on OK, so the record the dialog opened with is selected again whenever
        // the filters let it through.
        if (Int(values[key]) == m_id)
            m_list.SetCurSel(item);
    }
}

void CTableItemDlg::OnTypeChanged() {
    FillItems();
}

void CTableItemDlg::OnFilterChanged() {
    CString text;
    m_filterEdit.GetWindowText(text);
    m_filter = text.GetString();
    FillItems();
}

void CTableItemDlg::OnItemDoubleClicked() {
    OnOK();
}

void CTableItemDlg::OnOK() {
    const int type = m_type.GetCurSel(), item = m_list.GetCurSel();
    // Returning without CDialog::OnOK keeps the dialog open. A double click takes this path too.
    if (type < 0 || item < 0) {
        AfxMessageBox(kRtSelectItem, MB_OK);
        return;
    }
    CString typeText, itemText;
    m_type.GetLBText(type, typeText);
    m_list.GetText(item, itemText);
    m_id = static_cast<int>(m_list.GetItemData(item));
    // Same form as the cells written by CRtdbGrid::ShowReferences, for example "Road.A1".
    m_display = std::string(typeText.GetString()) + "." + itemText.GetString();
    CDialog::OnOK();
}

} // namespace discovery
