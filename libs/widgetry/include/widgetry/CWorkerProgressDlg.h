// The lifecycle of a modal progress dialog over work on a worker thread:
// OnInitDialog starts the worker, a timer polls it and ends the dialog
// when the worker has returned, Cancel sets the stop flag and waits for
// the worker, and every way out joins the worker, so nothing of the work
// outlives the dialog. A derived dialog builds its own bar and texts and
// gives the work.
#pragma once

#include "mfc/CDialog.h"

#include <atomic>
#include <thread>

namespace widgetry {

class CWorkerProgressDlg : public CDialog {
public:
    ~CWorkerProgressDlg() override;
    // However the dialog ended, the worker has returned when this does.
    INT_PTR DoModal() override;

    // Whether the engineer asked to stop.
    bool WasCancelled() const { return m_stop; }

protected:
    CWorkerProgressDlg(CWnd* parent, int tickMs);

    // The work, on the worker; it must not touch a window and should
    // return soon once stop is set.
    virtual void RunWork(const std::atomic<bool>& stop) = 0;
    // Each tick of the timer, on the window's thread, before the end is checked.
    virtual void OnTick() {}

    BOOL OnInitDialog() override;
    // Cancel: stops the work, waits for it and ends the dialog at once.
    void OnCancel() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Sets the stop flag only; the timer ends the dialog once the worker returned.
    void RequestStop() { m_stop = true; }
    const std::atomic<bool>& StopSignal() const { return m_stop; }

private:
    static constexpr UINT_PTR kWorkerTimer = 1;
    void Finish();
    void Join();

    int m_tickMs;
    std::thread m_worker;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_done{false};
    bool m_ended = false;
};

} // namespace widgetry
