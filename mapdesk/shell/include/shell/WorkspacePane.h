// The Workspace pane: the devices of the open workspace by site, so that the
// engineer sees what the workspace holds as soon as it opens.
#pragma once

#include "corelib/EventDispatcher.h"
#include "mfc/CWnd.h"
#include "session/NetworkWait.h"

#include <QColor>

#include <memory>
#include <set>
#include <string>
#include <vector>

class QPoint;
class QTreeWidget;
class QTreeWidgetItem;

// How the pane marks the devices whose configuration failed in the server's
// last benchmark: their items (and the items right below them) in red, the
// other devices in black.
class FailedDeviceMarks {
public:
    using DeviceSet = std::set<std::string>;
    static QColor FailedColour() { return QColor(255, 0, 0); }
    static QColor OtherColour() { return QColor(0, 0, 0); }
    // After a fill: colours the device items by the set; does nothing while
    // the set is empty (a fresh fill shows no marks).
    static void Apply(const std::vector<QTreeWidgetItem*>& devices, const DeviceSet& failed);
    // After the set itself changed: the same, also with an empty set, so
    // that the marks of the earlier set go.
    static void Repaint(const std::vector<QTreeWidgetItem*>& devices, const DeviceSet& failed);
};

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
    // The device of the tree's current item (the device itself or one of
    // its folders); empty when the current item is no device's.
    std::string GetSelectedDeviceName() const;

    // Command 34464 of the workspace item's menu: asks the workspace server
    // again which devices failed in its last benchmark and marks them.
    static constexpr UINT kCmdRefreshFailedDevices = 34464;
    static constexpr const char* kRefreshFailedDevicesText = "Refresh Benchmark Failed Devices";
    static constexpr const char* kNoServerInLocalSession =
        "The benchmark failed devices come from the workspace server. A local session has no workspace "
        "server, so there is nothing to refresh.";
    static constexpr const char* kServerNotReachable =
        "The workspace server can not be reached now; the benchmark failed devices stay as they were.";
    void RefreshFailedDevices();
    // Documents the device group the engineer picks (through the frame).
    void DocumentDeviceGroup();
    const FailedDeviceMarks::DeviceSet& FailedDevices() const { return m_failed; }
    // The device items of the tree, in tree order.
    std::vector<QTreeWidgetItem*> DeviceItems() const;

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD dwStyle) override;

private:
    QTreeWidgetItem* FindDeviceItem(const std::string& hostName) const;
    void SelectItem(QTreeWidgetItem* item);
    void ShowContextMenu(const QPoint& at);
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
    FailedDeviceMarks::DeviceSet m_failed; // of the open workspace
    session::NetworkWait m_query;          // the server's answer to 34464
};
