// The formatting commands' changes to map objects, object kind by kind.
#include "mapcommands/MapFormatting.h"

#include "canvas/CDrawObject.h"
#include "canvas/MapRenderer.h"

#include <QFont>

#include <functional>
#include <optional>

namespace mapcommands {

namespace {

using canvas::CCompBase;
using canvas::CCompLabel;
using canvas::CCompLink;
using canvas::CCompRichText;
using canvas::CCompSimple;
using canvas::CCompSite;
using canvas::CCompText;

// Visits the live objects; change answers whether it changed the object.
bool Visit(const MapObjects& objects, const std::function<bool(CCompBase&)>& change) {
    // The loop goes on after the first change, so each live object gets its turn. The result is
    // true if at least one changed, and AfterFormatting marks the map modified and repaints only
    // then.
    bool changed = false;
    for (CCompBase* c : objects)
        if (c && !c->IsDeleted() && change(*c))
            changed = true;
    return changed;
}

// Writes only when the getter's value differs, so giving an object the colour it already has
// reports no change. V is deduced from the getter, the setter and the value together, so all three
// must agree on the exact type.
template <typename T, typename V> bool Set(T& object, V (T::*get)() const, void (T::*set)(V), V value) {
    if ((object.*get)() == value)
        return false;
    (object.*set)(value);
    return true;
}

} // namespace

// The first cast that matches decides what the line colour means for an object: a shape's line, a
// link's colour or a rich text's frame. HasLineColor tests for the same kinds, so a kind added
// here belongs there too.
bool MapFormatting::ApplyLineColor(const MapObjects& objects, QColor color) {
    return Visit(objects, [color](CCompBase& c) {
        if (auto* s = dynamic_cast<CCompSimple*>(&c))
            return Set(*s, &CCompSimple::GetLineColor, &CCompSimple::SetLineColor, color);
        if (auto* l = dynamic_cast<CCompLink*>(&c))
            return Set(*l, &CCompLink::GetColor, &CCompLink::SetColor, color);
        if (auto* r = dynamic_cast<CCompRichText*>(&c))
            return Set(*r, &CCompRichText::GetFrameColor, &CCompRichText::SetFrameColor, color);
        // A plain text takes the line colour as its text colour. Text objects of another type fall
        // through and stay as they are.
        if (auto* t = dynamic_cast<CCompText*>(&c); t && t->GetType() == canvas::kTypeText)
            return Set(*t, &CCompText::GetTextColor, &CCompText::SetTextColor, color);
        return false;
    });
}

bool MapFormatting::ApplyFillColor(const MapObjects& objects, QColor color) {
    return Visit(objects, [color](CCompBase& c) {
        if (auto* s = dynamic_cast<CCompSimple*>(&c)) {
            // The stored colour counts only while the shape is filled. A shape without a fill
            // whose stored colour is already red still goes to SetFillColor when red is applied,
            // and counts as changed.
            if (s->IsLine() || (s->IsFilled() && s->GetFillColor() == color))
                return false;
            s->SetFillColor(color);
            return true;
        }
        if (auto* site = dynamic_cast<CCompSite*>(&c))
            return Set(*site, &CCompSite::GetFillColor, &CCompSite::SetFillColor, color);
        if (auto* r = dynamic_cast<CCompRichText*>(&c))
            return Set(*r, &CCompRichText::GetFillColor, &CCompRichText::SetFillColor, color);
        if (auto* t = dynamic_cast<CCompText*>(&c))
            return Set(*t, &CCompText::GetFillColor, &CCompText::SetFillColor, color);
        if (auto* l = dynamic_cast<CCompLabel*>(&c))
            return Set(*l, &CCompLabel::GetFillColor, &CCompLabel::SetFillColor, color);
        return false;
    });
}

// Sites have no branch here, so in a mixed selection they keep their fill while the other kinds
// lose theirs.
bool MapFormatting::ApplyNoFill(const MapObjects& objects) {
    return Visit(objects, [](CCompBase& c) {
        if (auto* s = dynamic_cast<CCompSimple*>(&c)) {
            if (!s->IsFilled())
                return false;
            s->SetNoFill();
            return true;
        }
        // Shapes have a call of their own for no fill; these kinds get a fully transparent colour
        // instead, which CommonFill recognises by its alpha of 0.
        const QColor none(Qt::transparent);
        if (auto* r = dynamic_cast<CCompRichText*>(&c))
            return Set(*r, &CCompRichText::GetFillColor, &CCompRichText::SetFillColor, none);
        if (auto* t = dynamic_cast<CCompText*>(&c))
            return Set(*t, &CCompText::GetFillColor, &CCompText::SetFillColor, none);
        if (auto* l = dynamic_cast<CCompLabel*>(&c))
            return Set(*l, &CCompLabel::GetFillColor, &CCompLabel::SetFillColor, none);
        return false;
    });
}

bool MapFormatting::ApplyTextColor(const MapObjects& objects, QColor color) {
    return Visit(objects, [color](CCompBase& c) {
        if (auto* t = dynamic_cast<CCompText*>(&c))
            return Set(*t, &CCompText::GetTextColor, &CCompText::SetTextColor, color);
        return false;
    });
}

// OnTextAlignment passes the command's distance from ID_ALIGN_LEFT, so left is 0 and the order of
// the command ids fixes the other values.
bool MapFormatting::ApplyTextAlignment(const MapObjects& objects, int align) {
    return Visit(objects, [align](CCompBase& c) {
        if (auto* t = dynamic_cast<CCompText*>(&c))
            return Set(*t, &CCompText::GetAlignment, &CCompText::SetAlignment, align);
        return false;
    });
}

bool MapFormatting::ApplyFont(const MapObjects& objects, const std::string& font) {
    return Visit(objects, [&font](CCompBase& c) {
        if (auto* t = dynamic_cast<CCompText*>(&c)) {
            // The template arguments are spelled out because the accessors use const std::string&
            // while deduction from font would give plain std::string, and the two would conflict.
            // The font must be set before the box is measured, since the measuring takes the
            // object itself.
            const bool changed =
                Set<CCompText, const std::string&>(*t, &CCompText::GetFont, &CCompText::SetFont, font);
            // The box grows to show its text whole in the new font.
            const QSize needed = canvas::MapRenderer::GetTextBoxSize(*t);
            // The top left corner stays, and each dimension takes the larger value: a box of 100
            // by 20 whose text needs 80 by 30 becomes 100 by 30. A smaller font therefore leaves
            // the box as large as it was.
            const QRect box = t->GetRect();
            t->SetRect(QRect(box.topLeft(), box.size().expandedTo(needed)));
            return changed || t->GetRect() != box;
        }
        if (auto* l = dynamic_cast<CCompLabel*>(&c)) {
            const bool changed =
                Set<CCompLabel, const std::string&>(*l, &CCompLabel::GetFont, &CCompLabel::SetFont, font);
            // The label takes the size its lines need in the new font; one
            // under a device stays centred under it.
            const QRect box = l->GetRect();
            // Unlike a text's box, a label may also shrink. With an owner, its middle is kept: a
            // label at left 10 and 100 wide that now needs 60 moves to 10 + 50 - 30 = 30, so the
            // middle stays at 60. At an unchanged width the two halves cancel, and applying the
            // font again does not shift the label.
            QRect sized(box.topLeft(), canvas::MapRenderer::GetLabelSize(*l));
            if (!l->GetOwnerName().empty())
                sized.moveLeft(box.left() + box.width() / 2 - sized.width() / 2);
            l->SetRect(sized);
            return changed || sized != box;
        }
        if (auto* r = dynamic_cast<CCompRichText*>(&c)) {
            // SetFont reports nothing, so the whole rich text is compared before and after to
            // learn whether the font altered it.
            const std::string before = r->GetRichText();
            r->SetFont(font);
            return r->GetRichText() != before;
        }
        return false;
    });
}

// Builds the font the font dialog starts with. The first readable font is the base, and each later
// one resets the attributes in which it differs. Size is not compared: a bold 10 point and a
// normal 12 point font of one family give that family, normal, at 10 points.
std::string MapFormatting::CommonFont(const MapObjects& objects, const std::string& current) {
    std::optional<QFont> common;
    std::string first;
    bool same = true; // every font as the first one's text: given back as it is
    for (CCompBase* c : objects) {
        if (!c || c->IsDeleted())
            continue;
        std::string text;
        if (auto* t = dynamic_cast<CCompText*>(c))
            text = t->GetFont();
        else if (auto* l = dynamic_cast<CCompLabel*>(c))
            text = l->GetFont();
        else if (auto* r = dynamic_cast<CCompRichText*>(c))
            text = r->GetFont();
        QFont font;
        // Objects without a font leave text empty and are skipped, as are font texts Qt cannot
        // parse; neither affects the common font.
        if (text.empty() || !font.fromString(QString::fromStdString(text)))
            continue;
        if (!common) {
            common = font;
            first = text;
            continue;
        }
        same = same && text == first;
        // An emptied family makes the resulting text start with a comma, which OnTextFont looks
        // for to open the dialog without a face.
        if (common->family() != font.family())
            common->setFamily(QString());
        if (common->weight() != font.weight())
            common->setWeight(QFont::Normal);
        if (common->italic() != font.italic())
            common->setItalic(false);
        if (common->underline() != font.underline())
            common->setUnderline(false);
        if (common->strikeOut() != font.strikeOut())
            common->setStrikeOut(false);
    }
    // Reached with an empty selection as well, which is how OnTextFont gets the current font when
    // nothing is selected.
    if (!common)
        return current;
    // Identical texts are returned as stored, without a round trip through QFont that might write
    // them differently.
    return same ? first : common->toString().toStdString();
}

// Gives the colour dialogs their starting colour: the one fill shared by the objects that have a
// visible fill, or black when there is none or two differ.
QColor MapFormatting::CommonFill(const MapObjects& objects) {
    std::optional<QColor> common;
    for (CCompBase* c : objects) {
        if (!c || c->IsDeleted())
            continue;
        // Stays invalid for an unfilled shape and for kinds without a fill, and so is passed over
        // below.
        QColor fill;
        if (auto* t = dynamic_cast<CCompText*>(c))
            fill = t->GetFillColor();
        else if (auto* l = dynamic_cast<CCompLabel*>(c))
            fill = l->GetFillColor();
        else if (auto* r = dynamic_cast<CCompRichText*>(c))
            fill = r->GetFillColor();
        else if (auto* s = dynamic_cast<CCompSimple*>(c); s && s->IsFilled())
            fill = s->GetFillColor();
        else if (auto* site = dynamic_cast<CCompSite*>(c))
            fill = site->GetFillColor();
        // A missing or transparent fill does not count as a disagreement: a yellow shape, a
        // cleared text and a yellow label still give yellow.
        if (!fill.isValid() || fill.alpha() == 0)
            continue;
        if (common && *common != fill)
            return Qt::black;
        common = fill;
    }
    return common.value_or(QColor(Qt::black));
}

namespace {
// One suitable object is enough, since the Apply methods pass over the others. An empty selection,
// or one of deleted objects only, gives false.
bool Any(const MapObjects& objects, const std::function<bool(const CCompBase&)>& test) {
    for (const CCompBase* c : objects)
        if (c && !c->IsDeleted() && test(*c))
            return true;
    return false;
}
} // namespace

// Must accept the same kinds as ApplyFillColor; otherwise the command would refuse a selection it
// could fill, or accept one and silently do nothing.
bool MapFormatting::CanFill(const MapObjects& objects) {
    return Any(objects, [](const CCompBase& c) {
        if (auto* s = dynamic_cast<const CCompSimple*>(&c))
            return !s->IsLine();
        return dynamic_cast<const CCompSite*>(&c) || dynamic_cast<const CCompRichText*>(&c) ||
               dynamic_cast<const CCompText*>(&c) || dynamic_cast<const CCompLabel*>(&c);
    });
}

// Sites are left out because ApplyNoFill does not handle them. Whether a shape is filled now is
// not asked, so clearing an unfilled one passes here and simply changes nothing.
bool MapFormatting::CanClearFill(const MapObjects& objects) {
    return Any(objects, [](const CCompBase& c) {
        if (auto* s = dynamic_cast<const CCompSimple*>(&c))
            return !s->IsLine();
        return dynamic_cast<const CCompRichText*>(&c) || dynamic_cast<const CCompText*>(&c) ||
               dynamic_cast<const CCompLabel*>(&c);
    });
}

// OnTextFont asks this before opening its dialog, so a selection that cannot take a font is
// refused before the user chooses one.
bool MapFormatting::HasFont(const MapObjects& objects) {
    return Any(objects, [](const CCompBase& c) {
        return dynamic_cast<const CCompText*>(&c) || dynamic_cast<const CCompLabel*>(&c) ||
               dynamic_cast<const CCompRichText*>(&c);
    });
}

bool MapFormatting::HasLineColor(const MapObjects& objects) {
    return Any(objects, [](const CCompBase& c) {
        auto* t = dynamic_cast<const CCompText*>(&c);
        return dynamic_cast<const CCompSimple*>(&c) || dynamic_cast<const CCompLink*>(&c) ||
               dynamic_cast<const CCompRichText*>(&c) || (t && t->GetType() == canvas::kTypeText);
    });
}

// Serves both line width and dash style, which apply to the same kinds. Closed shapes count too,
// unlike for arrows.
bool MapFormatting::HasLineStyle(const MapObjects& objects) {
    return Any(objects, [](const CCompBase& c) {
        return dynamic_cast<const CCompSimple*>(&c) || dynamic_cast<const CCompLink*>(&c);
    });
}

bool MapFormatting::HasArrows(const MapObjects& objects) {
    return Any(objects, [](const CCompBase& c) {
        auto* s = dynamic_cast<const CCompSimple*>(&c);
        return (s && s->IsLine()) || dynamic_cast<const CCompLink*>(&c);
    });
}

// Labels do not count: ApplyFont changes them, but ApplyTextColor and ApplyTextAlignment handle
// CCompText only.
bool MapFormatting::HasText(const MapObjects& objects) {
    return Any(objects, [](const CCompBase& c) { return dynamic_cast<const CCompText*>(&c) != nullptr; });
}

bool MapFormatting::ApplyLineWidth(const MapObjects& objects, int width) {
    return Visit(objects, [width](CCompBase& c) {
        if (auto* s = dynamic_cast<CCompSimple*>(&c))
            return Set(*s, &CCompSimple::GetLineWidth, &CCompSimple::SetLineWidth, width);
        if (auto* l = dynamic_cast<CCompLink*>(&c))
            return Set(*l, &CCompLink::GetWidth, &CCompLink::SetWidth, width);
        return false;
    });
}

bool MapFormatting::ApplyDashStyle(const MapObjects& objects, int dash) {
    return Visit(objects, [dash](CCompBase& c) {
        if (auto* s = dynamic_cast<CCompSimple*>(&c))
            return Set(*s, &CCompSimple::GetDashStyle, &CCompSimple::SetDashStyle, dash);
        if (auto* l = dynamic_cast<CCompLink*>(&c))
            return Set(*l, &CCompLink::GetDashStyle, &CCompLink::SetDashStyle, dash);
        return false;
    });
}

bool MapFormatting::ApplyArrowStyle(const MapObjects& objects, int arrow) {
    return Visit(objects, [arrow](CCompBase& c) {
        // A closed shape fails the IsLine test and ends at false, so with a rectangle and a line
        // selected only the line gets the arrows. HasArrows draws the same distinction.
        if (auto* s = dynamic_cast<CCompSimple*>(&c); s && s->IsLine())
            return Set(*s, &CCompSimple::GetArrowStyle, &CCompSimple::SetArrowStyle, arrow);
        if (auto* l = dynamic_cast<CCompLink*>(&c))
            return Set(*l, &CCompLink::GetArrowStyle, &CCompLink::SetArrowStyle, arrow);
        return false;
    });
}

} // namespace mapcommands
