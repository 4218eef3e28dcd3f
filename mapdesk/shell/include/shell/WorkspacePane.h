// The Workspace pane: the devices of the open workspace by site, so that the
// engineer sees what the workspace holds as soon as it opens.
#pragma once

#include "corelib/EventDispatcher.h"
#include "mfc/CWnd.h"

#include <memory>
#include <string>

class QTreeWidget;
class QTreeWidgetItem;

class CWorkspacePane : public CWnd {
public:
    CWorkspacePane();
    ~CWorkspacePane() override;
    void Refresh();
    // Finds the device (by host name, without regard to case), selects it and
    // scrolls it into view; false when the tree does not hold it.
    bool LocateDevice(const std::string& hostName);
    // The same, then opens the device and selects its first child whose text
    // begins with childText; false when there is no such child.
    bool LocateDeviceChild(const std::string& hostName, const std::string& childText);
    QTreeWidget* Tree() const { return m_tree; }

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD dwStyle) override;

private:
    QTreeWidgetItem* FindDeviceItem(const std::string& hostName) const;
    void SelectItem(QTreeWidgetItem* item);
    // Devices removed from the workspace leave the tree.
    class Subscriber : public EventSubscriber {
    public:
        explicit Subscriber(CWorkspacePane* pane) : m_pane(pane) {}
        void OnPublishAfter(PublishData data) override;

    private:
        CWorkspacePane* m_pane;
    };
    QTreeWidget* m_tree = nullptr;
    std::unique_ptr<Subscriber> m_subscriber;
};
