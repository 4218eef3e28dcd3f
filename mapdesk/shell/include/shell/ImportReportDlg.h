// The report of an import of configuration files: what each file gave and
// every line that was not understood, with the offer to draw the imported
// devices on a new map.
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <string>

class CImportReportDlg : public CDialog {
    DECLARE_DYNAMIC(CImportReportDlg)
public:
    static constexpr UINT IDC_SUMMARY = 1002;
    static constexpr UINT IDC_REPORT = 1003;
    static constexpr const char* kTitle = "Import Configuration Files";
    static constexpr const char* kDrawButton = "Draw on a New Map";

    // summary above, the report's text below; devicesToDraw (0 for none)
    // says whether the draw button is offered.
    CImportReportDlg(std::string summary, std::string report, int devicesToDraw, CWnd* parent = nullptr);
    CString GetDialogClassName() const override { return "CImportReportDlg"; }

protected:
    void BuildLayout() override;
    BOOL OnInitDialog() override;

private:
    afx_msg void OnDraw();
    DECLARE_MESSAGE_MAP()

    std::string m_summaryText, m_reportText;
    int m_devicesToDraw;
    CStatic m_summary;
    CEdit m_report;
    CButton m_draw, m_close;
};
