// The path log: a small tool window beside the map that lists, hop by hop,
// how the selected branch of a drawn path runs (device, interfaces in and
// out, next hop, route taken) and how it ended.
#pragma once

#include "canvas/CompPath.h"

#include <QPointer>

#include <string>
#include <vector>

class QTreeWidget;
class QLabel;
class QWidget;

namespace mapcommands {

class CPathLogWnd {
public:
    explicit CPathLogWnd(QWidget* parent);
    ~CPathLogWnd();
    CPathLogWnd(const CPathLogWnd&) = delete;
    CPathLogWnd& operator=(const CPathLogWnd&) = delete;

    // The rows the log shows for a branch: one per hop.
    static std::vector<std::vector<std::string>> Rows(const canvas::CPathLinkBezier& branch);
    static std::string Title(const canvas::CPathLinkBezier& branch);

    void Show(const canvas::CPathLinkBezier& branch);
    void Hide();
    bool IsVisible() const;
    QWidget* Window() const { return m_window.data(); }
    QTreeWidget* List() const { return m_list; }

private:
    QPointer<QWidget> m_window;
    QLabel* m_title = nullptr;
    QTreeWidget* m_list = nullptr;
};

} // namespace mapcommands
