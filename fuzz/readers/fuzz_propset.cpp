// libFuzzer program of the propset check (see PropSetCheck.h).
#include "FuzzMain.h"
#include "PropSetCheck.h"

MAPDESK_READER_FUZZER(fuzzreaders::CheckPropSet)
