// The validate-map pane: for the bound design map, each device with how its
// map element and its stored configuration file compare with the workspace,
// the map's lock of its configuration files and the commands that act on
// them. The GUI centre owns the one pane dialog and docks it in pane 291.
#pragma once

#include "mapfiles/MapValidation.h"

#include "centres/GuiCenterHost.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <string>
#include <vector>

class CTopologyBaseView;

namespace mapfiles {

// The report of the pane; its right click goes to the pane.
class CValidateMapReport : public CListCtrl {
public:
    std::function<void(CPoint)> onContextMenu;

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD dwStyle) override;
};

} // namespace mapfiles

class CValidateMapPaneDlg : public CDialog, public centres::IValidateMapPane {
    DECLARE_DYNAMIC(CValidateMapPaneDlg)
public:
    enum { IDD = 534 };
    // Controls.
    static constexpr UINT kLockButton = 5;
    static constexpr UINT kHelpButton = 6379;
    static constexpr UINT kAdvancedButton = 242;
    static constexpr UINT kRefreshButton = 271;
    static constexpr UINT kRegenerateButton = 370;
    static constexpr UINT kReport = 101;
    static constexpr UINT kLabel = 6272;
    static constexpr UINT kPlaceholder = 1505;
    // Pictures.
    static constexpr UINT kLockedPicture = 3545;
    static constexpr UINT kUnlockedPicture = 3546;
    static constexpr UINT kHelpPicture = 6307;
    static constexpr UINT kAdvancedPicture = 329;
    // The "Advanced" menu.
    static constexpr UINT kMenuCopyToWorkspace = 1;
    static constexpr UINT kMenuClearMapConfigs = 2;
    static constexpr UINT kMenuToggleLock = 34259;
    // The report's row menu.
    static constexpr UINT kMenuViewWorkspaceConfig = 1;
    static constexpr UINT kMenuViewMapConfig = 2;
    static constexpr UINT kMenuCompareConfigs = 3;
    static constexpr UINT kMenuElementDifference = 4;
    // The map view's validate command, which refreshes the pane.
    static constexpr UINT kCmdValidateMap = 34211;
    // The message receiver's call that compares two configuration files.
    static constexpr UINT kMsgCompareConfigFiles = 1090;
    static constexpr DWORD kHelpContextBase = 0x20000;

    static constexpr const char* kLockedMenuText = "Unlock Config Files in Map";
    static constexpr const char* kUnlockedMenuText = "Lock Config Files in Map";

    explicit CValidateMapPaneDlg(CWnd* pParent = nullptr);
    ~CValidateMapPaneDlg() override;

    // --- IValidateMapPane ---
    void SetView(CView* view) override;
    // The bound view, also while its window is going.
    CView* GetShownView() const override;
    void Refresh(bool compareFirst) override;
    void SetLockState(bool locked) override;
    CWnd* GetPaneWindow(CWnd* parent) override;

    // The bound view while its window lives, else null.
    CTopologyBaseView* GetView() const;
    bool GetLockState() const { return m_bLocked; }
    const std::vector<mapfiles::ValidateRow>& GetRows() const { return m_rows; }

    std::string GetMapConfigPath(const std::string& device) const;
    std::string GetWorkspaceConfigPath(const std::string& device) const;
    std::string CompareConfig(const std::string& device) const;

    // --- commands (each does nothing without a view) ---
    void OnLockButton();
    void OnRefreshButton();
    void OnRegenerateMap();
    void OnAdvanced();
    void OnHelpButton();
    // The row menu at a screen point, for the one selected row.
    void OnReportContextMenu(CPoint point);
    void RunRowCommand(UINT id, const mapfiles::ValidateRow& row);

    // Enter and Escape never close the pane.
    void OnOK() override {}
    void OnCancel() override {}

protected:
    void BuildLayout() override;
    BOOL OnInitDialog() override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void FillReport();
    void ToggleLock();
    int SelectedRow() const;

    CTopologyBaseView* m_pView = nullptr;
    HWND m_hViewWnd = nullptr;
    mapfiles::CValidateMapReport m_report;
    CButton m_lock, m_help, m_advanced, m_refresh, m_regenerate;
    CStatic m_label, m_placeholder;
    bool m_bLocked = false;
    std::vector<mapfiles::ValidateRow> m_rows;
    // Distances of the right-anchored controls to the right edge, and of
    // the placeholder to the right and bottom edges, taken when opened.
    struct Anchor {
        UINT id;
        int right;
        int bottom;
    };
    std::vector<Anchor> m_anchors;
};
