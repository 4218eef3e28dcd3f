// The Workspace pane: the devices of the open workspace by site, so that the
// engineer sees what the workspace holds as soon as it opens.
#pragma once

#include "corelib/EventDispatcher.h"
#include "mfc/CWnd.h"

#include <memory>

class QTreeWidget;

class CWorkspacePane : public CWnd {
public:
    CWorkspacePane();
    ~CWorkspacePane() override;
    void Refresh();
    QTreeWidget* Tree() const { return m_tree; }

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD dwStyle) override;

private:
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
