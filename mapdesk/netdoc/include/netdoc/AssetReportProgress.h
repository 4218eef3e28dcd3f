// A modal progress dialog that runs a start procedure on a worker thread:
// the worker steps the bar and reads the stop flag between its steps; the
// dialog ends when the worker returns, or, on Cancel, once the worker has
// seen the stop flag and returned.
#pragma once

#include "mfc/AfxCtrls.h"
#include "widgetry/CWorkerProgressDlg.h"

#include <atomic>
#include <string>

namespace netdoc {

class CThreadProgressDlg : public widgetry::CWorkerProgressDlg {
public:
    using StartProc = unsigned (*)(void* context);
    static constexpr int kProgressId = 1001;

    explicit CThreadProgressDlg(CWnd* parent = nullptr);

    void SetStartProc(StartProc proc, void* context) {
        m_proc = proc;
        m_context = context;
    }
    void SetCaption(const std::string& caption) { m_caption = caption; }
    void AddStepRange(int steps) { m_range += steps; }
    int StepRange() const { return m_range; }
    // Called by the worker, on its thread.
    void StepProgress() { ++m_steps; }
    int Steps() const { return m_steps.load(); }
    const std::atomic<bool>* StopFlag() const { return &StopSignal(); }
    bool IsCancelled() const { return WasCancelled(); }

protected:
    void BuildLayout() override;
    BOOL OnInitDialog() override;
    void RunWork(const std::atomic<bool>& stop) override;
    void OnTick() override;

private:
    StartProc m_proc = nullptr;
    void* m_context = nullptr;
    std::string m_caption;
    int m_range = 0;
    std::atomic<int> m_steps{0};
    CProgressCtrl m_bar;
    CButton m_cancel;
};

} // namespace netdoc
