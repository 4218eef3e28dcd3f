// The modeless Procedure Result Manager: the stored results of the workspace
// started within a date range, shown in the output pane, imported from and
// exported to "*.pes" archives, deleted. Its rows and choices are the model's.
#pragma once

#include "scriptbench/ResultManagerModel.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <QDateTime>

class PESTaskResult;
class QDateTimeEdit;

namespace scriptbench {

class CDlgResultManager : public CDialog {
public:
    enum : UINT {
        IDC_FROM = 1507,
        IDC_TO = 1508,
        IDC_SEARCH = 242,
        IDC_LIST = 755,
        IDC_VIEW = 375,
        IDC_IMPORT = 654,
        IDC_EXPORT = 655,
        IDC_DELETE = 3431
    };

    explicit CDlgResultManager(CWnd* parent);

    // Appends a row for a result and makes it visible.
    void AddResultRow(PESTaskResult* result);
    // The range searched next; the pickers show it.
    void SetRange(const QDateTime& from, const QDateTime& to);
    ResultManagerModel& Model() { return m_model; }
    int RowCount() const { return static_cast<int>(m_model.Rows().size()); }
    void SelectRow(int row);

    void OnSearch();
    void OnView();
    void OnImport();
    void OnExport();
    void OnDelete();
    void OnCancel() override;
    void OnOK() override {}

    BOOL OnInitDialog() override;
    CString GetDialogClassName() const override { return "CDlgResultManager"; }

protected:
    void BuildLayout() override;

private:
    int SelectedRow() const;
    void FillList();
    void Warn(const std::string& text);

    ResultManagerModel m_model;
    QDateTimeEdit* m_from = nullptr;
    QDateTimeEdit* m_to = nullptr;
    CStatic m_fromLabel, m_toLabel;
    CListCtrl m_list;
    CButton m_search, m_view, m_import, m_export, m_delete, m_close;

    DECLARE_MESSAGE_MAP()
};

} // namespace scriptbench
