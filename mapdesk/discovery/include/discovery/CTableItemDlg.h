// The item picker of a reference column: the records of the referenced table
// listed by name, narrowed by their type ("Type:") and by a text in their
// names ("Filter:"). OK gives the picked record's key and the text the cell
// shows ("type text.name"); without a type and an item it refuses.
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <string>
#include <vector>

class CConf;

namespace discovery {

class RtdbManager;
class SettingsDbTable;

enum TableItemDlgIds {
    IDD_TABLE_ITEM = 153,
    IDC_TABLE_ITEM_TYPE = 153,
    IDC_TABLE_ITEM_LIST = 158,
    IDC_TABLE_ITEM_FILTER = 159,
};

class CTableItemDlg : public CDialog {
    DECLARE_DYNAMIC(CTableItemDlg)
public:
    explicit CTableItemDlg(CWnd* parent);

    // "db.table.key|name|type": false when the reference cannot be used (a
    // missing separator, database or table, or a type setting starting with
    // "E" whose field list yields nothing). The dialog opens at (x, y).
    bool InitFromReference(RtdbManager& manager, CConf& settings, const std::string& reference, int currentId,
                           int x, int y);

    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnTypeChanged();
    afx_msg void OnFilterChanged();
    afx_msg void OnItemDoubleClicked();

    int PickedId() const { return m_id; }
    const std::string& DisplayText() const { return m_display; }
    const std::vector<std::string>& TypeList() const { return m_types; }

protected:
    void BuildLayout() override;

private:
    void FillItems();

    SettingsDbTable* m_table = nullptr;
    std::string m_keyField, m_nameField, m_typeField;
    std::vector<std::string> m_types; // value, text, value, text, ...
    std::string m_filter;
    int m_id = 0;
    std::string m_display;
    int m_x = 0, m_y = 0;
    CStatic m_typeLabel, m_filterLabel;
    CComboBox m_type;
    CEdit m_filterEdit;
    CListBox m_list;
    CButton m_ok, m_cancel;
    DECLARE_MESSAGE_MAP()
};

} // namespace discovery
