// The floating map toolbars: one small bar per kind of map or selection and
// a reduced bar for a maximised map, at most one shown at a time with its
// bottom-right corner at the anchor the active view gives. The registry
// creates the bars once and shows the one that fits; setting a value it
// already holds changes nothing.
#pragma once

#include "win32/Win32Types.h"

#include <QPoint>

#include <map>
#include <memory>
#include <string>

class CTidyToolBar;
class CXTPCommandBars;
class QWidget;

// What the toolkit asks about a control it builds on a bar.
struct XTPControlCreation {
    UINT id = 0;
    bool onToolBar = false;
    UINT barId = 0;
    enum Type { Button, ButtonPopup } type = Button;
    enum Style { Automatic, IconOnly, IconAndCaption } style = Automatic;
    std::string caption;
};

class CToolBarRegistry {
public:
    static CToolBarRegistry* Instance();

    // The bars over `parent`, filled from their toolbar resources, all
    // hidden, then the current state applied; 1.
    int CreateBars(CXTPCommandBars* bars, QWidget* parent);
    void SetKind(int kind);
    void SetAnchor(int x, int y);
    // The widest a bar may be (the page it floats over); a bar with more
    // buttons keeps the rest behind its overflow button. 0: no limit.
    void SetMaxWidth(int width);
    void Maximize();
    void Restore();
    // 1 when the registry decided the control's type and style.
    static int OnCreateControl(XTPControlCreation& control);

    int GetKind() const { return kind_; }
    QPoint GetAnchor() const { return anchor_; }
    CTidyToolBar* GetShownBar() const { return shown_; }
    CTidyToolBar* GetBar(int kind) const;
    CTidyToolBar* GetMaximizedBar() const { return maximizedBar_.get(); }

    // Kinds and their toolbar resources, in the order of creation.
    struct Kind {
        int kind;
        UINT resource;
        const char* title;
    };
    static const Kind (&Kinds())[13];

private:
    CToolBarRegistry() = default;
    int Apply();

    std::map<int, std::unique_ptr<CTidyToolBar>> bars_;
    std::unique_ptr<CTidyToolBar> maximizedBar_;
    CTidyToolBar* shown_ = nullptr;
    int kind_ = 0;
    bool maximized_ = false;
    QPoint anchor_;
    int maxWidth_ = 0;
};
