// The "Filter Script" page of the design reader manager: the script of the
// selected design filter, its syntax check, and a trial run on a sample
// configuration from a workspace device or a text file ("Config Let"). Save
// stores the script with the description of the "Best Practice" page.
#pragma once

#include "devicedata/DesignReaderIds.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <string>

namespace devicedata {

class CBestPracticeDlg;
class CDRManagerDlg;

class CFilterScriptDlg : public CDialog {
    DECLARE_DYNAMIC(CFilterScriptDlg)
public:
    enum { IDD = designreader::kFilterScriptIDD };
    explicit CFilterScriptDlg(CWnd* pParent = nullptr);
    CString GetDialogClassName() const override { return "CFilterScriptDlg"; }

    void SetBestPracticePage(CBestPracticeDlg* page) { m_pBestPractice = page; }
    void SetManager(CDRManagerDlg* manager) { m_pManager = manager; }
    // Shows the filter of a design-note path; a folder keeps the filter shown
    // while its file exists.
    void LoadFilter(bool isFolder, const std::string& notePath);
    const std::string& GetScriptPath() const { return m_scriptPath; }

    void OnSave();
    void OnCheckSyntax();
    void OnSelectDevice();
    void OnImportConfig();
    void OnRun();
    // Enter and Escape never close the page.
    void OnOK() override {}
    void OnCancel() override {}

protected:
    void BuildLayout() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void ShowSyntax(const std::string& script);
    void Tell(const char* text);
    std::string TextOf(UINT id) const;

    std::string m_scriptPath;
    std::string m_context, m_description;
    CString m_script, m_sample, m_result;
    CEdit m_scriptEdit, m_sampleEdit, m_resultEdit, m_syntaxEdit, m_descriptionEdit;
    CStatic m_scriptLabel, m_sampleLabel, m_resultLabel, m_syntaxLabel, m_descriptionLabel;
    CButton m_save, m_check, m_run, m_selectDevice, m_importConfig;
    CBestPracticeDlg* m_pBestPractice = nullptr;
    CDRManagerDlg* m_pManager = nullptr;
    DECLARE_MESSAGE_MAP()
};

} // namespace devicedata
