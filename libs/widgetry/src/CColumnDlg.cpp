/*
 * Shows the fields of a table as a check list and stores the ticks, as visibility or protection
 * flags by mode, in the settings under the table's key. The constructor brings the flags to one
 * per field, OnInitDialog ticks the rows from them, and OnOK reads the rows back into the same
 * vector before saving it as one string.
 */
#include "widgetry/CColumnDlg.h"

#include "widgetry/GridDialogIds.h"

#include "corelib/CConf.h"
#include "corelib/QVLastError.h"
#include "mfc/CWinApp.h"

#include <utility>

namespace widgetry {

const char* ColumnFlagsSection(int mode) {
    return mode == kColumnProtection ? "FieldEditable" : "FieldVisible";
}

// One character per field in field order: {true, false, true} gives "101".
std::string ColumnFlagsText(const std::vector<bool>& flags) {
    std::string text;
    for (bool on : flags)
        text += on ? '1' : '0';
    return text;
}

IMPLEMENT_DYNAMIC(CColumnDlg, CDialog)

BEGIN_MESSAGE_MAP(CColumnDlg, CDialog)
END_MESSAGE_MAP()

CColumnDlg::CColumnDlg(CWnd* parent, std::vector<std::string> fields, std::vector<bool> current,
                       std::string tableKey, CConf& settings, int mode)
    : CDialog(IDD_GRID_COLUMNS, parent), m_fields(std::move(fields)), m_tableKey(std::move(tableKey)),
      m_settings(settings), m_mode(mode), m_flags(std::move(current)) {
    // Fields without a given flag start ticked and surplus flags are cut, so a field number is a
    // valid index into m_flags.
    m_flags.resize(m_fields.size(), true);
}

void CColumnDlg::BuildLayout() {
    SetWindowText(m_mode == kColumnProtection ? kGridProtectionCaption : kGridVisibilityCaption);
    SetDialogSize(300, 340);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    m_list.Create(child | WS_BORDER | WS_TABSTOP | LVS_REPORT, RECT{10, 10, 290, 290}, this,
                  IDC_GRID_COLUMN_LIST);
    m_ok.Create("OK", child | WS_TABSTOP | BS_DEFPUSHBUTTON, RECT{110, 302, 196, 328}, this, IDOK);
    m_cancel.Create("Cancel", child | WS_TABSTOP, RECT{204, 302, 290, 328}, this, IDCANCEL);
    SetDefID(IDOK);
}

BOOL CColumnDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const int fields = static_cast<int>(m_fields.size());
    m_list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, m_mode == kColumnProtection ? kGridEditable : kGridVisible, LVCFMT_LEFT, 260);
    // The record id (field 0) is the grid's own: not offered.
    for (int field = 1; field < fields; ++field) {
        const int item = m_list.InsertItem(field - 1, m_fields[field].c_str());
        // The row is one less than its field (row 0 shows field 1), so the row carries the field
        // number for OnOK.
        m_list.SetItemData(item, static_cast<DWORD_PTR>(field));
        m_list.SetCheck(item, m_flags[field]);
    }
    return TRUE;
}

void CColumnDlg::OnOK() {
    // Field 0 has no row; its flag is saved as it came in.
    for (int item = 0; item < m_list.GetItemCount(); ++item)
        m_flags[m_list.GetItemData(item)] = m_list.GetCheck(item) != FALSE;
    // When saving fails the dialog stays open with its ticks.
    if (!m_settings.SetValue(ColumnFlagsSection(m_mode), m_tableKey, ColumnFlagsText(m_flags))) {
        AfxMessageBox(
            ("Failed to save the column settings: " + QVLastError::Instance()->GetLastErrorText()).c_str(),
            MB_OK | MB_ICONWARNING);
        return;
    }
    CDialog::OnOK();
}

} // namespace widgetry
