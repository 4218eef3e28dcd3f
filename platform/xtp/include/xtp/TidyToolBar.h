// A floating map toolbar: a plain framed strip of command buttons laid over
// the frame's client area, shaped like a bar docked at the top. It offers no
// caption to drag it by, and a click on it brings it in front of the
// windows it covers before the click reaches its button.
#pragma once

#include "mfc/CString.h"
#include "win32/Win32Types.h"

#include <QPointer>
#include <QSize>
#include <QToolBar>

#include <utility>
#include <vector>

class QAction;
class QToolButton;
class QWidget;
class CXTPCommandBars;

class CTidyToolBar {
public:
    CTidyToolBar(CXTPCommandBars* bars, const CString& title);
    ~CTidyToolBar();
    CTidyToolBar(const CTidyToolBar&) = delete;
    CTidyToolBar& operator=(const CTidyToolBar&) = delete;

    // Makes the bar's window over `parent` with one button per command
    // (0: a separator); false when there are no commands to show.
    bool LoadToolBar(QWidget* parent, const std::vector<UINT>& ids);
    bool HasWindow() const { return bar_ != nullptr; }
    // Records the wanted state; the window follows only once it exists.
    void SetVisible(bool visible);
    bool IsVisible() const { return !hidden_; }
    // The button of a command, for its style (null when not on the bar).
    QToolButton* GetButton(UINT id) const;
    // The window's size and its top-left corner in screen coordinates.
    QSize GetSize() const;
    // At that place with that size (its own size when none is given); a size
    // narrower than its buttons puts the last ones behind the overflow button.
    void MoveTo(const QPoint& screenTopLeft, QSize size = QSize());
    QPoint GetScreenPos() const;
    // The commands whose buttons the bar's width leaves behind the overflow
    // button, in bar order; the overflow button offers them as a menu.
    std::vector<UINT> GetOverflowCommands() const;
    void ShowOverflow(QToolButton* more);
    CString GetTitle() const { return title_; }
    QWidget* GetWidget() const;

private:
    CXTPCommandBars* bars_;
    CString title_;
    QPointer<QToolBar> bar_;
    std::vector<std::pair<UINT, QAction*>> buttons_; // the commands' buttons in bar order
    bool hidden_ = false;
};
