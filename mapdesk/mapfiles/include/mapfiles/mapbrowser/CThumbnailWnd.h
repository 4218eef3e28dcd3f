// The map browser's window: an MDI child holding the map browser view, with a
// tool bar (the search box, the tip switch, the view-mode button and the
// three kind buttons) and a status bar (previous/next and the shown folder).
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CFrameWnd.h"

#include <QFont>

#include <memory>

class CThumbnailVisioMapView;
class QMainWindow;
struct XTPCreateControlRequest;
class CXTPCommandBars;
class CXTPControlComboBox;
class CXTPStatusBar;

// One kind button of the tool bar: all kinds, drawings only, maps only.
class CButtonOptions : public CButton {
public:
    // The kind filter a click on the button of this id sets.
    static int KindOfButton(UINT id);

    // A click: sets the browser's kind filter when the button stands on a
    // tool bar of a map browser window (the window passes the click on).
    afx_msg void OnClicked();

protected:
    DECLARE_MESSAGE_MAP()
};

class CThumbnailWnd : public CMDIChildWnd {
    DECLARE_DYNCREATE(CThumbnailWnd)
public:
    CThumbnailWnd();
    ~CThumbnailWnd() override;

    // The owner's pointer to this window, cleared when the window goes.
    void SetOwnerSlot(CThumbnailWnd** slot) { m_ppOwnerSlot = slot; }
    CThumbnailVisioMapView* GetMapBrowserView() const;
    CXTPControlComboBox* GetSearchBox() const;
    void UpdateFolderPane();
    void LayoutStatusPanes();

    CXTPStatusBar* GetStatusBar() const { return m_statusBar.get(); }
    CXTPCommandBars* GetCommandBars() const { return m_commandBars.get(); }
    CButtonOptions* GetOptionButton(int index) const;
    QMainWindow* GetMainWindowWidget() const override { return m_body; }
    void SetClientWidget(QWidget* w) override;

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD dwStyle) override;
    // The tool bar's controls, one request per command.
    bool OnCreateControl(XTPCreateControlRequest& request);
    void AddSwitchPane();
    void AddFolderPane();

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnOptionClicked(UINT nID);
    afx_msg void OnPreviewNext();
    afx_msg void OnPreviewPrevious();

    CThumbnailWnd** m_ppOwnerSlot = nullptr;
    QMainWindow* m_body = nullptr; // inside the MDI child; holds the bars and the view
    std::unique_ptr<CXTPStatusBar> m_statusBar;
    std::unique_ptr<CXTPCommandBars> m_commandBars;
    std::unique_ptr<CButtonOptions> m_buttons[3];
    QFont m_font;                                // the option buttons'
    CXTPControlComboBox* m_pSearchBox = nullptr; // owned by the command bars
    DECLARE_MESSAGE_MAP()
};
