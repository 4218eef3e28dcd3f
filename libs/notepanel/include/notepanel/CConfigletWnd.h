// The configlet window under the property grid: the configuration lines of
// the interface or module the grid shows (for routers and layer-3 switches),
// read-only, from the device's stored configuration file.
#pragma once

#include "mfc/CWnd.h"

#include <string>

class CConfigletWnd : public CWnd {
public:
    CConfigletWnd();
    ~CConfigletWnd() override;

    // The lines of the named interface (or module) of the device; an empty
    // name shows the device's whole file, an empty device empties the window.
    void ShowConfiglet(const std::string& device, const std::string& item);
    std::string GetText() const;

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD dwStyle) override;

private:
    struct Impl;
    Impl* d = nullptr;
};
