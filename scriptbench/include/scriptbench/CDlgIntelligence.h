// The completion list: a small borderless list under the caret of the script
// editor with the names the completion service proposes. It keeps the typed
// word's best match selected and hands the chosen name back to the view
// (message 1224), which inserts it.
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <string>
#include <vector>

namespace scriptbench {

constexpr UINT kMsgCompletionChosen = 1224;

class CDlgIntelligence : public CDialog {
public:
    static constexpr UINT kIdd = 4210;
    static constexpr UINT kListId = 6857;

    // editor: the window the list lives in; view: receives message 1224.
    CDlgIntelligence(CWnd* editor, CWnd* view) : m_editor(editor), m_view(view) {}
    CString GetDialogClassName() const override { return "CDlgIntelligence"; }
    // Creates the hidden list as a child of the editor.
    BOOL CreateList();

    void ShowNames(const std::string& answer, const std::string& typedWord, int x, int y);
    void Choose();
    void SelectUp();
    void SelectDown();
    const std::string& GetChosenName() const { return m_chosen; }
    bool IsShown() const;
    std::vector<std::string> Names() const;
    int GetSelected() const;

protected:
    void BuildLayout() override;
    BOOL OnInitDialog() override;
    void OnOK() override { Choose(); }
    void OnCancel() override { ShowWindow(SW_HIDE); }
    afx_msg void OnListDblClk(NMHDR* pNMHDR, LRESULT* pResult);

private:
    void Select(int index);
    int TopIndex() const;
    int CountPerPage() const;

    CWnd* m_editor;
    CWnd* m_view;
    CListCtrl m_list;
    std::string m_chosen;
    std::string m_lastAnswer;

    DECLARE_MESSAGE_MAP()
};

} // namespace scriptbench
