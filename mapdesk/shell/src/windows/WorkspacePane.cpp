// Fills the Workspace pane from the open workspace's topology.
#include "shell/WorkspacePane.h"

#include "shell/MainFrm.h"

#include "benchbase/Baseline.h"
#include "devstock/GlobalDevstock.h"
#include "devstock/TopoDevice.h"
#include "mfc/CWinApp.h"

#include <QHeaderView>
#include <QTreeWidget>

#include <map>

// Builds a two-column tree and fills it from the open workspace's topology: the workspace at the
// top, an item for each site below it, and the devices below the sites. Refresh throws the old
// items away and starts again, and does nothing until CreateWidget has made the tree. A
// double-click on a site reads the device names back from column 0 and hands them to the main
// frame, so that text is data as well as display.
QWidget* CWorkspacePane::CreateWidget(QWidget* parent, DWORD) {
    m_tree = new QTreeWidget(parent);
    m_tree->setHeaderLabels({"Name", "Type"});
    m_tree->header()->setStretchLastSection(true);
    // Names are never cut: the column follows what is unfolded.
    QObject::connect(m_tree, &QTreeWidget::itemExpanded, m_tree,
                     [this] { m_tree->resizeColumnToContents(0); });
    // A double-click on a site (or on the devices without one) draws its
    // devices onto a new map.
    QObject::connect(m_tree, &QTreeWidget::itemDoubleClicked, m_tree, [](QTreeWidgetItem* item, int) {
        // A site item has both a parent and children. The workspace item has no parent and a
        // device item no children, so a double-click on those does nothing.
        if (!item || !item->parent() || item->childCount() == 0)
            return;
        std::vector<std::string> devices;
        for (int i = 0; i < item->childCount(); ++i)
            devices.push_back(item->child(i)->text(0).toStdString());
        if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
            frame->MapDevicesOnNewMap(devices);
    });
    Refresh();
    return m_tree;
}

void CWorkspacePane::Refresh() {
    if (!m_tree)
        return;
    m_tree->clear();
    CBaseline* ws = CBaseline::Instance();
    if (!ws || !ws->GetGNI()) {
        m_tree->addTopLevelItem(new QTreeWidgetItem(QStringList{"No workspace is open", ""}));
        return;
    }
    auto* root = new QTreeWidgetItem(QStringList{QString::fromStdString(ws->GetName()), "Workspace"});
    m_tree->addTopLevelItem(root);
    std::map<std::string, QTreeWidgetItem*> sites;
    for (const TopoDevice& d : ws->GetGNI()->GetDevices()) {
        const std::string site = d.site.empty() ? "Devices" : d.site;
        // A site met for the first time gives a null pointer here; the reference lets the new item
        // land in the map, where the site's next device finds it.
        auto& item = sites[site];
        if (!item)
            item = new QTreeWidgetItem(
                root, QStringList{QString::fromStdString(site), d.site.empty() ? "" : "Site"});
        new QTreeWidgetItem(item, QStringList{QString::fromStdString(d.name),
                                              QString::fromStdString(d.vendor + " " + d.model).trimmed()});
    }
    root->setExpanded(true);
    m_tree->resizeColumnToContents(0);
}
