// "Path Texts": the two texts an engineer writes on a drawn path, a caption
// and a comment, shown beside the path's curve and saved with the map.
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <string>

namespace mapcommands {

class CPathTextsDlg : public CDialog {
    DECLARE_DYNAMIC(CPathTextsDlg)
public:
    enum ControlId : UINT {
        IDD_PATH_TEXTS = 4165,
        IDC_FIRST_TEXT = 1001,
        IDC_SECOND_TEXT = 1002,
        IDC_FIRST_LABEL = 1003,
        IDC_SECOND_LABEL = 1004
    };
    // Each text is kept to one line of this many characters.
    static constexpr int kMaxText = 200;

    CPathTextsDlg(std::string first, std::string second, CWnd* pParent = nullptr);
    const std::string& GetFirst() const { return m_first; }
    const std::string& GetSecond() const { return m_second; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    CString GetDialogClassName() const override { return "CPathTextsDlg"; }

protected:
    void BuildLayout() override;

private:
    std::string m_first, m_second;
    CStatic m_firstLabel, m_secondLabel;
    CEdit m_firstEdit, m_secondEdit;
    CButton m_ok, m_cancel;
};

} // namespace mapcommands
