// The device panel's configuration text: a read-only view of a device's
// stored configuration that the property pane puts in its grid's place and
// positions on the device's access lists, route tables or an interface.
#pragma once

#include "mfc/CWnd.h"

#include <string>

class CConfigTextWnd : public CWnd {
public:
    CConfigTextWnd();
    ~CConfigTextWnd() override;

    // Shows the device's configuration and scrolls to (and marks) the part named.
    void ShowDevice(const std::string& device, int subType);
    void ShowACLNode(const std::string& device, int subType);                          // all access lists
    void ShowACLNode(const std::string& device, const std::string& acl, int subType);  // one access list
    void ShowRTNode(const std::string& device, int subType);                           // routing sections
    void ShowRTNode(const std::string& device, const std::string& table, int subType); // one protocol
    void ShowInterface(const std::string& device, const std::string& iface, int subType);
    // Brings the text forward in its parent (shown).
    void SwitchShow();

    // For callers and tests: what is shown and the first line marked (0-based, -1 none).
    std::string GetDevice() const;
    std::string GetText() const;
    int GetMarkedLine() const;

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD dwStyle) override;
    // A text made by CDevicepanelManager::CreateConfDlg goes with its window.
    void PostNcDestroy() override;

private:
    friend class CDevicepanelManager;
    struct Impl;
    Impl* d = nullptr;
};

class CDevicepanelManager {
public:
    static CDevicepanelManager* Instance();
    // A configuration text as a (hidden) child of parent; the parent owns it.
    CConfigTextWnd* CreateConfDlg(CWnd* parent);
};
