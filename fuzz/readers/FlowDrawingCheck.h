// The flow-chart control's drawing text: any text loads or is refused with
// the drawing kept; a drawing that loads saves to a text that loads back to
// the same text, lays out, is hit-tested and takes a merge of itself.
#pragma once

#include "activex/FlowDrawing.h"

#include <string>

namespace fuzzreaders {

inline std::string CheckFlowDrawing(const std::string& bytes) {
    if (bytes.size() > (256u << 10))
        return {};
    activex::FlowDrawing drawing;
    drawing.AddBox(QRect(0, 0, 40, 20));
    const std::string kept = drawing.Save();
    if (!drawing.Load(bytes)) {
        if (drawing.Save() != kept)
            return "a text that does not parse changed the drawing";
        return {};
    }
    const std::string saved = drawing.Save();
    activex::FlowDrawing again;
    if (!again.Load(saved))
        return "the saved drawing does not load";
    if (again.Save() != saved)
        return "the saved drawing loads back different";
    const QRect bounds = drawing.Bounds();
    drawing.BoxAt(bounds.center());
    drawing.TreeLayout(std::nullopt, true);
    drawing.Merge(saved);
    drawing.Save();
    return {};
}

} // namespace fuzzreaders
