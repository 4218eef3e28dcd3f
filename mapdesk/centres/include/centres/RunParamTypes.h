// The procedure values a map can hand to a procedure: a whole map, a
// calculated path, a device, an interface and a link. One prototype of each
// is registered with the engine's value factory while the program starts, so
// that the engine and the studio create, store, compare and show them by
// class id alone.
#pragma once

#include "centres/CNetMapCore.h"

#include "corelib/QVGuid2.h"
#include "netprims/IpAddress.h"
#include "netprims/RoutingPath.h"
#include "taskcore/QVPESRunParamTypeData.h"

#include <memory>
#include <string>

class QVPESRunParamTypeDataMap : public QVPESRunParamTypeDataBase {
public:
    static constexpr int kClassId = 1;
    int GetType() const override { return kClassId; }
    const char* GetTypeName() override { return "NetMap"; }
    QVPESRunParamTypeDataBase* CreateObj() override { return new QVPESRunParamTypeDataMap; }
    bool CopyTo(QVPESRunParamTypeDataBase* other) override;
    enumQVPESParamType GetParamType() const override { return enumQVPESParamTypeMap; }
    bool LoadXML(CMarkup& xml) override;
    bool SaveXML(CMarkup& xml) override;
    bool GetSubs(enumQVPESParamType type, std::vector<QVPESRunParamTypeDataBase*>& subs) override;
    bool GetPyObj(PyObject*& out) override;
    int Compare(const QVPESRunParamTypeDataBase* other) const override;
    std::string GetShowName() const override;

    // Empty when the map cannot be opened.
    std::string GetMapFile() const;
    void SetMapFile(const std::string& file) { m_map.SetMapFile(file); }
    void SetCurrPage(const std::string& page) { m_map.SetCurrPage(page); }
    const CNetMapCore& GetNetMapCore() const { return m_map; }

private:
    CNetMapCore m_map;
};

class QVPESRunParamTypeDataPath : public QVPESRunParamTypeDataBase {
public:
    static constexpr int kClassId = 2;
    QVPESRunParamTypeDataPath();
    int GetType() const override { return kClassId; }
    const char* GetTypeName() override { return "RoutingPath"; }
    QVPESRunParamTypeDataBase* CreateObj() override { return new QVPESRunParamTypeDataPath; }
    bool CopyTo(QVPESRunParamTypeDataBase* other) override;
    enumQVPESParamType GetParamType() const override { return enumQVPESParamTypePath; }
    bool LoadXML(CMarkup& xml) override;
    bool SaveXML(CMarkup& xml) override;
    bool GetSubs(enumQVPESParamType type, std::vector<QVPESRunParamTypeDataBase*>& subs) override;
    bool GetPyObj(PyObject*& out) override;
    int Compare(const QVPESRunParamTypeDataBase* other) const override;
    std::string GetShowName() const override;

    const RoutingPath& GetRoutingPath() const { return *m_path; }
    void SetRoutingPath(const RoutingPath& path) { *m_path = path; }
    // The path's identity, which orders and equates path values.
    const QVGuid2& GetPathId() const { return m_pathId; }
    void SetPathId(const QVGuid2& id) { m_pathId = id; }

private:
    std::unique_ptr<RoutingPath> m_path;
    QVGuid2 m_pathId;
};

class QVPESRunParamTypeDataDevice : public QVPESRunParamTypeDataBase {
public:
    static constexpr int kClassId = 3;
    int GetType() const override { return kClassId; }
    const char* GetTypeName() override { return "Device"; }
    QVPESRunParamTypeDataBase* CreateObj() override { return new QVPESRunParamTypeDataDevice; }
    bool CopyTo(QVPESRunParamTypeDataBase* other) override;
    enumQVPESParamType GetParamType() const override { return enumQVPESParamTypeDevice; }
    bool LoadXML(CMarkup& xml) override;
    bool SaveXML(CMarkup& xml) override;
    bool GetPyObj(PyObject*& out) override;
    int Compare(const QVPESRunParamTypeDataBase* other) const override;
    std::string GetShowName() const override { return m_device; }

    const std::string& GetDeviceName() const { return m_device; }
    void SetDeviceName(const std::string& name) { m_device = name; }

private:
    std::string m_device;
};

class QVPESRunParamTypeDataLink : public QVPESRunParamTypeDataBase {
public:
    static constexpr int kClassId = 5;
    int GetType() const override { return kClassId; }
    const char* GetTypeName() override { return "Link"; }
    QVPESRunParamTypeDataBase* CreateObj() override { return new QVPESRunParamTypeDataLink; }
    bool CopyTo(QVPESRunParamTypeDataBase* other) override;
    enumQVPESParamType GetParamType() const override { return enumQVPESParamTypeLink; }
    bool LoadXML(CMarkup& xml) override;
    bool SaveXML(CMarkup& xml) override;
    bool GetPyObj(PyObject*& out) override;
    int Compare(const QVPESRunParamTypeDataBase* other) const override;
    std::string GetShowName() const override;

    void SetLink(const std::string& leftDevice, const std::string& leftInterface,
                 const IpLocation& leftAddress, const std::string& rightDevice,
                 const std::string& rightInterface, const IpLocation& rightAddress);
    void SetLinkType(int type) { m_linkType = type; }
    int GetLinkType() const { return m_linkType; }
    const std::string& GetLeftDevice() const { return m_leftDevice; }
    const std::string& GetLeftInterface() const { return m_leftInterface; }
    const IpLocation& GetLeftAddress() const { return m_leftAddress; }
    const std::string& GetRightDevice() const { return m_rightDevice; }
    const std::string& GetRightInterface() const { return m_rightInterface; }
    const IpLocation& GetRightAddress() const { return m_rightAddress; }

private:
    std::string m_leftDevice, m_leftInterface;
    IpLocation m_leftAddress{IpAddress(), 32};
    std::string m_rightDevice, m_rightInterface;
    IpLocation m_rightAddress{IpAddress(), 32};
    int m_linkType = 1;
};

class QVPESRunParamTypeDataInterface : public QVPESRunParamTypeDataBase {
public:
    static constexpr int kClassId = 6;
    int GetType() const override { return kClassId; }
    const char* GetTypeName() override { return "Interface"; }
    QVPESRunParamTypeDataBase* CreateObj() override { return new QVPESRunParamTypeDataInterface; }
    bool CopyTo(QVPESRunParamTypeDataBase* other) override;
    enumQVPESParamType GetParamType() const override { return enumQVPESParamTypeInterface; }
    bool LoadXML(CMarkup& xml) override;
    bool SaveXML(CMarkup& xml) override;
    bool GetPyObj(PyObject*& out) override;
    int Compare(const QVPESRunParamTypeDataBase* other) const override;
    std::string GetShowName() const override { return m_device + "." + m_interface; }

    void SetInterface(const std::string& device, const std::string& name, const IpLocation& address);
    const std::string& GetDeviceName() const { return m_device; }
    const std::string& GetInterfaceName() const { return m_interface; }
    const IpLocation& GetAddress() const { return m_address; }

private:
    std::string m_device, m_interface;
    IpLocation m_address{IpAddress(), 32};
};

namespace centres {

// An address from its text form; a text that does not parse is no address.
IpLocation IpLocationFromText(const std::string& text);
// Byte-wise comparison with ASCII letters folded to lower case; the signed
// difference of the first pair that differs.
int CompareNoCase(const std::string& a, const std::string& b);
// Makes sure the five prototypes are in the engine's factory (they are
// registered during static initialisation; calling this keeps the linker
// from dropping them and is harmless afterwards).
void EnsureRunParamTypesRegistered();

} // namespace centres
