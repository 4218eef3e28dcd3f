// The program's answers to the device-driver module: drivers in use, the
// account text, and driver changes sent to the server of a shared workspace
// (outside a shared workspace they stay local and nothing is sent).
#pragma once

#include "outside/driverbase/IDriverbaseCallBack.h"

#include <functional>
#include <string>
#include <vector>

class DriverbaseCallBack final : public IDriverbaseCallBack {
public:
    // Posted to the main window when vendor-model rows took a new driver.
    static constexpr unsigned kMsgDeviceTypesChanged = 0x4A4;

    // Stands in for the server in tests: op is "UpsertDrivers" or
    // "DeleteDrivers"; returns whether the request went through and sets the
    // server's answer.
    using Request =
        std::function<bool(const std::string& op, const std::vector<std::string>& items, bool& answer)>;
    static void SetRequestHook(Request hook);

    // A new callback on the heap, for the driver centre, which owns it and
    // ends it through Release.
    static DriverbaseCallBack* Create() { return new DriverbaseCallBack; }

    void Release() override;
    bool IsDriverInUse(const std::string& driverId) override;
    std::string GetAccountText() override;
    bool UpsertDrivers(const std::string& driverValue, int count) override;
    bool DeleteDrivers(const std::set<std::string>& driverIds) override;
    bool SetVendorModelDriver(const std::string& driverId, const std::string& value) override;

private:
    DriverbaseCallBack() = default;
    ~DriverbaseCallBack() = default;
    static bool Send(const std::string& op, const std::vector<std::string>& items);
};
