// The property dialog: one device, its modules or one of its interfaces in a
// modal, resizable window with a property pane of its own (which neither
// sets the shown-device name nor touches the main window's docking pane).
#pragma once

#include "mfc/CDialog.h"

#include <memory>
#include <string>

class CPropertyBar;

class CShowPropertyDlg : public CDialog {
public:
    enum Kind { kDevice = 1, kModules = 2, kInterface = 3 };
    static constexpr UINT kTemplateId = 4156;

    CShowPropertyDlg(int kind, std::string device, std::string iface, std::string module);
    ~CShowPropertyDlg() override;

    BOOL OnInitDialog() override;
    CPropertyBar* GetPane() const { return m_pane.get(); }

protected:
    void BuildLayout() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void FitPaneToClient();
    int m_kind;
    std::string m_device;
    std::string m_interface;
    std::string m_module;
    std::unique_ptr<CPropertyBar> m_pane;
};
