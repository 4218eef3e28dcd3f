// The script-side objects of procedures: the built-in Python modules
// "qvobjects" (CDevice, CInterface, CLink, CPath, CNetMap, CLan and the log
// writers) and "pylib_init", which procedures import to have them at hand.
#pragma once

#include <string>
#include <vector>

struct _object;
typedef struct _object PyObject;
class IQVPESContext;

namespace scriptobjects {

// Queues both built-in modules; must come before the interpreter starts.
bool RegisterBuiltinModules();
// Queues the modules and starts Python with the interpreter lock released.
bool InitializePython();

// New references to script objects (the caller holds the interpreter lock);
// null with a Python error pending on failure.
PyObject* NewDevice(const std::string& name);
// An interface given an address shows that one; without, the workspace's.
PyObject* NewInterface(const std::string& device, const std::string& name, const std::string& ip = {});
PyObject* NewLink(const std::string& device1, const std::string& intf1, const std::string& device2,
                  const std::string& intf2);
// One end of a link: its device, its interface and the interface's address
// (empty for none).
struct LinkEnd {
    std::string device;
    std::string interfaceName;
    std::string ip;
};
// A link whose interfaces carry the given addresses, of that link type.
PyObject* NewLink(const LinkEnd& left, const LinkEnd& right, int linkType);
PyObject* NewPath(const std::vector<std::string>& devices);
PyObject* NewNetMap(const std::string& name, const std::vector<std::string>& devices);
PyObject* NewLan(const std::string& subnet);

} // namespace scriptobjects

// Where the script objects find the run of the calling thread.
class DeviceInfoContainer {
public:
    static DeviceInfoContainer* Instance();
    void SetProcedureContext(IQVPESContext* context) { m_context = context; }
    // The given context, else the engine's own.
    IQVPESContext* GetProcedureContext() const;

private:
    IQVPESContext* m_context = nullptr;
};
