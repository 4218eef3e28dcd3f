// libFuzzer program of the flowchart check (see FlowChartCheck.h).
#include "FlowChartCheck.h"
#include "FuzzMain.h"

MAPDESK_READER_FUZZER(fuzzreaders::CheckFlowChart)
