// Design-note and configuration parser resources (stand-in).
#pragma once

#include "outside/CallLog.h"

class QvParserUtil {
public:
    static void createParserResource() { OUTSIDE_RECORD("QvParserUtil::createParserResource"); }
    static void Destroy() { OUTSIDE_RECORD("QvParserUtil::Destroy"); }
};
