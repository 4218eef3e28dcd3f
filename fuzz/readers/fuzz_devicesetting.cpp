// libFuzzer program of the devicesetting check (see DeviceSettingCheck.h).
#include "DeviceSettingCheck.h"
#include "FuzzMain.h"

MAPDESK_READER_FUZZER(fuzzreaders::CheckDeviceSetting)
