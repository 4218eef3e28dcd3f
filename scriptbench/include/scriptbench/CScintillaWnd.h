// One Scintilla editor of the studio (script editor, syntax results,
// configuration preview, shell). The studio drives it through Scintilla's
// message interface; this class holds the set-up every studio editor shares,
// the Python styles from the style sets, automatic indentation, search and
// replace, the context menu and the jump from a syntax error to its line.
#pragma once

#include "scriptbench/PropSet.h"

#include "mfc/CWnd.h"

#include <string>
#include <vector>

class QsciScintillaBase;

namespace scriptbench {

// The notification the editor sends its parent as WM_NOTIFY when text changes
// (code 2008); text is non-null when text was inserted or deleted.
struct SCModifiedNotify {
    NMHDR nmhdr;
    int position = 0;
    int modificationType = 0;
    const char* text = nullptr;
    int length = 0;
    int linesAdded = 0;
};
constexpr UINT kScnModified = 2008;

class CScintillaWnd : public CWnd {
public:
    // An indentation cue: the style its words must carry and the words
    // (separated by single spaces; a list that does not start with a letter is
    // one character).
    struct IndentRule {
        int style = 0;
        std::string words;
    };

    CScintillaWnd() = default;

    // Creates the editor window as a child (window class "Scintilla").
    BOOL CreateEditor(CWnd* parent, UINT id);

    long SendEditor(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;
    QsciScintillaBase* Editor() const;

    void InitBase();
    void InitMargins();
    void ApplySettings();
    void ApplyStyles(const std::vector<PropSet::Style>& styles);
    bool Find(int flags, bool forward, const std::string& text);
    void ReplaceFound(const std::string& text);
    void GoToLine(int line);
    std::string GetText() const;
    void SetText(const std::string& text);
    void SetReadOnlyText(const std::string& text);
    void AutoIndent(int ch);
    void EnableContextMenu(bool on) { m_contextMenu = on; }
    bool ContextMenuEnabled() const { return m_contextMenu; }
    // The double-click handling (also reached from the editor's own
    // double-click notification).
    void JumpToError();

    // Indentation rules (set by ApplySettings).
    bool m_indentOpening = false;
    bool m_indentClosing = false;
    int m_statementLookback = 0;
    IndentRule m_statementIndent;
    IndentRule m_statementEnd;
    IndentRule m_blockStart;
    IndentRule m_blockEnd;

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD dwStyle) override;
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnUndo();
    afx_msg void OnRedo();
    afx_msg void OnCut();
    afx_msg void OnCopy();
    afx_msg void OnPaste();
    afx_msg void OnSelectAll();
    afx_msg void OnUpdateUndo(CCmdUI* pCmdUI);
    afx_msg void OnUpdateRedo(CCmdUI* pCmdUI);
    afx_msg void OnUpdatePaste(CCmdUI* pCmdUI);

private:
    enum IndentState { kStateNone, kStateKeywordStart, kStateBlockStart, kStateBlockEnd };
    class TextWindow;
    IndentState GetIndentState(int line) const;
    int IndentOfBlock(int line) const;
    void SetLineIndentation(int line, int indent);
    bool OnlySpaceBefore(int start, int caret) const;

    bool m_contextMenu = false;

    DECLARE_MESSAGE_MAP()
};

} // namespace scriptbench
