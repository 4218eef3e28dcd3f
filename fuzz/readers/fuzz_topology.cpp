// libFuzzer program of the topology check (see TopologyCheck.h).
#include "FuzzMain.h"
#include "TopologyCheck.h"

MAPDESK_READER_FUZZER(fuzzreaders::CheckTopology)
