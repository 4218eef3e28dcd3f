// The property source of a site (a workspace document): its name, parent
// site, and the devices it holds.
#pragma once

#include "corelib/QVGuid2.h"
#include "widgetry/CBaseProperty.h"

#include <string>
#include <vector>

class Site;

class CSiteProperty : public CBaseProperty {
public:
    // Copies what it shows; the parent's name is looked up among the open
    // workspace's sites.
    explicit CSiteProperty(const Site& site);

    QVGuid2 GetSiteGuid() const { return m_guid; }
    const std::string& GetSiteName() const { return m_name; }

    void SetDockingPaneTitle() override;
    void FillProperty(CXTPPropertyGrid* grid, bool first) override;

private:
    QVGuid2 m_guid;
    QVGuid2 m_parentGuid;
    std::string m_name;
    std::vector<std::string> m_devices;
};
