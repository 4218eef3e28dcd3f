// The hop-by-hop log of a drawn path's branch.
#include "mapcommands/CPathLogWnd.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace mapcommands {

// Shows the hops of one path branch as a table in a tool window that floats over its parent. The
// constructor builds the window hidden, and Show fills it from the branch and brings it up. Rows
// and Title turn the branch into plain strings, apart from the widgets. The text is a copy made at
// the time of the call, so a changed branch needs another Show.
CPathLogWnd::CPathLogWnd(QWidget* parent) {
    m_window = new QWidget(parent, Qt::Tool);
    m_window->setObjectName("PathLog");
    m_window->setWindowTitle("Path Log");
    auto* layout = new QVBoxLayout(m_window);
    m_title = new QLabel(m_window);
    m_title->setWordWrap(true);
    m_list = new QTreeWidget(m_window);
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({"Hop", "Device", "In", "Out", "Next Hop", "Route"});
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(m_title);
    layout->addWidget(m_list);
    m_window->resize(720, 200);
}

CPathLogWnd::~CPathLogWnd() {
    delete m_window.data();
}

// The cells must keep the order of the header labels. Hops count from 1, and an end with interface
// eth0 and address X reads "eth0 (X)"; if one part is empty, the other stands alone without
// brackets.
std::vector<std::vector<std::string>> CPathLogWnd::Rows(const canvas::CPathLinkBezier& branch) {
    auto side = [](const std::string& iface, const std::string& ip) {
        return ip.empty() ? iface : iface.empty() ? ip : iface + " (" + ip + ")";
    };
    std::vector<std::vector<std::string>> rows;
    int n = 0;
    for (const canvas::PathHopData& h : branch.GetHops())
        rows.push_back({std::to_string(++n), h.device, side(h.inInterface, h.inIp),
                        side(h.outInterface, h.outIp), h.nextHop, h.route});
    return rows;
}

std::string CPathLogWnd::Title(const canvas::CPathLinkBezier& branch) {
    std::string title = branch.GetName() + ": " + branch.GetSource() + " to " + branch.GetDestination() +
                        ", " + branch.GetEnd();
    if (!branch.GetReason().empty())
        title += " (" + branch.GetReason() + ")";
    return title;
}

void CPathLogWnd::Show(const canvas::CPathLinkBezier& branch) {
    if (!m_window)
        return;
    m_title->setText(QString::fromStdString(Title(branch)));
    // The window is reused, so the rows of the branch shown before have to go first.
    m_list->clear();
    for (const auto& row : Rows(branch)) {
        QStringList cells;
        for (const std::string& cell : row)
            cells << QString::fromStdString(cell);
        // The tree takes ownership of the item, and clear() deletes it on the next call.
        m_list->addTopLevelItem(new QTreeWidgetItem(cells));
    }
    // Below the map's middle, where it hides the least of the path.
    if (!m_window->isVisible() && m_window->parentWidget()) {
        // Placed only while hidden, so a window the user has moved stays put when another branch
        // is shown. In a parent of 1000 by 800 the 720 by 200 window goes to x 140 and y 590; a
        // smaller parent gives 0, not a negative offset.
        const QWidget* parent = m_window->parentWidget();
        m_window->move(parent->mapToGlobal(QPoint(std::max(0, parent->width() - m_window->width()) / 2,
                                                  std::max(0, parent->height() - m_window->height() - 10))));
    }
    m_window->show();
    m_window->raise();
}

void CPathLogWnd::Hide() {
    if (m_window)
        m_window->hide();
}

bool CPathLogWnd::IsVisible() const {
    return m_window && m_window->isVisible();
}

} // namespace mapcommands
