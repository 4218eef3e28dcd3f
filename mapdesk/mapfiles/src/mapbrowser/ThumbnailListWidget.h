// The list widget's header lives with the other map browser headers, so the
// roads can read the list; the view's sources include it by this name too.
#pragma once

#include "mapfiles/mapbrowser/ThumbnailListWidget.h"
