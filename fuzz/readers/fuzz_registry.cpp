// libFuzzer program of the registry check (see RegistryCheck.h).
#include "FuzzMain.h"
#include "RegistryCheck.h"

MAPDESK_READER_FUZZER(fuzzreaders::CheckRegistry)
