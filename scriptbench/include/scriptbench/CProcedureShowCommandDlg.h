// The show commands of one task result: the outputs its run retrieved, listed
// by device type, ticked in the "Select" column and then stored in the
// workspace's baseline data folder or copied as a command list.
#pragma once

#include "scriptbench/ShowCommandResults.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"
#include "mfc/CTreeCtrl.h"
#include "taskcore/PESLogEntity.h"
#include "xtp/ReportControl.h"

#include <set>
#include <string>
#include <vector>

class PESTaskResult;

namespace scriptbench {

class CProcedureShowCommandDlg : public CDialog {
public:
    enum : UINT {
        IDC_FOLDER_LABEL = 1001,
        IDC_FIRST_TIME = 571,
        IDC_SECOND_TIME = 139,
        IDC_PLACEHOLDER = 755,
        IDC_SUBMIT = 242,
        IDC_COPY = 1317,
        IDC_REPORT = 6759
    };
    enum Column { kColHostname, kColDeviceType, kColCommand, kColRetrieved, kColSelect };
    // The one entry of the header menu.
    static constexpr UINT kCmdGroupByField = 1;

    explicit CProcedureShowCommandDlg(CWnd* parent);

    // Set before DoModal; while the dialog is open it lists the result again.
    void SetResult(PESTaskResult* result);
    PESTaskResult* GetResult() const { return m_result; }

    CXTPReportControl& Report() { return m_report; }
    // The entities of the ticked rows, in the order the rows were added.
    std::vector<PESCommandEntity> CheckedEntities() const;
    // Makes a column the only group column and lists again.
    void GroupBy(int column);
    bool ShowsFirstRun() const { return m_firstRun; }

    BOOL OnInitDialog() override;
    CString GetDialogClassName() const override { return "CProcedureShowCommandDlg"; }

protected:
    void BuildLayout() override;
    void OnFirstTime();
    void OnSecondTime();
    void OnSubmit();
    void OnCopy();
    void OnGroupCaption(NMHDR* pNMHDR, LRESULT* pResult);
    void OnHeaderRightClick(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void List(const std::set<PESCommandEntity>& entities);
    static const PESCommandEntity* EntityOf(const CXTPReportRecord* record);
    void Inform(const char* text, UINT icon);

    PESTaskResult* m_result = nullptr;
    std::set<PESCommandEntity> m_first, m_second;
    bool m_firstRun = true;
    CStatic m_folderLabel, m_placeholder;
    CButton m_firstTime, m_secondTime, m_submit, m_copy, m_close;
    CXTPReportControl m_report;
    CImageList m_deviceImages; // one picture per device type, in the registry's order
    ClipboardWriter m_clipboard = SystemClipboard();
};

} // namespace scriptbench
