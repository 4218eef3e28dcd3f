// libFuzzer program of the configdiff check (see ConfigDiffCheck.h).
#include "ConfigDiffCheck.h"
#include "FuzzMain.h"

MAPDESK_READER_FUZZER(fuzzreaders::CheckConfigDiff)
