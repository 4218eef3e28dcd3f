// The Workspace pane: the devices of the open workspace by site, so that the
// engineer sees what the workspace holds as soon as it opens.
#pragma once

#include "mfc/CWnd.h"

class QTreeWidget;

class CWorkspacePane : public CWnd {
public:
    void Refresh();
    QTreeWidget* Tree() const { return m_tree; }

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD dwStyle) override;

private:
    QTreeWidget* m_tree = nullptr;
};
