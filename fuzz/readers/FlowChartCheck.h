// The studio's flow-chart file: any file gives a chart, marked loaded exactly
// when its XML is well formed.
#pragma once

#include "Scratch.h"

#include "scriptbench/FlowChart.h"

#include <QByteArray>
#include <QXmlStreamReader>

#include <string>

namespace fuzzreaders {

inline std::string CheckFlowChart(const std::string& bytes) {
    if (bytes.size() > (1u << 20))
        return {};
    const std::string file = (Fresh("flowchart") / "chart.xml").string();
    if (!WriteBytes(file, bytes))
        return "the input could not be written";
    const std::unique_ptr<scriptbench::FlowChart> chart = scriptbench::LoadFlowChartFile(file);
    if (!chart)
        return "no chart for a file that exists";
    QXmlStreamReader xml(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    while (!xml.atEnd())
        xml.readNext();
    if ((chart->LoadStatus() == 1) != !xml.hasError())
        return "the load status does not say whether the file is well formed";
    return {};
}

} // namespace fuzzreaders
