// libFuzzer program of the flowdrawing check (see FlowDrawingCheck.h).
#include "FlowDrawingCheck.h"
#include "FuzzMain.h"

MAPDESK_READER_FUZZER(fuzzreaders::CheckFlowDrawing)
