// Options of Running Procedures: the data folders of the two passes, live or
// cached data, the reuse time of live data and the speed. Changes only the
// settings; the next Run reads them.
#pragma once

#include "scriptbench/RunOptionsSettings.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <string>
#include <vector>

namespace scriptbench {

// Holds two parallel sets of controls, one per pass: a folder combo with its own live and cache
// buttons. The handlers come in matching pairs, while the private helpers take the combo as an
// argument, so one piece of code can serve both passes.
class CRunOptions : public CDialog {
public:
    // The speed ids are not consecutive (139, then 1130 and 1131), so a range from slow to very
    // fast would also take in other controls, such as 571 to 574.
    enum : UINT {
        IDC_FOLDER1 = 6856,
        IDC_CLEAN = 242,
        IDC_LIVE1 = 571,
        IDC_CACHE1 = 572,
        IDC_TWICE = 268,
        IDC_FOLDER2 = 2627,
        IDC_LIVE2 = 573,
        IDC_CACHE2 = 574,
        IDC_MINUTES = 1435,
        IDC_SPIN = 6855,
        IDC_SLOW = 139,
        IDC_FAST = 1130,
        IDC_VERYFAST = 1131
    };
    static constexpr const char* kBaselineName = "Baseline";
    static constexpr const char* kLiveName = "Live";

    explicit CRunOptions(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;
    CString GetDialogClassName() const override { return "CRunOptions"; }

    afx_msg void OnFolder1Changed();
    afx_msg void OnFolder2Changed();
    afx_msg void OnLive1();
    afx_msg void OnLive2();
    afx_msg void OnCache1();
    afx_msg void OnCache2();
    afx_msg void OnSlow();
    afx_msg void OnFast();
    afx_msg void OnVeryFast();
    afx_msg void OnRunTwice();
    afx_msg void OnClean();

protected:
    void BuildLayout() override;

private:
    struct Folder {
        std::string name, path;
    };
    void FillFolders(CComboBox& combo, const std::string& current);
    // The two ids must belong to the same pass as the combo, for example 573 and 574 with the
    // second folder.
    void ApplyBaselineRule(CComboBox& combo, UINT live, UINT cache);
    std::string SelectedPath(const CComboBox& combo) const;
    std::vector<Folder> m_folders;
    int m_runTwice = 1;
    // These objects exist from construction, but a control has no window until it is created.
    CStatic m_labels[8];
    CComboBox m_folder1, m_folder2;
    CButton m_clean, m_live1, m_cache1, m_twice, m_live2, m_cache2, m_slow, m_fast, m_veryFast, m_ok,
        m_cancel;
    CEdit m_minutes;

    DECLARE_MESSAGE_MAP()
};

} // namespace scriptbench
