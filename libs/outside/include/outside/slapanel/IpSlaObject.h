// One IP SLA operation as the live-access pane keeps it (stand-in): its label
// values, its type, its latest measurement and threshold, and its annotation.
#pragma once

#include <string>

namespace IpSla {

class IpSlaObject {
public:
    virtual ~IpSlaObject() = default;
    // Device name, a second value, the operation's name and its target; false
    // when the operation has none.
    virtual bool GetLabelValue(std::string& device, std::string& second, std::string& name,
                               std::string& target) const = 0;
    // 5 is a jitter operation; others report round-trip times.
    virtual int GetIpSlaType() const = 0;
    // The latest value and its threshold, as texts (empty when unknown).
    virtual void GetLatestRTT(std::string& value, std::string& threshold) const = 0;
    virtual std::string GetAnnotation() const { return {}; }
};

} // namespace IpSla
