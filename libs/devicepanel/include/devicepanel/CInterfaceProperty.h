// The property source of one interface of a workspace device: its
// addresses, state and link neighbours, and for a switch port its switching
// settings. The description is edited in place. With a configlet window the
// interface's configuration lines are shown in it.
#pragma once

#include "widgetry/CBaseProperty.h"

#include <string>

class CWnd;

class CInterfaceProperty : public CBaseProperty {
public:
    // configlet: the pane's configlet window, or null when the device shows none.
    CInterfaceProperty(const std::string& host, const std::string& iface, CWnd* configlet, bool mainPane);

    const std::string& GetHostName() const { return m_host; }
    const std::string& GetInterfaceName() const { return m_iface; }
    CWnd* GetConfigletWnd() const { return m_configlet; }
    bool IsMainPane() const { return m_mainPane; }

    int PropertyModified(WPARAM code, CXTPPropertyGridItem* item) override;
    long SelectionChanged(WPARAM code, CXTPPropertyGridItem* item) override;
    void SetDockingPaneTitle() override;
    void FillProperty(CXTPPropertyGrid* grid, bool first) override;

    enum ItemId : UINT { kDescription = 201 };

private:
    std::string m_host;
    std::string m_iface;
    CWnd* m_configlet;
    bool m_mainPane;
};
