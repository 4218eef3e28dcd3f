// The Scintilla component's Qt header. The project builds without Qt's
// "signals" and "slots" keywords (they clash with Python's headers), which
// this header still spells; they are lent to it here only.
#pragma once

#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qsciscintillabase.h>
#undef signals
#undef slots
