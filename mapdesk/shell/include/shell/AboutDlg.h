// The About box (dialog 102): the product id, the edition and the program's
// version with its build date.
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <string>

class CAboutDlg : public CDialog {
public:
    enum { IDD = 102 };
    static constexpr UINT IDC_PICTURE = 301;
    static constexpr UINT IDC_LINK = 303;
    static constexpr UINT IDC_LABEL = 298;
    static constexpr UINT IDC_PRODUCT_ID = 6666;
    static constexpr UINT IDC_EDITION = 6505;
    static constexpr UINT IDC_VERSION = 1536;

    explicit CAboutDlg(CWnd* parent = nullptr);
    CString GetDialogClassName() const override { return "CAboutDlg"; }

    // The fields' texts, apart from the window.
    static std::string ProductIdField(const std::string& productIdText);

protected:
    void BuildLayout() override;
    BOOL OnInitDialog() override;

private:
    CStatic m_picture, m_link, m_label;
    CEdit m_productId, m_edition, m_version;
    CButton m_ok, m_cancel;
};
