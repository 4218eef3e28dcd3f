// The toolkit layer in one include.
#pragma once

#include "xtp/CommandBars.h"
#include "xtp/DockingPanes.h"
#include "xtp/StatusBar.h"
#include "xtp/TabClientWnd.h"
