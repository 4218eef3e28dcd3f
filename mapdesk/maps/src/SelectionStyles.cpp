// The drawing toolbar's styles on the map selection, object kind by kind,
// and the undo record of a style change.
#include "maps/SelectionStyles.h"

#include "canvas/CDrawObject.h"
#include "canvas/CNetMap.h"
#include "canvas/CompPath.h"

namespace maps {

namespace {

using canvas::CCompBase;
using canvas::CCompDeviceGroup;
using canvas::CCompLabel;
using canvas::CCompLink;
using canvas::CCompRichText;
using canvas::CCompSimple;
using canvas::CCompSite;
using canvas::CCompText;
using canvas::CPathLinkBezier;

// Sets line width, dash and arrow style on a mixed selection and keeps the undo record of such a
// change. The style functions skip null and deleted objects and return just the objects whose
// value really changed. Width and arrows are all or nothing: one live object that cannot take them
// stops the whole change, while the dash style passes over such objects. The undo record takes one
// snapshot when built and a second in Finish, and Apply writes either of them back.
bool Live(const CCompBase* c) {
    return c && !c->IsDeleted();
}

// A box whose outline is its own to switch on and off (a rich-text box).
CCompRichText* OutlinedBox(CCompBase* c) {
    return dynamic_cast<CCompRichText*>(c);
}

// Both the base type and the class must match; the static casts to CCompSimple further down rely
// on this check.
bool IsShape(const CCompBase* c) {
    return c->GetBaseType() == canvas::kBaseShape && dynamic_cast<const CCompSimple*>(c);
}

// As with shapes, the class test is what allows the later static casts to CCompLink.
bool IsLink(const CCompBase* c) {
    return c->GetType() == canvas::kTypeLink && dynamic_cast<const CCompLink*>(c);
}

} // namespace

// A selection that is empty, or holds nothing but null and deleted objects, gives true, since no
// object refuses.
bool SelectionStyles::TakesLineWidth(const StyledObjects& objects) {
    for (CCompBase* c : objects) {
        if (!Live(c))
            continue;
        if (!OutlinedBox(c) && !IsShape(c) && !IsLink(c) && !dynamic_cast<CPathLinkBezier*>(c))
            return false;
    }
    return true;
}

std::vector<CCompBase*> SelectionStyles::ApplyLineWidth(const StyledObjects& objects, int width) {
    std::vector<CCompBase*> changed;
    if (!TakesLineWidth(objects))
        return changed;
    for (CCompBase* c : objects) {
        if (!Live(c))
            continue;
        // The old width is compared before the new one is set. With widths 1 and 3 and a new width
        // of 3, only the first object is returned as changed.
        bool did = false;
        if (CCompRichText* box = OutlinedBox(c)) {
            did = box->GetFrameWidth() != width;
            box->SetFrameWidth(width); // 0: no outline
        } else if (auto* link = dynamic_cast<CCompLink*>(c)) {
            did = link->GetWidth() != width;
            link->SetWidth(width);
        } else if (auto* branch = dynamic_cast<CPathLinkBezier*>(c)) {
            did = branch->GetWidth() != width;
            branch->SetWidth(width);
        } else if (auto* shape = dynamic_cast<CCompSimple*>(c)) {
            did = shape->GetLineWidth() != width;
            shape->SetLineWidth(width);
        }
        if (did)
            changed.push_back(c);
    }
    return changed;
}

// There is no check of the whole selection here: with a shape and a text selected, the shape gets
// the dash style and the text stays as it is.
std::vector<CCompBase*> SelectionStyles::ApplyLineStyle(const StyledObjects& objects, int style) {
    std::vector<CCompBase*> changed;
    for (CCompBase* c : objects) {
        if (!Live(c))
            continue;
        if (IsShape(c)) {
            auto* shape = static_cast<CCompSimple*>(c);
            if (shape->GetDashStyle() != style) {
                shape->SetDashStyle(style);
                changed.push_back(c);
            }
        } else if (IsLink(c)) {
            auto* link = static_cast<CCompLink*>(c);
            if (link->GetDashStyle() != style) {
                link->SetDashStyle(style);
                changed.push_back(c);
            }
        }
    }
    return changed;
}

// Shapes are accepted whether they are lines or not; a selected box therefore does not block the
// change, and ApplyArrowStyle leaves it untouched.
bool SelectionStyles::TakesArrowStyle(const StyledObjects& objects) {
    for (CCompBase* c : objects)
        if (Live(c) && !IsShape(c) && !IsLink(c))
            return false;
    return true;
}

std::vector<CCompBase*> SelectionStyles::ApplyArrowStyle(const StyledObjects& objects, int style) {
    std::vector<CCompBase*> changed;
    if (!TakesArrowStyle(objects))
        return changed;
    for (CCompBase* c : objects) {
        if (!Live(c))
            continue;
        // TakesArrowStyle has passed, so a live object that is not a link must be a shape, and the
        // unchecked cast in the other branch holds.
        if (IsLink(c)) {
            auto* link = static_cast<CCompLink*>(c);
            if (link->GetArrowStyle() != style) {
                link->SetArrowStyle(style);
                changed.push_back(c);
            }
        } else if (auto* shape = static_cast<CCompSimple*>(c);
                   shape->IsLine() && shape->GetArrowStyle() != style) {
            // A drawn line has ends for arrows too; boxes and ellipses have none.
            shape->SetArrowStyle(style);
            changed.push_back(c);
        }
    }
    return changed;
}

QRect SelectionStyles::LabelRectAround(const QRect& label, const QRect& owner, int position) {
    // The offsets centre the label on the owner. An owner at left 100 with width 40 and a label 20
    // wide give x = 100 + 20 / 2 = 110; a label 60 wide gives 100 - 20 / 2 = 90 and overhangs both
    // sides equally.
    const QSize size = label.size();
    // Centred on the side it goes to.
    const int x = owner.left() + (owner.width() - size.width()) / 2;
    const int y = owner.top() + (owner.height() - size.height()) / 2;
    // Positions 0 to 3 are below, right, above and left, and another value leaves the label where
    // it is. The far edges are built from left plus width and top plus height, because QRect's
    // right() and bottom() lie one less than that.
    switch (position) {
    case 0:
        return QRect(QPoint(x, owner.top() + owner.height() + kLabelGap), size);
    case 1:
        return QRect(QPoint(owner.left() + owner.width() + kLabelGap, y), size);
    case 2:
        return QRect(QPoint(x, owner.top() - kLabelGap - size.height()), size);
    case 3:
        return QRect(QPoint(owner.left() - kLabelGap - size.width(), y), size);
    default:
        return label;
    }
}

// Translates toolbar commands into the position numbers of LabelRectAround, which run in a
// different order: 221 is above, 222 below, 223 right and 224 left. Another id gives -1, which
// LabelRectAround would answer with the unchanged label.
int SelectionStyles::LabelPositionOfCommand(unsigned id) {
    switch (id) {
    case 221:
        return 2;
    case 222:
        return 0;
    case 223:
        return 1;
    case 224:
        return 3;
    default:
        return -1;
    }
}

// ---- the undo record -----------------------------------------------------------

CXCmdStyleChange::Style CXCmdStyleChange::StyleOf(const CCompBase& c) {
    // Only the fields that the object's kind has are filled in; the rest keep their initial values
    // in both snapshots and so show no difference. The first matching class decides which fields
    // are read.
    Style s;
    s.rect = c.GetRect();
    if (const auto* link = dynamic_cast<const CCompLink*>(&c)) {
        s.line = link->GetColor();
        s.width = link->GetWidth();
        s.dash = link->GetDashStyle();
        s.arrow = link->GetArrowStyle();
    } else if (const auto* branch = dynamic_cast<const CPathLinkBezier*>(&c)) {
        s.line = branch->GetColor();
        s.width = branch->GetWidth();
    } else if (const auto* shape = dynamic_cast<const CCompSimple*>(&c)) {
        s.line = shape->GetLineColor();
        s.fill = shape->GetFillColor();
        s.filled = shape->IsFilled();
        s.width = shape->GetLineWidth();
        s.dash = shape->GetDashStyle();
        s.arrow = shape->GetArrowStyle();
    } else if (const auto* text = dynamic_cast<const CCompText*>(&c)) {
        s.text = text->GetTextColor();
        s.fill = text->GetFillColor();
        s.align = text->GetAlignment();
        s.font = text->GetFont();
        // The wording is recorded along with the look, so writing a snapshot back also restores
        // the text.
        s.body = text->GetText();
    } else if (const auto* label = dynamic_cast<const CCompLabel*>(&c)) {
        s.fill = label->GetFillColor();
        s.font = label->GetFont();
    } else if (const auto* box = dynamic_cast<const CCompRichText*>(&c)) {
        s.line = box->GetFrameColor();
        s.fill = box->GetFillColor();
        s.width = box->GetFrameWidth();
        s.body = box->GetRichText();
    } else if (const auto* site = dynamic_cast<const CCompSite*>(&c)) {
        s.fill = site->GetFillColor();
    } else if (const auto* group = dynamic_cast<const CCompDeviceGroup*>(&c)) {
        s.fill = group->GetFillColor();
    }
    return s;
}

// The counterpart of StyleOf, with the class tests in the same order. A property added to one must
// be added to the other as well, or it would be recorded and not restored, or overwritten with an
// initial value.
void CXCmdStyleChange::SetStyle(CCompBase& c, const Style& s) {
    c.SetRect(s.rect);
    if (auto* link = dynamic_cast<CCompLink*>(&c)) {
        link->SetColor(s.line);
        link->SetWidth(s.width);
        link->SetDashStyle(s.dash);
        link->SetArrowStyle(s.arrow);
    } else if (auto* branch = dynamic_cast<CPathLinkBezier*>(&c)) {
        branch->SetColor(s.line);
        branch->SetWidth(s.width);
    } else if (auto* shape = dynamic_cast<CCompSimple*>(&c)) {
        shape->SetLineColor(s.line);
        shape->SetFillColor(s.fill);
        // A shape recorded without a fill has it switched off after the colour is set, so the
        // colour call cannot have the last word.
        if (!s.filled)
            shape->SetNoFill();
        shape->SetLineWidth(s.width);
        shape->SetDashStyle(s.dash);
        shape->SetArrowStyle(s.arrow);
    } else if (auto* text = dynamic_cast<CCompText*>(&c)) {
        text->SetTextColor(s.text);
        text->SetFillColor(s.fill);
        text->SetAlignment(s.align);
        text->SetFont(s.font);
        text->SetText(s.body);
    } else if (auto* label = dynamic_cast<CCompLabel*>(&c)) {
        label->SetFillColor(s.fill);
        label->SetFont(s.font);
    } else if (auto* box = dynamic_cast<CCompRichText*>(&c)) {
        box->SetFrameColor(s.line);
        box->SetFillColor(s.fill);
        box->SetFrameWidth(s.width);
        box->SetRichText(s.body);
    } else if (auto* site = dynamic_cast<CCompSite*>(&c)) {
        site->SetFillColor(s.fill);
    } else if (auto* group = dynamic_cast<CCompDeviceGroup*>(&c)) {
        group->SetFillColor(s.fill);
    }
}

// Must be built before the objects are changed, as the first snapshot is taken here. The object
// pointers are kept as they are, so the objects have to outlive this record.
CXCmdStyleChange::CXCmdStyleChange(canvas::CNetMap* map, const std::vector<CCompBase*>& objects)
    : m_map(map) {
    for (CCompBase* c : objects)
        if (c)
            m_entries.push_back({c, StyleOf(*c), {}});
    // Both colours start out equal, so the background counts as unchanged until Finish reads it
    // again.
    if (m_map)
        m_backBefore = m_backAfter = m_map->GetBackColor();
}

// Call it after the change and before Apply, since the second snapshots are empty until then.
// Objects that came out equal are dropped: of three recorded objects with one recoloured, one
// entry stays. The result is false if neither an object nor the background changed, so there is
// nothing to undo.
bool CXCmdStyleChange::Finish() {
    std::vector<Entry> kept;
    for (Entry& e : m_entries) {
        e.after = StyleOf(*e.object);
        if (!(e.after == e.before))
            kept.push_back(e);
    }
    m_entries = std::move(kept);
    if (m_map)
        m_backAfter = m_map->GetBackColor();
    return !m_entries.empty() || m_backAfter != m_backBefore;
}

// Writes the later snapshots for true and the earlier ones for false. The page is marked modified
// either way, because undoing alters it just as redoing does.
void CXCmdStyleChange::Apply(bool after) {
    for (Entry& e : m_entries)
        SetStyle(*e.object, after ? e.after : e.before);
    if (m_map) {
        m_map->SetBackColor(after ? m_backAfter : m_backBefore);
        m_map->SetModified(true);
    }
}

} // namespace maps
