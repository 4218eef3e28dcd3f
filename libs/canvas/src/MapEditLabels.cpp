// The edit control's label commands: labels sized to their text, and monitor
// labels switched between their value and their alias.
#include "canvas/CDrawObject.h"
#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "canvas/CompMonitor.h"
#include "canvas/MapRenderer.h"

namespace canvas {

// Resizes labels to fit their text and switches selected value labels between value and alias.
// Both commands work on the selection and skip deleted labels, but only resizing falls back to the
// whole map. They report what changed, as old rectangles or as a flag.
std::vector<std::pair<CCompLabel*, QRect>> CMapEditCtrl::LabelSizeToContent() {
    std::vector<CCompLabel*> labels;
    for (CCompBase* c : GetSelectObjectList())
        if (auto* l = dynamic_cast<CCompLabel*>(c); l && !l->IsDeleted())
            labels.push_back(l);
    // A selection that holds no labels does not trigger the fallback, so nothing is resized then.
    if (GetSelectObjectList().empty() && GetNetMap())
        for (const auto& c : GetNetMap()->GetComponentList())
            if (auto* l = dynamic_cast<CCompLabel*>(c.get()); l && !l->IsDeleted())
                labels.push_back(l);
    std::vector<std::pair<CCompLabel*, QRect>> resized;
    for (CCompLabel* l : labels) {
        const QRect before = l->GetRect();
        // For an owned label 60 wide at left 100, a new width of 40 moves the left edge to 110,
        // keeping the middle at 130.
        QRect sized(before.topLeft(), MapRenderer::GetLabelSize(*l));
        // A label under its device stays centred under it.
        if (!l->GetOwnerName().empty())
            sized.moveLeft(before.left() + before.width() / 2 - sized.width() / 2);
        if (sized == before)
            continue;
        l->SetRect(sized);
        resized.emplace_back(l, before);
    }
    return resized;
}

bool CMapEditCtrl::SwitchLabel(bool alias) {
    bool changed = false;
    for (CCompBase* c : GetSelectObjectList()) {
        auto* label = dynamic_cast<CCompPerfLabel*>(c);
        if (!label || label->IsDeleted() || label->IsShowAlias() == alias)
            continue;
        label->SetShowAlias(alias);
        // Size and visibility are taken from the text read after the switch, so SetShowAlias must
        // come first. Empty text hides the label.
        label->AdjusttoText(label->GetShownText());
        label->SetVisible(!label->GetShownText().empty());
        changed = true;
    }
    return changed;
}

} // namespace canvas
