// libFuzzer program of the pathlets check (see PathletsCheck.h).
#include "FuzzMain.h"
#include "PathletsCheck.h"

MAPDESK_READER_FUZZER(fuzzreaders::CheckPathlets)
