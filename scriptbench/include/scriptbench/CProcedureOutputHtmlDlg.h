// The page half of the output pane (and the shell's output): a result page in
// the window layer's HTML view, whose classed links open a file of the result
// in its viewer or put a device note or link on the map.
#pragma once

#include "mfc/CDialog.h"
#include "mfc/CHtmlElementView.h"

#include <QPoint>

#include <functional>
#include <string>

class PESTaskResult;

namespace scriptbench {

// What a page link asks for; the viewers live in other modules.
struct HtmlLinkActions {
    std::function<void(const std::string& displayName, const std::string& path)> openConfig;
    std::function<void(const std::string& className, const std::string& path)> openTable;
};

class CProcedureOutputHtmlDlg : public CDialog {
public:
    enum : UINT { IDC_VIEW = 2002 };
    explicit CProcedureOutputHtmlDlg(CWnd* parent = nullptr);

    // The result whose pages are shown: its links resolve in its folder, and
    // its pages are read while its writer does not add to them.
    void SetResult(PESTaskResult* result);
    PESTaskResult* GetResult() const { return m_result; }
    bool Navigate(const std::string& url);
    // Reads the page again (the same or a new anchor of it, or another page).
    // When the engineer has scrolled the shown page away from where the view
    // put it, a reload of that page keeps the engineer's position.
    bool Refresh(const std::string& url);
    const std::string& GetLocationURL() const { return m_view.GetLocationURL(); }
    void SetFollowTitle(bool on) { m_followTitle = on; }
    CHtmlElementView& View() { return m_view; }

    // A click on an element of the page (class, id): the actions below.
    void OnElementClick(const std::string& className, const std::string& id);
    // Where the viewers are reached; the defaults record the request in the
    // log and say the viewer is not available on this platform.
    static HtmlLinkActions& Actions();

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    CString GetDialogClassName() const override { return "CProcedureOutputHtmlDlg"; }
    // True for the keys and clicks the view swallows (function keys, Escape,
    // Help, Ctrl+N/P/D, Alt+Left/Right, the right button).
    static bool IsSwallowed(UINT message, WPARAM key, bool ctrl, bool alt);

protected:
    void BuildLayout() override;
    afx_msg void OnSize(UINT nType, int cx, int cy);

private:
    QPoint ScrollPosition() const;
    void ScrollTo(const QPoint& at);

    PESTaskResult* m_result = nullptr;
    // Where the view was put by the last navigation (its anchor or the top).
    QPoint m_placed;
    bool m_followTitle = false;
    CHtmlElementView m_view;

    DECLARE_MESSAGE_MAP()
};

} // namespace scriptbench
