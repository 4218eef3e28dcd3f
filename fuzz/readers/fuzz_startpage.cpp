// libFuzzer program of the startpage check (see StartPageCheck.h).
#include "FuzzMain.h"
#include "StartPageCheck.h"

MAPDESK_READER_FUZZER(fuzzreaders::CheckStartPage)
