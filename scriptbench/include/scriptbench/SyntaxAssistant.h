// The syntax check: a pool task that compiles the saved procedure file in a
// Python sub-interpreter and leaves the compiler's report in the view, and the
// "Syntax Check Results" window that shows it.
#pragma once

#include "scriptbench/CScintillaWnd.h"
#include "scriptbench/StudioInterpreter.h"

#include "mfc/CDialog.h"
#include "workpool/Workpool.h"

#include <string>

namespace scriptbench {

class CDPEView;

class SyntaxAssistant : public workpool::Task {
public:
    // The report when the compiler has nothing to say.
    static constexpr const char* kCleanReport = "Build: 0 error(s), 0 warning(s)";

    // path: the file to compile; output: where the report goes (the view's
    // check output).
    SyntaxAssistant(std::string path, std::string* output);
    void OnBegin() override;
    void OnEnd() override;
    int Run(workpool::PoolStateNotify* notify) override;

private:
    StudioInterpreter m_interp;
    std::string m_path;
    std::string* m_output;
};

class CDlgSyntaxCheck : public CDialog {
public:
    static constexpr UINT kIdd = 4183;
    static constexpr UINT kEditorId = 10001;
    CString GetDialogClassName() const override { return "CDlgSyntaxCheck"; }
    void SetResultText(const std::string& text) { m_editor.SetReadOnlyText(text); }
    CScintillaWnd& GetEditor() { return m_editor; }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnSize(UINT nType, int cx, int cy);

private:
    CScintillaWnd m_editor;
    DECLARE_MESSAGE_MAP()
};

} // namespace scriptbench
