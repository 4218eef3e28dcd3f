// What a map hands to the procedure studio when the engineer runs procedures
// from it: the selected devices, the selected link or the whole map. The
// values are new objects whose ownership passes to the studio with the run.
#pragma once

#include <list>
#include <string>
#include <vector>

class CTopologyBaseDoc;
class QVPESRunParamTypeDataBase;
namespace canvas {
class CCompBase;
}

namespace maps {

// One device value per workspace device of the selection, in selection order
// and each name once; clouds, LANs and other shapes are left out.
std::vector<QVPESRunParamTypeDataBase*> DeviceTargets(const std::list<canvas::CCompBase*>& selection);
// The link value of the first selected link, or null when none is selected.
QVPESRunParamTypeDataBase* LinkTarget(const std::list<canvas::CCompBase*>& selection);
// The map value of the document's package and current page, or null when the
// map has no package on disk yet.
QVPESRunParamTypeDataBase* MapTarget(CTopologyBaseDoc& doc);

} // namespace maps
