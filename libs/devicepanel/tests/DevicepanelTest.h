// The fixture of the device panel's tests: a small workspace on disk (a
// router, a layer-2 switch and an end system with their links), opened as
// the current one, and a grid whose parent routes its notifications to the
// source under test as the property pane does.
#pragma once

#include "devstock/GlobalDevstock.h"
#include "testsupport/GuiTest.h"
#include "widgetry/CBaseProperty.h"
#include "xtp/PropertyGrid.h"

#include "mfc/Afx.h"

#include "testsupport/UnwritableFile.h"
#include <filesystem>

#include <memory>
#include <string>

using Unwritable = testsupport::UnwritableFile;

class PaneHost : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    CBaseProperty* source = nullptr;
    std::string title; // the last text of message 0x427
};

class DevicepanelTest : public testsupport::GuiTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Builds the workspace and opens it.
    void OpenWorkspace();
    bool ReopenWorkspace();
    // Shows a source in the grid (the fixture owns it).
    void Show(CBaseProperty* source);
    // The value of caption under category ("" with a failure when missing).
    std::string Row(const std::string& category, const std::string& caption) const;
    CXTPPropertyGridItem* Item(const std::string& category, const std::string& caption) const;

    static void MakeTopology(GlobalDevstock& topo);
    std::filesystem::path folder;
    std::unique_ptr<CWinApp> app;
    PaneHost host;
    CXTPPropertyGrid grid;
    std::unique_ptr<CBaseProperty> shown;
};
