// The property source of one workspace device: its identity and place
// ("Device"), its stored configuration file ("Configuration") and its
// interfaces ("Interfaces"). Vendor, model, management address and
// description are edited in place and written through the open workspace;
// a refused edit is told and the stored value shown again.
#pragma once

#include "devstock/TopoDevice.h"
#include "widgetry/CBaseProperty.h"

#include <string>

class CWnd;

class CDeviceProperty : public CBaseProperty {
public:
    // host: the device's name; parentDialog: the property dialog that shows
    // the source, or null for the main window's pane.
    CDeviceProperty(const CString& host, CWnd* parentDialog, bool mainPane);

    // The device's sub type in the open topology; 0 when it is not there.
    int GetDevSubType() const { return m_subType; }
    const std::string& GetHostName() const { return m_host; }
    bool IsMainPane() const { return m_mainPane; }

    int PropertyModified(WPARAM code, CXTPPropertyGridItem* item) override;
    void SetDockingPaneTitle() override;
    void FillProperty(CXTPPropertyGrid* grid, bool first) override;

    // Ids of the editable rows.
    enum ItemId : UINT { kVendor = 101, kModel, kManageIp, kDescription };

private:
    // Writes one edited field; false (after telling why) when it was refused.
    bool Commit(UINT field, const std::string& caption, const std::string& value);
    static std::string FieldOf(const TopoDevice& device, UINT field);
    std::string m_host;
    bool m_mainPane;
    int m_subType = 0;
};
