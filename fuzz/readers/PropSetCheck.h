// The editor's style sets ("PropSet.xml"): any file is read without a crash,
// and a set that loads is saved and loads back the same.
#pragma once

#include "Scratch.h"

#include "scriptbench/PropSet.h"

#include <string>

namespace fuzzreaders {

inline std::string CheckPropSet(const std::string& bytes) {
    if (bytes.size() > (1u << 20))
        return {};
    const std::string file = (Fresh("propset") / "PropSet.xml").string();
    if (!WriteBytes(file, bytes))
        return "the input could not be written";
    scriptbench::PropSet first(file);
    if (!first.Load())
        return {};
    if (!first.Save())
        return "a style set that loaded could not be saved";
    scriptbench::PropSet again(file);
    if (!again.Load())
        return "the saved style set does not load";
    if (again.m_keywords != first.m_keywords)
        return "the keyword texts changed on saving";
    if (again.m_elementStyles != first.m_elementStyles || again.m_globalStyles != first.m_globalStyles)
        return "the styles changed on saving";
    return {};
}

} // namespace fuzzreaders
