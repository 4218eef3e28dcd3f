// libFuzzer program of the logproperty check (see LogPropertyCheck.h).
#include "FuzzMain.h"
#include "LogPropertyCheck.h"

MAPDESK_READER_FUZZER(fuzzreaders::CheckLogProperty)
