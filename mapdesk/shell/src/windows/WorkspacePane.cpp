// Fills the Workspace pane from the open workspace's topology.
#include "shell/WorkspacePane.h"

#include "benchbase/Baseline.h"
#include "devstock/GlobalDevstock.h"
#include "devstock/TopoDevice.h"

#include <QHeaderView>
#include <QTreeWidget>

#include <map>

QWidget* CWorkspacePane::CreateWidget(QWidget* parent, DWORD) {
    m_tree = new QTreeWidget(parent);
    m_tree->setHeaderLabels({"Name", "Type"});
    m_tree->header()->setStretchLastSection(true);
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
        auto& item = sites[site];
        if (!item)
            item = new QTreeWidgetItem(
                root, QStringList{QString::fromStdString(site), d.site.empty() ? "" : "Site"});
        new QTreeWidgetItem(item, QStringList{QString::fromStdString(d.name),
                                              QString::fromStdString(d.vendor + " " + d.model).trimmed()});
    }
    root->setExpanded(true);
}
