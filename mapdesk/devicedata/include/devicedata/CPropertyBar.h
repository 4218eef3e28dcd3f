// The property pane: one window that shows what the engineer selected (a
// workspace device, one of its interfaces or modules, its configuration file,
// its access lists or route tables, the workspace, the map or a map object,
// a site). Each grid page is filled by a property source that the pane owns;
// the configuration pages show a text or file view in the grid's place.
// The main window's pane lives in its docking pane; the property dialog
// hosts a pane of its own.
#pragma once

#include "devicedata/PropertyPaneIds.h"

#include "mfc/CWnd.h"
#include "xtp/PropertyGrid.h"

#include <memory>
#include <string>

class CBaseProperty;
class CConfigTextWnd;
class CPropertyConfigFileDlg;
class CSplitterBar;
class CTopologyBaseView;
class QToolBar;
class QAction;
class Site;
namespace canvas {
class CDrawObject;
class CNetMap;
} // namespace canvas

class CPropertyBar : public CWnd {
public:
    CPropertyBar();
    ~CPropertyBar() override;

    // The main window's pane (null while none exists); the main frame sets it.
    static CPropertyBar* GetMain();
    static void SetMain(CPropertyBar* pane);

    BOOL Create(CWnd* parent, UINT id);
    void SetMainPane(bool main) { m_mainPane = main; }
    bool IsMainPane() const { return m_mainPane; }
    void SetParentDialog(CWnd* dialog) { m_parentDialog = dialog; }

    void SetTopologyView(CTopologyBaseView* view) { m_topologyView = view; }
    CTopologyBaseView* GetTopologyView() const { return m_topologyView; }

    int GetPageKind() const { return m_pageKind; }
    void SetPageKind(int kind);
    void ResetPageKind() { SetPageKind(propertypane::kPageNone); }
    void SetPreferredDevicePage(int kind) { m_preferredDevicePage = kind; }
    int GetPreferredDevicePage() const { return m_preferredDevicePage; }

    // Makes source the shown one (a missing source leaves the shown one).
    void SetProperty(CBaseProperty* source, bool force);
    CBaseProperty* GetProperty() const { return m_source.get(); }
    void HidePages();
    void ShowConfiglet(bool show);
    void SetCaption(const std::string& text);
    void SetDeviceName(const std::string& name);
    void RevealPane(bool force);

    // The pages. Without force a hidden pane changes nothing.
    void ShowDeviceProperty(const std::string& device, bool force);
    void ShowDeviceConfigFile(const std::string& device, const std::string* file, bool force);
    void ShowDeviceModules(const std::string& device, const std::string* module, bool force);
    void ShowInterfaceProperty(const std::string& device, const std::string& iface, bool force);
    void ShowInterface(const std::string& device, const std::string& iface, bool force) {
        ShowInterfaceProperty(device, iface, force);
    }
    void ShowDeviceAcls(const std::string& device, int subType, bool force);
    void ShowAcl(const std::string& device, const std::string& acl, int subType, bool force);
    void ShowDeviceRouteTables(const std::string& device, int subType, bool force);
    void ShowRouteTable(const std::string& device, const std::string& table, int subType, bool force);
    void ShowProjectProperty(bool force);
    void ShowBaselineProperty(bool force);
    void ShowMapObjectProperty(canvas::CNetMap* map, CTopologyBaseView* view, bool force);
    void ShowDataObjectProperty(const Site* site, bool force);
    void ShowGridPage(bool force);
    void ShowDrawObjectProperty(const canvas::CDrawObject* object, bool force);
    // Empties the pane when view is none or the view it shows.
    void ClearForView(CTopologyBaseView* view);
    // The map object selected on a view whose page the pane shows, kept so
    // that the view can tell when the pane is left showing an object cut
    // from its map or an object of a map no longer active. Null when the
    // pane has shown anything else since.
    const canvas::CDrawObject* GetShownMapObject(const CTopologyBaseView** view = nullptr) const;
    // The page now shown stands for that object of the pane's map view (a
    // site shown as the workspace's site, say).
    void NoteShownMapObject(const canvas::CDrawObject* object);
    // Whether the pane shows something of that view's map: one of its
    // objects, or the map itself.
    bool ShowsMapOf(const CTopologyBaseView* view) const;

