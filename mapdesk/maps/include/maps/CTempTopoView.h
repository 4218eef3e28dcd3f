// The map view of hidden frames: a map file opened without a visible window
// so that the program can read, decorate and export it. It handles every
// message and command the map view does, but its initial update only binds
// the document's map: no tips, zoom box, drop target or monitor.
#pragma once

#include "maps/CTopologyView.h"

class CTempTopoView : public CTopologyView {
    DECLARE_DYNCREATE(CTempTopoView)
public:
    CTempTopoView();
    ~CTempTopoView() override;

    void OnInitialUpdate() override;

protected:
    DECLARE_MESSAGE_MAP()
};
