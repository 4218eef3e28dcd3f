// The property source of a device's modules: under "Modules" one item per
// module (the device's interfaces grouped by the slot of their names, those
// without a slot under "Fixed"), each holding its interfaces and a
// read-only "Customized Info" summary. Selecting an interface shows its
// configuration lines in the configlet window when one is set.
#pragma once

#include "widgetry/CBaseProperty.h"

#include <string>
#include <vector>

class CWnd;

class CModuleInterfaceProperty : public CBaseProperty {
public:
    CModuleInterfaceProperty(const CString& host, bool mainPane);

    // The pane's configlet window, or null when the device shows none.
    void SetConfigletWnd(CWnd* configlet) { m_configlet = configlet; }
    CWnd* GetConfigletWnd() const { return m_configlet; }
    const std::string& GetHostName() const { return m_host; }
    bool IsMainPane() const { return m_mainPane; }

    int PropertyModified(WPARAM code, CXTPPropertyGridItem* item) override;
    long SelectionChanged(WPARAM code, CXTPPropertyGridItem* item) override;
    void SetDockingPaneTitle() override;
    void FillProperty(CXTPPropertyGrid* grid, bool first) override;

    static constexpr const char* kModulesCaption = "Modules";
    static constexpr const char* kCustomizedInfo = "Customized Info";

private:
    std::string m_host;
    bool m_mainPane;
    CWnd* m_configlet = nullptr;
    std::vector<std::string> m_ifNames; // item data n (from 1) names m_ifNames[n - 1]
};