    // After a data change of that kind, the page shown again.
    void RefreshAfterChange(int kind);
    void RefreshDeviceIfShown(const std::string& device);

    // The toolbar's commands.
    void OnDeviceInfo();
    void OnConfiguration();
    void OnShowModules();
    void OnSplitterMoved();

    // What the pane shows, for its callers and tests.
    const std::string& GetCurrentName() const { return m_currentName; }
    const std::string& GetSecondName() const { return m_secondName; }
    int GetCurrentSubType() const { return m_currentSubType; }
    CXTPPropertyGrid& GetGrid() { return m_grid; }
    CConfigTextWnd* GetConfigText() const { return m_configText; }
    CPropertyConfigFileDlg* GetConfigFileView() const { return m_configFileView.get(); }
    CWnd* GetConfigletWnd() const { return m_configlet; }
    bool IsConfigletShown() const { return m_splitShown; }
    double GetConfigletShare() const { return m_configletShare; }
    QToolBar* GetToolBar() const { return m_toolbar; }
    // Whether a toolbar command is offered now, and its caption.
    bool IsCommandVisible(unsigned id) const;
    std::string GetCommandCaption(unsigned id) const;
    unsigned GetHelpTopic() const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD dwStyle) override;

private:
    class Subscriber;
    bool Guard(bool force) const;
    void ShowDrawObjectPage(const canvas::CDrawObject* object, bool force);
    bool IsPaneVisible() const;
    void ShowGrid();
    void ShowTextPage(int kind, const std::string& device, const std::string& name, int subType, bool force);
    void LayoutChildren();
    void UpdateToolbar();
    void PostToolbarUpdate();
    LRESULT OnGridNotify(WPARAM code, LPARAM data);
    LRESULT OnCommandHelp(LPARAM helpId);
    int DeviceSubTypeOf(const std::string& device, int* mainType = nullptr) const;
    bool PassesConfigletTest(const std::string& device) const;

    QToolBar* m_toolbar = nullptr;
    QAction* m_actions[4] = {};
    CXTPPropertyGrid m_grid;
    std::unique_ptr<CSplitterBar> m_splitter;
    CWnd* m_configlet = nullptr; // made by the note panel; a child of the pane
    std::unique_ptr<CWnd> m_configletOwned;
    bool m_splitShown = false;
    bool m_mainPane = true;
    CWnd* m_parentDialog = nullptr;
    std::unique_ptr<CPropertyConfigFileDlg> m_configFileView;
    CConfigTextWnd* m_configText = nullptr; // a child of the pane that goes with its window
    std::string m_currentName;
    int m_currentSubType = 0;
    std::string m_secondName;
    int m_pageKind = propertypane::kPageNone;
    int m_preferredDevicePage = propertypane::kPageDevice;
    double m_configletShare = 0.4;
    CTopologyBaseView* m_topologyView = nullptr;
    std::unique_ptr<CBaseProperty> m_source;
    // What the pane showed for the map object: the object, its view and the
    // page as it stood then.
    struct ShownMapObject {
        const canvas::CDrawObject* object = nullptr;
        const CTopologyBaseView* view = nullptr;
        int pageKind = 0;
        std::string name;
        std::string second;
        const CBaseProperty* source = nullptr;
    } m_shownMapObject;
    int m_helpNumber = 0;
    std::unique_ptr<Subscriber> m_subscriber;
    bool m_deviceInfoButton = true;
    bool m_configButton = false;
    bool m_modulesButton = false;
};
