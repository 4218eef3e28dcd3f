// The formatting commands' changes to map objects, object kind by kind.
#include "mapcommands/MapFormatting.h"

#include "canvas/CDrawObject.h"

#include <functional>

namespace mapcommands {

namespace {

using canvas::CCompBase;
using canvas::CCompLink;
using canvas::CCompRichText;
using canvas::CCompSimple;
using canvas::CCompSite;
using canvas::CCompText;

// Visits the live objects; change answers whether it changed the object.
bool Visit(const MapObjects& objects, const std::function<bool(CCompBase&)>& change) {
    bool changed = false;
    for (CCompBase* c : objects)
        if (c && !c->IsDeleted() && change(*c))
            changed = true;
    return changed;
}

template <typename T, typename V> bool Set(T& object, V (T::*get)() const, void (T::*set)(V), V value) {
    if ((object.*get)() == value)
        return false;
    (object.*set)(value);
    return true;
}

} // namespace

bool MapFormatting::ApplyLineColor(const MapObjects& objects, QColor color) {
    return Visit(objects, [color](CCompBase& c) {
        if (auto* s = dynamic_cast<CCompSimple*>(&c))
            return Set(*s, &CCompSimple::GetLineColor, &CCompSimple::SetLineColor, color);
        if (auto* l = dynamic_cast<CCompLink*>(&c))
            return Set(*l, &CCompLink::GetColor, &CCompLink::SetColor, color);
        if (auto* r = dynamic_cast<CCompRichText*>(&c))
            return Set(*r, &CCompRichText::GetFrameColor, &CCompRichText::SetFrameColor, color);
        if (auto* t = dynamic_cast<CCompText*>(&c); t && t->GetType() == canvas::kTypeText)
            return Set(*t, &CCompText::GetTextColor, &CCompText::SetTextColor, color);
        return false;
    });
}

bool MapFormatting::ApplyFillColor(const MapObjects& objects, QColor color) {
    return Visit(objects, [color](CCompBase& c) {
        if (auto* s = dynamic_cast<CCompSimple*>(&c)) {
            if (s->IsLine() || (s->IsFilled() && s->GetFillColor() == color))
                return false;
            s->SetFillColor(color);
            return true;
        }
        if (auto* site = dynamic_cast<CCompSite*>(&c))
            return Set(*site, &CCompSite::GetFillColor, &CCompSite::SetFillColor, color);
        if (auto* r = dynamic_cast<CCompRichText*>(&c))
            return Set(*r, &CCompRichText::GetFillColor, &CCompRichText::SetFillColor, color);
        return false;
    });
}

bool MapFormatting::ApplyNoFill(const MapObjects& objects) {
    return Visit(objects, [](CCompBase& c) {
        if (auto* s = dynamic_cast<CCompSimple*>(&c)) {
            if (!s->IsFilled())
                return false;
            s->SetNoFill();
            return true;
        }
        if (auto* r = dynamic_cast<CCompRichText*>(&c))
            return Set(*r, &CCompRichText::GetFillColor, &CCompRichText::SetFillColor,
                       QColor(Qt::transparent));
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

bool MapFormatting::ApplyTextAlignment(const MapObjects& objects, int align) {
    return Visit(objects, [align](CCompBase& c) {
        if (auto* t = dynamic_cast<CCompText*>(&c))
            return Set(*t, &CCompText::GetAlignment, &CCompText::SetAlignment, align);
        return false;
    });
}

bool MapFormatting::ApplyFont(const MapObjects& objects, const std::string& font) {
    return Visit(objects, [&font](CCompBase& c) {
        auto* t = dynamic_cast<CCompText*>(&c);
        if (t == nullptr || t->GetFont() == font)
            return false;
        t->SetFont(font);
        return true;
    });
}

std::string MapFormatting::FirstFont(const MapObjects& objects, const std::string& current) {
    for (CCompBase* c : objects)
        if (auto* t = dynamic_cast<CCompText*>(c); t && !t->IsDeleted() && !t->GetFont().empty())
            return t->GetFont();
    return current;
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
        if (auto* s = dynamic_cast<CCompSimple*>(&c); s && s->IsLine())
            return Set(*s, &CCompSimple::GetArrowStyle, &CCompSimple::SetArrowStyle, arrow);
        if (auto* l = dynamic_cast<CCompLink*>(&c))
            return Set(*l, &CCompLink::GetArrowStyle, &CCompLink::SetArrowStyle, arrow);
        return false;
    });
}

} // namespace mapcommands
