// The syntax check: a pool task that compiles the saved procedure file in a
// Python sub-interpreter and leaves the compiler's report for the view, and
// the "Syntax Check Results" window that shows it.
#pragma once

#include "scriptbench/CScintillaWnd.h"
#include "scriptbench/StudioInterpreter.h"

#include "mfc/CDialog.h"
#include "workpool/Workpool.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace scriptbench {

// The report of one check: written on the pool thread, taken on the
// user-interface thread; shared, so that a check the view no longer waits
// for writes into its own.
class SyntaxReport {
public:
    void Set(std::string text);
    // The report, once; nothing when the check gave up.
    std::optional<std::string> Take();

private:
    std::mutex m_mutex;
    std::optional<std::string> m_text;
};

class SyntaxAssistant : public workpool::Task {
public:
    // The report when the compiler has nothing to say.
    static constexpr const char* kCleanReport = "Build: 0 error(s), 0 warning(s)";
    // A check that has not had the interpreter lock by then gives up
    // without a report.
    static constexpr std::chrono::milliseconds kLockLimit{10000};

    // path: the file to compile; report: where the report goes.
    SyntaxAssistant(std::string path, std::shared_ptr<SyntaxReport> report,
                    std::chrono::milliseconds limit = kLockLimit);
    void OnBegin() override;
    void OnEnd() override;
    int Run(workpool::PoolStateNotify* notify) override;

private:
    StudioInterpreter m_interp;
    std::string m_path;
    std::shared_ptr<SyntaxReport> m_report;
    std::chrono::steady_clock::time_point m_deadline;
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
