// The map tip's previews from the browser's preview source: made on the
// tip's worker thread, a page still to draw drawn on the GUI thread.
#pragma once

#include "mapfiles/mapbrowser/TipPreviewWorker.h"

// Any thread: the index's picture, the map's own picture or its first page;
// a drawing without an index picture gives its own thumbnail at 96 x 98.
TipPreview MakeTipPreview(const std::string& path, int kind, QSize size, const std::atomic<bool>& stop);
// GUI thread only.
QImage DrawTipPage(const canvas::CNetMap& page, QSize size);
