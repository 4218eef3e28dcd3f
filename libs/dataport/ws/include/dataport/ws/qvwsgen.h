// Client of the general web service: driver blocks of the device source and
// the rows of the network-definition table.
#pragma once

#include "dataport/ws/CQVSoapSocketClientT.h"

#include <string>
#include <vector>

namespace qvwsgen {

using dataport::ws::HRESULT;

struct ap_nd {
    int id = 0;
    std::string hostnameexpression;
    int isregularexpression = 0;
    std::string ipranges;
    int devicetype = 0;
    std::string driverid;
};

constexpr const char* kServicePath = "/quorvane/ws/qvwsgen.asmx";

class CqvwsgenT : public dataport::ws::CQVSoapSocketClientT {
public:
    using CQVSoapSocketClientT::CQVSoapSocketClientT;

    // Each stream is one binary block (sent as xsd:base64Binary).
    HRESULT UpsertDrivers(const std::vector<std::string>& streams, bool* result);
    HRESULT DeleteDrivers(const std::vector<std::string>& sDriverIds, bool* result);
    HRESULT AddNd(const ap_nd& entity, int* result);
    HRESULT ModifyNd(const ap_nd& entity, bool* result);
    // Only id, isregularexpression and devicetype of each row travel.
    HRESULT DeleteNd(const std::vector<ap_nd>& entites, bool* result);
};

} // namespace qvwsgen
