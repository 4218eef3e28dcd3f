// The floating map toolbars' registry: the bars by kind, which one shows,
// where, and how the controls of the bars are styled.
#include "shell/ToolBarRegistry.h"

#include "resdeck/Resdeck.h"
#include "resdeck/ToolBars.h"
#include "xtp/CommandBars.h"
#include "xtp/TidyToolBar.h"

#include <QAction>
#include <QToolButton>

#include <algorithm>
#include <initializer_list>

namespace {

// True when id is one of the listed ids; an empty list matches nothing.
bool In(UINT id, std::initializer_list<UINT> ids) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Carries a decision of OnCreateControl over to the finished button. The button is looked up by
// its command id, so the bar must have been loaded first; an id without a button is passed over.
void ApplyDecision(CTidyToolBar& bar, const XTPControlCreation& c) {
    QToolButton* button = bar.GetButton(c.id);
    if (!button)
        return;
    // A button without a picture keeps its caption rather than show nothing.
    const bool iconOnly = c.style == XTPControlCreation::IconOnly && !button->icon().isNull();
    // Automatic leaves the button with the style it already has.
    if (c.style != XTPControlCreation::Automatic)
        button->setToolButtonStyle(iconOnly ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    // The icon text is what a Qt tool button shows beside its picture. The action's own text,
    // which menus use, stays as it was.
    if (!c.caption.empty() && button->defaultAction())
        button->defaultAction()->setIconText(QString::fromStdString(c.caption));
}

} // namespace

CToolBarRegistry* CToolBarRegistry::Instance() {
    static CToolBarRegistry registry;
    return &registry;
}

// The rows hold kind, bar resource and title. The kind is the key that SetKind and GetBar use; the
// resource picks the layout and reaches OnCreateControl as barId, so a number changed here must be
// changed there too. Kind 0 marks the bar that stands in for the others while maximized.
const CToolBarRegistry::Kind (&CToolBarRegistry::Kinds())[13] {
    static const Kind kinds[13] = {
        {1, 3988, "Map bar"},    {11, 4270, "SiteMap bar"},      {2, 3987, "L2Map bar"},
        {3, 3523, "Device bar"}, {4, 3986, "Device2 bar"},       {5, 3524, "Path bar"},
        {8, 3611, "Wan bar"},    {7, 3728, "Lan bar"},           {6, 3679, "L2Path bar"},
        {9, 3734, "MPLS bar"},   {10, 3735, "Device Group bar"}, {12, 4274, "Visio Map bar"},
        {0, 3525, "Max bar"},
    };
    return kinds;
}

// Builds the bars hidden, styles their buttons and ends with nothing on show, because kind_ is
// back at 0 until SetKind names a kind. Anchor and maximum width are not reset and apply to the
// new bars as well. Without command bars the icons and captions are skipped, and the result is 1
// in either case.
int CToolBarRegistry::CreateBars(CXTPCommandBars* bars, QWidget* parent) {
    // A new frame brings new bars, and no map yet; the bars of a frame that
    // has gone go with what it showed.
    bars_.clear();
    maximizedBar_.reset();
    // shown_ is a plain pointer to a bar owned by bars_ or maximizedBar_, so it must not outlive
    // them.
    shown_ = nullptr;
    kind_ = 0;
    maximized_ = false;
    if (bars) {
        // A table of its own: the lists of a braced temporary would be gone
        // before the loop reads them.
        struct IconUse {
            UINT icon;
            std::vector<UINT> ids;
        };
        static const IconUse kIconUses[] = {{1445, {3626, 33878}}, {6329, {33877}},
                                            {6330, {33879}},       {6331, {33880}},
                                            {6332, {33881}},       {4031, {33837, 33048, 34182}}};
        // Several commands can share one picture: icon 4031 goes to 33837, 33048 and 34182.
        for (const IconUse& use : kIconUses)
            for (UINT id : use.ids)
                bars->SetIcon(id, resdeck::Icon(use.icon));
    }
    for (const Kind& k : Kinds()) {
        const std::vector<resdeck::ToolBarButton>* layout = resdeck::ToolBar(k.resource);
        auto bar = std::make_unique<CTidyToolBar>(bars, k.title);
        bar->SetVisible(false);
        std::vector<UINT> ids;
        // A kind without a layout runs through an empty list and so hands LoadToolBar no ids.
        for (const resdeck::ToolBarButton& b : layout ? *layout : std::vector<resdeck::ToolBarButton>{}) {
            // An id of 0 keeps its place in the list for LoadToolBar but is no command, so it gets
            // no caption here and no style below.
            ids.push_back(b.id);
            // Only an action still without text takes the caption of the layout. When two bars
            // hold the same command, the bar built first therefore names it.
            if (b.id && b.caption && bars && bars->GetAction(b.id)->text().isEmpty())
                bars->SetCommandCaption(b.id, b.caption);
        }
        // The bar is destroyed here and never entered, so GetBar gives null for its kind and Apply
        // returns 0 when that kind is asked for.
        if (!bar->LoadToolBar(parent, ids))
            continue; // that kind has no bar
        for (UINT id : ids) {
            if (id == 0)
                continue;
            XTPControlCreation c;
            c.id = id;
            c.onToolBar = true;
            c.barId = k.resource;
            // The return value alone is not enough: on bar 3734 OnCreateControl sets a style and
            // still returns 0, and that style has to reach the button as well.
            if (OnCreateControl(c) || c.style != XTPControlCreation::Automatic)
                ApplyDecision(*bar, c);
        }
        if (k.kind > 0)
            bars_[k.kind] = std::move(bar);
        else
            maximizedBar_ = std::move(bar);
    }
    Apply();
    return 1;
}

// Null for a kind whose bar did not load, for an unknown kind, and for 0, since the maximized bar
// is kept outside the map.
CTidyToolBar* CToolBarRegistry::GetBar(int kind) const {
    auto it = bars_.find(kind);
    return it == bars_.end() ? nullptr : it->second.get();
}

// Kind 0 means no bar. It passes the check even when it is already set, so SetKind(0) hides the
// bars every time.
void CToolBarRegistry::SetKind(int kind) {
    if (kind == kind_ && kind != 0)
        return;
    kind_ = kind;
    Apply();
}

// The anchor is the point where the bar's bottom right corner goes, not its top left one.
void CToolBarRegistry::SetAnchor(int x, int y) {
    if (anchor_ == QPoint(x, y))
        return;
    anchor_ = QPoint(x, y);
    Apply();
}

void CToolBarRegistry::SetMaxWidth(int width) {
    if (maxWidth_ == width)
        return;
    maxWidth_ = width;
    Apply();
}

// Only sets the flag. kind_ is kept, so Restore can bring back the bar of the current kind.
void CToolBarRegistry::Maximize() {
    if (maximized_)
        return;
    maximized_ = true;
    Apply();
}

void CToolBarRegistry::Restore() {
    if (!maximized_)
        return;
    maximized_ = false;
    Apply();
}

// The one place where bars are shown. It hides them all first, so at most one is visible
// afterwards. The result is 0 only when a kind is set but its bar, or the maximized bar, does not
// exist.
int CToolBarRegistry::Apply() {
    if (maximizedBar_)
        maximizedBar_->SetVisible(false);
    for (auto& [kind, bar] : bars_)
        bar->SetVisible(false);
    shown_ = nullptr;
    if (kind_ == 0)
        return 1;
    CTidyToolBar* bar = maximized_ ? maximizedBar_.get() : GetBar(kind_);
    if (bar == nullptr)
        return 0;
    QSize size = bar->GetSize();
    // A maximum of 0 or less means no limit. Only the width is cut; the height stays.
    if (maxWidth_ > 0 && size.width() > maxWidth_)
        size.setWidth(maxWidth_);
    // With the anchor at (800, 600), a bar of 300 by 40 and a maximum width of 250, the bar is 250
    // wide and goes to (550, 560).
    bar->MoveTo(QPoint(anchor_.x() - size.width(), anchor_.y() - size.height()), size);
    bar->SetVisible(true);
    shown_ = bar;
    return 1;
}

// Decides type, style and caption of a control from its bar and command. A result of 1 means
// decided here, 0 leaves the rest to the toolkit; c may have been changed in both cases. Controls
// outside toolbars are not touched.
int CToolBarRegistry::OnCreateControl(XTPControlCreation& c) {
    if (!c.onToolBar)
        return 0;
    using C = XTPControlCreation;
    // Callers pass c.type to keep the control's type. Without a caption the one already in c
    // stays.
    auto decide = [&c](C::Type type, C::Style style, const char* caption = nullptr) {
        c.type = type;
        c.style = style;
        if (caption)
            c.caption = caption;
        return 1;
    };
    const UINT bar = c.barId;
    const UINT id = c.id;
    if (In(bar, {3522, 3988, 4270})) {
        if (In(id, {3621, 3622, 3623, 6540, 6887}))
            return decide(C::ButtonPopup, C::IconAndCaption);
        if (In(id, {33858, 33896, 34727}))
            return decide(c.type, C::IconAndCaption);
        if (In(id, {33861, 34166}))
            return decide(c.type, C::IconOnly);
    } else if (In(bar, {3677, 3987})) {
        if (In(id, {3622, 6536, 6537, 6540, 6887}))
            return decide(C::ButtonPopup, C::IconAndCaption);
        if (In(id, {33858, 33896, 34727}))
            return decide(c.type, C::IconAndCaption);
        if (In(id, {33861, 34166}))
            return decide(c.type, C::IconOnly);
    } else if (In(bar, {3986, 3523})) {
        if (In(id, {3624, 3625, 3626, 6535, 34527}))
            return decide(C::ButtonPopup, C::IconAndCaption);
        if (In(id, {33863, 34372, 34727}))
            return decide(c.type, C::IconAndCaption);
    } else if (bar == 3524 || bar == 3679) {
        if (id == 6539)
            return decide(C::ButtonPopup, C::IconAndCaption);
        // Command 34036 is styled on bar 3524 only; on 3679 it falls through to the 0 at the end.
        if (id == 33864 || (bar == 3524 && id == 34036))
            return decide(c.type, C::IconAndCaption);
    } else if (bar == 3728 || bar == 3611) {
        if (id == 33866)
            return 1; // left as it is
        return decide(c.type, C::IconAndCaption);
    } else if (bar == 3734) {
        if (id == 34234)
            return decide(c.type, C::IconAndCaption, "Extend Neighbor");
        // Here 33866 falls through to 0 with nothing set, whereas bars 3728 and 3611 answer 1 for
        // it.
        if (id != 33866) {
            // Styled, but left for the toolkit to finish.
            c.style = C::IconAndCaption;
            return 0;
        }
    } else if (bar == 3735) {
        if (id == 34201)
            return decide(c.type, C::IconAndCaption, "Extend Neighbor");
        if (id == 34202)
            return decide(c.type, C::IconAndCaption, "Map");
        if (id == 34203)
            return decide(c.type, C::IconAndCaption, "Property");
    } else if (bar == 4274) {
        if (id == 34714)
            return decide(c.type, C::IconAndCaption, "Create Dgraph");
        if (id == 34715)
            return decide(c.type, C::IconAndCaption, "Discover All IP");
        if (id == 34760)
            return decide(c.type, C::IconAndCaption, "Open in Visio");
    }
    return 0;
}
