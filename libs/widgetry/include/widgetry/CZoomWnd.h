// The zoom window of a map page: a small bar in the page's corner with a
// zoom-out and a zoom-in button around the zoom shown; a click on the
// percentage goes back to full size. It knows nothing of maps: the owner
// places it, is told the step asked for, and tells it the zoom.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

class CZoomWnd {
public:
    // +1 zoom in, -1 zoom out, 0 back to 100 %.
    using StepAction = std::function<void(int step)>;

    CZoomWnd() = default;
    ~CZoomWnd();
    CZoomWnd(const CZoomWnd&) = delete;
    CZoomWnd& operator=(const CZoomWnd&) = delete;

    // Makes the (hidden) bar as a child of parent; false without one.
    bool Create(QWidget* parent, StepAction action);
    bool IsWindow() const { return !m_bar.isNull(); }
    QWidget* GetWidget() const { return m_bar.data(); }
    void DestroyWindow();
    // Shows the zoom as a whole percentage.
    void SetZoom(double zoom);
    QString GetZoomText() const;

    static constexpr const char* kZoomInName = "zoomIn";
    static constexpr const char* kZoomOutName = "zoomOut";
    static constexpr const char* kResetName = "zoomReset";

private:
    QPointer<QWidget> m_bar;
    QToolButton* m_value = nullptr;
    StepAction m_action;
};
