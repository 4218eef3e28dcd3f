// "Open With": whether Visio drawings open in Visio or in this program, and
// whether that choice is used from now on without asking.
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

class CDlgOpenVisioOption : public CDialog {
    DECLARE_DYNAMIC(CDlgOpenVisioOption)
public:
    enum { IDD = 4305 };
    static constexpr UINT kOpenByVisio = 6926;
    static constexpr UINT kOpenByProgram = 6927;
    static constexpr UINT kSaveAsDefault = 6928;

    static constexpr const char* kTemplateCaption = "Open Visio Options";
    static constexpr const char* kTitle = "Open With";
    static constexpr const char* kGroupText = "Open Visio File";
    static constexpr const char* kOpenByVisioText = "Open it in Visio";
    static constexpr const char* kOpenByProgramText = "Open it in Quorvane";
    static constexpr const char* kSaveAsDefaultText = "Save the option as default";
    // Global settings.
    static constexpr const char* kSection = "PreviewMaps";
    static constexpr const char* kSaveKey = "SaveOpenVisioType";

    explicit CDlgOpenVisioOption(CWnd* pParent = nullptr);

    // Whether drawings open the stored way without this dialog being asked.
    static bool IsChoiceSaved();

    BOOL OnInitDialog() override;
    void OnOK() override;
    CString GetDialogClassName() const override { return "CDlgOpenVisioOption"; }

    int m_nOpenBy = 0;        // 0 Visio, 1 this program
    int m_nSaveAsDefault = 1; // used as a boolean

protected:
    void BuildLayout() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CButton m_group;
    CButton m_byVisio;
    CButton m_byProgram;
    CButton m_save;
    CButton m_ok;
    CButton m_cancel;
};
