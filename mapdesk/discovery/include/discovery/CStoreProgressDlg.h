// A progress window over one change of the settings store that may take a
// while: the change runs on a worker thread as one write of the store while
// the bar walks through the estimated time. Cancel undoes it whole: the
// write is rolled back when the engineer cancelled before it ended. Check
// Device Count recounts the devices of a large workspace this way, and the
// do-not-scan list imports its CSV file.
#pragma once

#include "mfc/AfxCtrls.h"
#include "widgetry/CWorkerProgressDlg.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>

namespace discovery {

class CStoreProgressDlg : public widgetry::CWorkerProgressDlg {
public:
    static constexpr const char* kRecountCaption = "Check Reference Count";
    static constexpr UINT kBarId = 1001;

    // The recount's estimate: one second per 300 devices of the workspace.
    static int RecountSeconds(std::size_t devices);

    // work runs on the worker; it must not touch a window. Its false, or a
    // cancel, rolls back every change it made.
    CStoreProgressDlg(CWnd* parent, std::string caption, int seconds, std::function<bool()> work);

    // After DoModal: whether the change was stored.
    bool Stored() const { return m_ok; }

protected:
    void BuildLayout() override;
    BOOL OnInitDialog() override;
    // Cancel does not wait here: the window ends when the worker has returned.
    void OnCancel() override;
    void RunWork(const std::atomic<bool>& stop) override;
    void OnTick() override;

private:
    static constexpr int kTickMs = 100;

    std::string m_caption;
    int m_seconds;
    std::function<bool()> m_work;
    int m_ticks = 0;
    std::atomic<bool> m_ok{false};
    CStatic m_text;
    CProgressCtrl m_bar;
    CButton m_cancel;
};

} // namespace discovery
