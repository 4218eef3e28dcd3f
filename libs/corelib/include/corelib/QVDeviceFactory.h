// The device-type registry: every device type the program knows, its main
// type and symbol, and which device actions it allows.
#pragma once

#include "corelib/QVDeviceTypeRegister.h"

#include <memory>
#include <string>
#include <vector>

class QVDeviceFactory {
public:
    static QVDeviceFactory* Instance();

    // Null for an unknown code.
    const QVDeviceTypeRegister* GetRegister(int type) const;
    // Registers of a main type (-1: all), in registry order; sub-only excludes the main type's own register.
    std::vector<const QVDeviceTypeRegister*> GetRegisters(int mainType = -1, bool includeHidden = true) const;
    std::vector<int> GetSubTypes(int mainType = -1, bool includeHidden = true) const;
    std::vector<int> GetAllDeviceTypes() const { return GetSubTypes(-1, true); }
    int GetMainType(int subType) const; // 0 when unknown
    std::string GetSubTypeName(int subType) const;
    int GetTypeCount() const { return static_cast<int>(m_registers.size()); }
    int GetDeviceTypeByIndex(int index) const;       // 0 when out of range
    int GetIndexOfDeviceSubType(int subType) const;  // -1 when unknown
    int GetDeviceTypeBySymbolID(int symbolId) const; // 0 when unknown
    bool IsValidAction(int type, int action) const;
    std::vector<int> GetTypesSupportAction(int action) const;
    std::vector<int> GetTypesCanAsGateWay(bool includeSubTypes = true) const;
    bool DriverIsUsed(const std::string& driverId) const { return false; }
    void ReloadDeviceTypes();

private:
    QVDeviceFactory();
    std::vector<std::unique_ptr<QVDeviceTypeRegister>> m_registers;
};
