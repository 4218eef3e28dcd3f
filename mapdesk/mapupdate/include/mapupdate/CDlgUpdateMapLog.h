// The "Log of Map Update" window: one row per map of a run with its file
// name and status, a progress bar, and a Stop button that becomes Finish
// when the run ends. Switched to view-only it shows a stored status log.
//
// Every window lives on the GUI thread, and so does this one: a run shows
// it modeless (CreateUpdateMapLog) and keeps it alive by pumping events
// while it works (see IsCancelled and SetItemStatus). The window deletes
// itself when it is closed; the frame's close destroys one still open.
#pragma once

#include "mapupdate/UpdateMapData.h"
#include "mapupdate/UpdateMapLogState.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"
#include "widgetry/CShowProgressInfo.h"

#include <string>
#include <vector>

namespace mapupdate {

class CDlgUpdateMapLog : public CDialog, public CShowDetailProgressInfo {
    DECLARE_DYNAMIC(CDlgUpdateMapLog)
public:
    enum { IDD = 9183 };

    explicit CDlgUpdateMapLog(CWnd* parent = nullptr);
    ~CDlgUpdateMapLog() override;

    // An empty path keeps the default status log (UpdateMapLog.xml).
    void SetLogFilePath(std::string path);
    void SetViewOnly(bool on);
    // For a run: the maps, row i is map i. Before Create.
    void SetMaps(const std::vector<MapUpdateItem>& maps);

    // --- CShowProgressInfo ---
    void SetRange(int n) override;
    void SetPos(double pos) override;
    double GetPos() override;
    void SetText(const char* text) override;
    void Reserved(uint32_t value) override;
    bool WaitReady(int milliseconds) override;
    void Finish() override;
    bool IsCancelled() override;
    HWND GetHwnd() override;
    void ShowStop(bool show) override;
    // --- CShowDetailProgressInfo ---
    void SetItemStatus(int row, const char* text) override;

    const UpdateMapLogState& State() const { return m_state; }

    // The run windows open now, oldest first.
    static std::vector<CDlgUpdateMapLog*> OpenRunWindows();
    // Destroys the run windows still open (the frame's close).
    static void DestroyOpenRunWindows();

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD dwStyle) override;
    void BuildLayout() override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void PostNcDestroy() override;

    afx_msg void OnStop();
    afx_msg void OnHelp();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg LRESULT OnProgressMessage(WPARAM wParam, LPARAM lParam);

private:
    friend CDlgUpdateMapLog* CreateUpdateMapLog(const std::vector<MapUpdateItem>&, const std::string&);
    // Ends a modal window with result; destroys (and so deletes) a run window.
    void CloseWindow(int result = IDOK);
    void PumpEvents();

    UpdateMapLogState m_state;
    std::vector<MapUpdateItem> m_maps;
    std::string m_caption;
    CListCtrl m_list;
    CProgressCtrl m_progress;
    CButton m_stop;
    CButton m_help;
    double m_pos = 0.0;
    bool m_ready = false;
    // A run window deletes itself when it is destroyed.
    bool m_selfDelete = false;

    DECLARE_MESSAGE_MAP()
};

// Creates and shows the log window of a run on the GUI thread; null when
// it could not be created (the run then goes on without a window).
CDlgUpdateMapLog* CreateUpdateMapLog(const std::vector<MapUpdateItem>& maps, const std::string& logFilePath);

} // namespace mapupdate
