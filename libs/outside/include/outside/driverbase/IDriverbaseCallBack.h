// What the device-driver module asks of the program (stand-in declaration):
// whether a driver is in use, the account to stamp changes with, and carrying
// driver changes to the server of a shared workspace. Drivers are named by
// the text form of their 128-bit ids. The module owns the object it is given
// and ends it through Release.
#pragma once

#include <set>
#include <string>

class IDriverbaseCallBack {
public:
    virtual void Release() = 0;
    virtual bool IsDriverInUse(const std::string& driverId) = 0;
    virtual std::string GetAccountText() = 0;
    // driverValue is one driver's stored form; count the number of drivers it holds.
    virtual bool UpsertDrivers(const std::string& driverValue, int count) = 0;
    virtual bool DeleteDrivers(const std::set<std::string>& driverIds) = 0;
    virtual bool SetVendorModelDriver(const std::string& driverId, const std::string& value) = 0;

protected:
    ~IDriverbaseCallBack() = default;
};
