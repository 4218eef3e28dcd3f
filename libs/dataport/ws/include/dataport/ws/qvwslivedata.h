// Client of the live-data service: configuration text for the virtual
// routing-table computation of a routing cloud.
#pragma once

#include "dataport/ws/CQVSoapSocketClientT.h"

#include <string>

namespace qvwslivedata {

using dataport::ws::HRESULT;

constexpr const char* kServicePath = "/quorvane/ws/qvwslivedata.asmx";

class CqvwslivedataT : public dataport::ws::CQVSoapSocketClientT {
public:
    using CQVSoapSocketClientT::CQVSoapSocketClientT;

    HRESULT SetConfigFile(const std::string& Name, const std::string& sDev, const std::string& byTxt,
                          bool* result);
};

} // namespace qvwslivedata
