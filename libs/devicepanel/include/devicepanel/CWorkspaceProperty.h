// The property sources of the open workspace (baseline) and its project:
// name, description, folder and the sizes of its topology.
#pragma once

#include "widgetry/CBaseProperty.h"

class CProjectProperty : public CBaseProperty {
public:
    CProjectProperty() = default;
    void SetDockingPaneTitle() override;
    void FillProperty(CXTPPropertyGrid* grid, bool first) override;
};

class CBaselineProperty : public CBaseProperty {
public:
    CBaselineProperty() = default;
    void SetDockingPaneTitle() override;
    void FillProperty(CXTPPropertyGrid* grid, bool first) override;
};
