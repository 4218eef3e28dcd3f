// The grid's column dialog: one check box per field of a table, for its
// visibility (mode 0, [FieldVisible]) or its protection (mode 1,
// [FieldEditable]); the setting under the table key is a text of "0" and
// "1", one character per field. The boxes start from the grid's columns as
// they stand; the record id (field 0) is not offered and keeps its state.
// OK writes the setting; the grid reloads to apply it.
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <string>
#include <vector>

class CConf;

namespace widgetry {

enum ColumnDlgMode { kColumnVisibility = 0, kColumnProtection = 1 };

// The section of a mode's setting.
const char* ColumnFlagsSection(int mode);
// The setting's text of flags, one "0" or "1" per field.
std::string ColumnFlagsText(const std::vector<bool>& flags);

class CColumnDlg : public CDialog {
    DECLARE_DYNAMIC(CColumnDlg)
public:
    // `fields`: the field names in field order (field 0 the record id);
    // `current`: per field, shown (mode 0) or editable (mode 1) now.
    CColumnDlg(CWnd* parent, std::vector<std::string> fields, std::vector<bool> current, std::string tableKey,
               CConf& settings, int mode);
    BOOL OnInitDialog() override;
    void OnOK() override; // writes the setting; a failed write keeps the dialog open
    std::vector<bool> Flags() const { return m_flags; }

protected:
    void BuildLayout() override;

private:
    std::vector<std::string> m_fields;
    std::string m_tableKey;
    CConf& m_settings;
    int m_mode;
    std::vector<bool> m_flags;
    CListCtrl m_list;
    CButton m_ok, m_cancel;
    DECLARE_MESSAGE_MAP()
};

} // namespace widgetry
