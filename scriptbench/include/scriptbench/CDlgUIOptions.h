// The editor's Configuration dialog: colours, font face and size of each style
// of "PropSet.xml", with a live preview; OK writes the file.
#pragma once

#include "scriptbench/CScintillaWnd.h"
#include "scriptbench/PropSet.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"
#include "xtp/ColorPicker.h"

namespace scriptbench {

class CDlgUIOptions : public CDialog {
public:
    static constexpr UINT kIdd = 4186;
    static constexpr UINT kIdPreview = 10001, kIdStyle = 6852, kIdFont = 6853, kIdSize = 6854, kIdBack = 363,
                          kIdText = 364, kIdOk = 362, kIdCancel = 6608, kIdFrame = 0xFFFF;

    explicit CDlgUIOptions(CWnd* parent) : CDialog(kIdd, parent) {}
    CString GetDialogClassName() const override { return "CDlgUIOptions"; }

    const std::vector<PropSet::Style>& ElementStyles() const { return m_elementStyles; }
    const std::vector<PropSet::Style>& GlobalStyles() const { return m_globalStyles; }
    CScintillaWnd& Preview() { return m_preview; }

    // The style a combo entry stands for: an element style by number, else a
    // global style by number minus the element count.
    PropSet::Style* StyleOfEntry(int entry);
    // The sample text of the preview.
    static const char* SampleText();

protected:
    void BuildLayout() override;
    BOOL OnInitDialog() override;
    afx_msg void OnStyleChanged();
    afx_msg void OnApply();
    afx_msg void OnOkButton();
    afx_msg void OnCancelButton();
    afx_msg void OnSize(UINT nType, int cx, int cy);

private:
    void ShowStyle(const PropSet::Style& style);
    void RefreshPreview();
    void PlacePreview();

    CScintillaWnd m_preview;
    CComboBox m_style;
    CComboBox m_size;
    CComboBox m_font;
    CXTPColorPicker m_back;
    CXTPColorPicker m_text;
    CStatic m_group, m_frame, m_sizeLabel, m_backLabel, m_textLabel, m_fontLabel;
    CButton m_ok, m_cancel;
    std::vector<PropSet::Style> m_elementStyles;
    std::vector<PropSet::Style> m_globalStyles;

    DECLARE_MESSAGE_MAP()
};

} // namespace scriptbench
