// The start page window: an MDI child titled "Start Page" whose view shows
// the page of the system folder's "Startpage/work.html" with the open
// workspace written into it, and turns clicks on its tasks into commands of
// the main window.
#pragma once

#include "shell/StartPageDocument.h"

#include "mfc/CDocument.h"
#include "mfc/CHtmlElementView.h"
#include "mfc/CView.h"

#include <memory>

class CStartPageDoc : public CDocument {
    DECLARE_DYNCREATE(CStartPageDoc)
};

class CStartupView : public CView {
    DECLARE_DYNCREATE(CStartupView)
public:
    static constexpr UINT kMsgLoadPage = 0x47D;    // prepare and load the page
    static constexpr UINT kMsgRefresh = 0x500;     // refresh the content
    static constexpr UINT kMsgDocComplete = 0x502; // the document is loaded
    static constexpr const char* kTitle = "Start Page";
    static constexpr const char* kTemplate = "Startpage/work.html";
    static constexpr const char* kPage = "Startpage/work_zu.html";
    static constexpr unsigned long long kMaxTemplateBytes = 10000000;

    ~CStartupView() override;
    // The main frame's pointer to the start page frame, cleared when the
    // view goes.
    void SetOwnerSlot(CFrameWnd** slot) { m_ownerSlot = slot; }
    void RefreshContent();
    const shell::StartPageDocument& GetPage() const { return m_page; }
    CHtmlElementView* GetBrowser() const { return m_browser.get(); }
    // A click on the page element of this id, as the engineer's click.
    void OnElementClick(const std::string& id);

    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override;

protected:
    afx_msg LRESULT OnLoadPage(WPARAM, LPARAM);
    afx_msg LRESULT OnRefreshPage(WPARAM, LPARAM);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    shell::StartPageDocument m_page;
    std::unique_ptr<CHtmlElementView> m_browser;
    CFrameWnd** m_ownerSlot = nullptr;
};
