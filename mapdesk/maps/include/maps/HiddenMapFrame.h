// Maps opened in frames that are never shown: a run over saved maps opens
// each package and its pages this way, works on the views and closes them.
#pragma once

#include <functional>
#include <string>

class CFrameWnd;
class CTopologyBaseView;
class CExTopDoc;

namespace maps {

// Opens `file` in a new hidden frame with a CExTopDoc and a CTempTopoView,
// in place (a page file of an unzipped package) or not (a package). False
// when the file does not open as a map; nothing is left behind then.
bool OpenInHiddenFrame(const std::string& file, bool openInPlace, CFrameWnd*& frame,
                       CTopologyBaseView*& view);
// The same with the caller filling the new document (opening or creating its
// map); `fill` returns false when it could not.
bool OpenInHiddenFrame(const std::function<bool(CExTopDoc&)>& fill, CFrameWnd*& frame,
                       CTopologyBaseView*& view);
// Closes a hidden frame; its document goes with it.
void CloseHiddenFrame(CFrameWnd* frame);
// Page files in the order of their map identifiers; false when either head
// does not load.
bool ComparePageFilesByGuid(const std::string& a, const std::string& b);

} // namespace maps
