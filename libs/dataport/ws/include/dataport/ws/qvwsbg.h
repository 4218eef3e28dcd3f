// Client of the background-data service: the paged benchmark detail log.
#pragma once

#include "dataport/ws/CQVSoapSocketClientT.h"

#include <string>
#include <vector>

namespace qvwsbg {

using dataport::ws::HRESULT;

struct BenchmarkLogItem {
    std::string Item;
    std::string Result;
};

// Each entry pairs one device with its own list of items, so a page of the log is nested two
// levels deep.
struct Device_Benchmark_LogResult {
    std::string devicename;
    std::vector<BenchmarkLogItem> BLogItem;
};

// Holds the path alone; qvwsap::ServiceUrl puts scheme, host and port in front of such a path.
constexpr const char* kServicePath = "/quorvane/ws/qvwsbg.asmx";

class CqvwsbgT : public dataport::ws::CQVSoapSocketClientT {
public:
    using CQVSoapSocketClientT::CQVSoapSocketClientT;

    HRESULT GetDeviceBenchmarkDetailLog(int nBeginIndex, int nMaxEntry, bool* result,
                                        std::vector<Device_Benchmark_LogResult>* logResult, int* nEndIndex);
};

} // namespace qvwsbg
