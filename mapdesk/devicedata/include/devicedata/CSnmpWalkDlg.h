// "SNMPWALK Tool": the modal dialog in which the engineer walks an SNMP
// subtree of any address and saves the answers to a text file. The walk
// runs on a worker thread; the dialog stays open for the next walk and
// Cancel ends it at any time, a walk under way included.
#pragma once

#include "devicedata/SnmpWalkIds.h"
#include "devicedata/SnmpWalkJob.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <memory>
#include <string>
#include <vector>

namespace devicedata {

class CSnmpWalkDlg : public CDialog {
    DECLARE_DYNAMIC(CSnmpWalkDlg)
public:
    enum { IDD = snmpwalk::kDialogId };

    explicit CSnmpWalkDlg(CWnd* pParent = nullptr);
    ~CSnmpWalkDlg() override;
    CString GetDialogClassName() const override { return "CSnmpWalkDlg"; }

    BOOL OnInitDialog() override;
    // Checks the fields and starts a walk; the file is written when it ends.
    void OnOK() override;
    // Ends the dialog; a walk under way is cancelled.
    void OnCancel() override;
    afx_msg void OnBrowse();
    afx_msg LRESULT OnWalkDone(WPARAM, LPARAM);

    bool IsWalking() const { return m_run.IsRunning(); }
    // The answers of the last walk that succeeded, and the reason the last
    // one failed (empty when it did not).
    const snmpwalk::WalkResults& GetResults() const { return m_results; }
    const std::string& GetErrorText() const { return m_error; }

protected:
    void BuildLayout() override;

private:
    snmpwalk::WalkForm ReadForm() const;
    void EnableFields(bool enable);
    void SetStatus(const std::string& text);

    CString m_address;
    CString m_mib;
    CString m_community; // secret: shown as one '*' per character
    int m_versionIndex = 0;
    CString m_outputFile;
    CButton m_browse;
    snmpwalk::WalkResults m_results;
    std::string m_error;

    snmpwalk::WalkForm m_walking; // the form of the walk under way
    snmpwalk::SnmpWalkRun m_run;
    std::vector<std::unique_ptr<CWnd>> m_controls;

    DECLARE_MESSAGE_MAP()
};

// Opens the tool without a parent and with every field at its default, as
// the device menu's command does.
void ShowSnmpWalkDialog();

} // namespace devicedata
