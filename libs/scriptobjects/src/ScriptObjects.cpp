// The built-in modules behind the script objects. Data come from the open
// workspace (topology, data folders); writes go to the run log of the runner
// that owns the calling thread, and do nothing outside a run.
#include "scriptobjects/ScriptObjects.h"

// The "s#" formats hand lengths over as Py_ssize_t.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "corelib/AtomicFile.h"
#include "dataport/QVDataFolderManager.h"
#include "devstock/GlobalDevstock.h"
#include "netprims/DataFolder.h"
#include "taskcore/PESLogger.h"
#include "taskcore/PythonHelper.h"
#include "taskcore/QVPyPGlobalSet.h"
#include "topostore/Topostore.h"

namespace {

// Malformed UTF-8 becomes replacement characters instead of raising, so text in another encoding
// still reaches a script. The result is a new reference: callers hand it to an "N" format, which
// takes it over, or release it themselves.
PyObject* Text(const std::string& s) {
    return PyUnicode_DecodeUTF8(s.data(), static_cast<Py_ssize_t>(s.size()), "replace");
}

// Null when there is no context, no runner for the calling thread or no logger. Each writer below
// tests for that and still returns None, so the same script can run outside a run.
PESLogger* RunLog() {
    IQVPESContext* ctx = DeviceInfoContainer::Instance()->GetProcedureContext();
    IQVPESRunnerContext* runner = ctx ? ctx->GetRunnerContext4CurrentThreadID() : nullptr;
    return runner ? runner->GetLogger() : nullptr;
}

// The data folder of the running procedure's pass, else the workspace's own.
std::string ReadDeviceFile(const std::string& device, int table) {
    // A negative table asks for the configuration file, any other value is cast to DeviceTable.
    // py_config passes -1, and py_table checks the range before it calls.
    std::string folder;
    IQVPESContext* ctx = DeviceInfoContainer::Instance()->GetProcedureContext();
    if (IQVPESRunnerContext* runner = ctx ? ctx->GetRunnerContext4CurrentThreadID() : nullptr) {
        bool live = false;
        folder = runner->GetDataFolder(live);
    }
    std::string path;
    if (!folder.empty()) {
        QVDataFolder df(folder, "");
        path = table < 0 ? df.FindConfigFile(device, true)
                         : df.FindTableFile(device, static_cast<DeviceTable>(table), true);
    }
    // Reached not only outside a run: a run whose own folder lacks this device's file also falls
    // back to the workspace folder.
    if (path.empty()) {
        if (QVDataFolder* ws = QVDataFolderManager::Instance()->GetConfigDataFolder())
            path = table < 0 ? ws->FindConfigFile(device, true)
                             : ws->FindTableFile(device, static_cast<DeviceTable>(table), true);
    }
    // A file that is not found reads as empty text, so a script sees '' rather than an exception.
    if (path.empty())
        return "";
    std::string text;
    ReadWholeFile(path, text);
    return text;
}

// The keys are the ones the CDevice getters look up, so a key renamed here silently turns that
// getter's answer into its default. "type" carries subType and "maintype" mainType: a device with
// mainType 1 and subType 2 answers 2 from GetType(). "N" takes over the references Text makes, so
// nothing is released here.
PyObject* DeviceDict(const TopoDevice& d) {
    return Py_BuildValue("{s:N,s:i,s:i,s:N,s:N,s:N,s:N}", "name", Text(d.name), "type", d.subType, "maintype",
                         d.mainType, "vendor", Text(d.vendor), "model", Text(d.model), "site", Text(d.site),
                         "manage_ip", Text(d.manageIp.isNull() ? "" : d.manageIp.textForm()));
}

PyObject* InterfaceDict(const TopoInterface& i) {
    return Py_BuildValue("{s:N,s:N,s:N,s:N,s:N,s:O}", "name", Text(i.name), "device", Text(i.deviceName),
                         "ip", Text(i.ip.isNull() ? "" : i.ip.textFormByMaskLen()), "description",
                         Text(i.description), "mac", Text(i.mac.isNull() ? "" : i.mac.TextForm()), "shutdown",
                         i.shutdown ? Py_True : Py_False);
}

// None stands both for an unknown device and for no open workspace. CDevice turns it into an empty
// dictionary, which makes IsValid() false and the other getters fall back to their defaults.
PyObject* py_device(PyObject*, PyObject* args) {
    const char* name = nullptr;
    if (!PyArg_ParseTuple(args, "s", &name))
        return nullptr;
    GlobalDevstock* topo = GetCurrentGlobalDevstock();
    TopoDevice d = topo ? topo->FindDevice(name) : TopoDevice();
    if (!d.isValid())
        Py_RETURN_NONE;
    return DeviceDict(d);
}

// With no open workspace the list is empty, not None, so CNetMap can copy it without a check.
PyObject* py_devices(PyObject*, PyObject*) {
    PyObject* list = PyList_New(0);
    if (GlobalDevstock* topo = GetCurrentGlobalDevstock())
        for (const auto& d : topo->GetDevices()) {
            PyObject* t = Text(d.name);
            // PyList_Append takes a reference of its own, so the one from Text has to be dropped
            // afterwards or every name would leak.
            PyList_Append(list, t);
            Py_DECREF(t);
        }
    return list;
}

// CInterface calls this in its constructor to find its own entry by exact name.
// CDevice.GetInterfaces() therefore fetches the list once for itself and once per interface: three
// interfaces mean four calls.
PyObject* py_interfaces(PyObject*, PyObject* args) {
    const char* name = nullptr;
    if (!PyArg_ParseTuple(args, "s", &name))
        return nullptr;
    PyObject* list = PyList_New(0);
    if (GlobalDevstock* topo = GetCurrentGlobalDevstock()) {
        for (const auto& i : topo->GetInterfaces(name)) {
            PyObject* d = InterfaceDict(i);
            PyList_Append(list, d);
            Py_DECREF(d);
        }
    }
    return list;
}

// The interface is optional: CDevice.GetNeighbors() leaves it out, and "" is then passed on, while
// CInterface.GetNeighbors() names its own interface to narrow the answer.
PyObject* py_neighbors(PyObject*, PyObject* args) {
    const char* name = nullptr;
    const char* intf = "";
    if (!PyArg_ParseTuple(args, "s|s", &name, &intf))
        return nullptr;
    PyObject* list = PyList_New(0);
    if (GlobalDevstock* topo = GetCurrentGlobalDevstock()) {
        for (const auto& n : topo->GetNeighborDevices(name, intf)) {
            PyObject* t = Text(n);
            PyList_Append(list, t);
            Py_DECREF(t);
        }
    }
    return list;
}

// Text that does not parse as a subnet gives an empty list, the same as no open workspace; only a
// wrong argument type raises.
PyObject* py_lan(PyObject*, PyObject* args) {
    const char* subnet = nullptr;
    if (!PyArg_ParseTuple(args, "s", &subnet))
        return nullptr;
    PyObject* list = PyList_New(0);
    GlobalDevstock* topo = GetCurrentGlobalDevstock();
    const std::optional<NetAddress> net = NetAddress::parse(subnet);
    if (topo && net) {
        for (const auto& m : topo->GetLanInfo(*net).members) {
            // The order device, interface is what CLan unpacks. CLan.GetDevices() keeps one entry
            // per pair, so a device with two interfaces among the members is listed twice.
            PyObject* pair = Py_BuildValue("(NN)", Text(m.deviceName), Text(m.interfaceName));
            PyList_Append(list, pair);
            Py_DECREF(pair);
        }
    }
    return list;
}

PyObject* py_config(PyObject*, PyObject* args) {
    const char* name = nullptr;
    if (!PyArg_ParseTuple(args, "s", &name))
        return nullptr;
    // The -1 selects the configuration file in ReadDeviceFile.
    return Text(ReadDeviceFile(name, -1));
}

PyObject* py_table(PyObject*, PyObject* args) {
    const char* name = nullptr;
    int table = 0;
    if (!PyArg_ParseTuple(args, "si", &name, &table))
        return nullptr;
    // Rejects the number before ReadDeviceFile casts it, where a negative one would mean the
    // configuration file. The check relies on Route and Vlan being the lowest and highest tables,
    // so a table added beyond them needs the bound moved.
    if (table < static_cast<int>(DeviceTable::Route) || table > static_cast<int>(DeviceTable::Vlan)) {
        PyErr_SetString(PyExc_ValueError, "unknown table");
        return nullptr;
    }
    return Text(ReadDeviceFile(name, table));
}

// Channel 2 is the summary log and any other number the system log. Arguments are parsed before
// the log is looked up, so a wrong call raises even outside a run.
PyObject* py_log(PyObject*, PyObject* args) {
    int channel = 1, level = 2, br = 1;
    const char* text = nullptr;
    if (!PyArg_ParseTuple(args, "is|ip", &channel, &text, &level, &br))
        return nullptr;
    // The levels match ERROR, WARNING and NORMAL (0, 1, 2) in the Python source below. Anything
    // else is logged as NORMAL instead of failing the script: 7 and -1 both become 2.
    if (level < 0 || level > 2)
        level = 2;
    if (PESLogger* log = RunLog()) {
        if (channel == 2)
            log->WriteSumTextLog(text, static_cast<enumQVPESLogLevel>(level), br != 0);
        else
            log->WriteSysTextLog(text, static_cast<enumQVPESLogLevel>(level), br != 0);
    }
    Py_RETURN_NONE;
}

PyObject* py_hyperlink(PyObject*, PyObject* args) {
    int channel = 2, br = 1;
    const char *text = nullptr, *link = nullptr;
    if (!PyArg_ParseTuple(args, "iss|p", &channel, &text, &link, &br))
        return nullptr;
    // The channel is chosen as in py_log, but the Python wrapper sends 2 unless summary=False is
    // given, so links land in the summary by default.
    if (PESLogger* log = RunLog())
        channel == 2 ? log->WriteSumHyperlinkLog(text, link, br != 0)
                     : log->WriteSysHyperlinkLog(text, link, br != 0);
    Py_RETURN_NONE;
}

// The type comes from CDevice.GetType(), which is 0 for a device the workspace does not know; the
// icon line is still written then.
PyObject* py_device_icon(PyObject*, PyObject* args) {
    int channel = 2, type = 0, br = 1;
    const char* device = nullptr;
    if (!PyArg_ParseTuple(args, "isi|p", &channel, &device, &type, &br))
        return nullptr;
    if (PESLogger* log = RunLog())
        channel == 2 ? log->WriteSumDeviceWithIcon(device, type, br != 0)
                     : log->WriteSysDeviceWithIcon(device, type, br != 0);
    Py_RETURN_NONE;
}

// There is no channel argument because notes go to the summary log only. The type stands between
// device and note, an order that CDevice.WriteNote has to follow.
PyObject* py_note(PyObject*, PyObject* args) {
    int type = 0, br = 1;
    const char *device = nullptr, *note = nullptr;
    if (!PyArg_ParseTuple(args, "sis|p", &device, &type, &note, &br))
        return nullptr;
    if (PESLogger* log = RunLog())
        log->WriteSumDeviceNote(device, type, note, br != 0);
    Py_RETURN_NONE;
}

PyObject* py_link(PyObject*, PyObject* args) {
    int t1 = 0, t2 = 0, br = 1;
    const char *d1 = nullptr, *i1 = nullptr, *d2 = nullptr, *i2 = nullptr;
    // Each end is a device, its type and its interface, as in ("r1", 2, "Ethernet0", "r2", 2,
    // "Ethernet0"). CDevice.WriteLink wraps a plain name for the other end in a CDevice to learn
    // its type.
    if (!PyArg_ParseTuple(args, "sissis|p", &d1, &t1, &i1, &d2, &t2, &i2, &br))
        return nullptr;
    if (PESLogger* log = RunLog())
        log->WriteSumDeviceLink(d1, t1, i1, d2, t2, i2, br != 0);
    Py_RETURN_NONE;
}

PyObject* py_retrieved(PyObject*, PyObject* args) {
    int kind = 0, type = 0, br = 1;
    const char *device = nullptr, *command = nullptr, *when = "";
    const char* content = nullptr;
    Py_ssize_t length = 0;
    // "s#" fills two variables, so content and length must stay next to each other in the list. It
    // also accepts embedded null characters, which plain "s" refuses, and the length counts UTF-8
    // bytes, not characters: "é" counts as 2.
    if (!PyArg_ParseTuple(args, "isis#s|sp", &kind, &device, &type, &content, &length, &command, &when, &br))
        return nullptr;
    if (PESLogger* log = RunLog()) {
        // WriteConfigFile sends kind 0 and WriteShowCommand kind 1; any value but 0 is treated as
        // a show command.
        if (kind == 0)
            log->WriteSysConfigFileLog(device, type, content, static_cast<long>(length), command, when,
                                       br != 0);
        else
            log->WriteSysShowCommandLog(device, type, content, static_cast<long>(length), command, when,
                                        br != 0);
    }
    Py_RETURN_NONE;
}

// The Python classes find these functions as globals of their own module. A name changed here
// alone does not fail the import, only the first call that uses it raises NameError. The format
// strings of the functions and the calls in the Python source must change together.
PyMethodDef kMethods[] = {
    {"_device", py_device, METH_VARARGS, nullptr},
    {"_devices", py_devices, METH_NOARGS, nullptr},
    {"_interfaces", py_interfaces, METH_VARARGS, nullptr},
    {"_neighbors", py_neighbors, METH_VARARGS, nullptr},
    {"_lan", py_lan, METH_VARARGS, nullptr},
    {"_config", py_config, METH_VARARGS, nullptr},
    {"_table", py_table, METH_VARARGS, nullptr},
    {"_log", py_log, METH_VARARGS, nullptr},
    {"_hyperlink", py_hyperlink, METH_VARARGS, nullptr},
    {"_device_icon", py_device_icon, METH_VARARGS, nullptr},
    {"_note", py_note, METH_VARARGS, nullptr},
    {"_link", py_link, METH_VARARGS, nullptr},
    {"_retrieved", py_retrieved, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

// The classes themselves are plain Python over the functions above.
const char* kClasses = R"PY(
ROUTE_TABLE, ARP_TABLE, MAC_TABLE, CDP_TABLE, STP_TABLE = 1, 2, 3, 4, 5
ERROR, WARNING, NORMAL = 0, 1, 2

class CDevice:
    def __init__(self, name):
        info = _device(str(name))
        self._info = info or {}
        self._name = self._info.get('name', str(name))
    def __repr__(self): return 'CDevice(%r)' % self._name
    def __str__(self): return self._name
    def __eq__(self, other): return isinstance(other, CDevice) and other._name == self._name
    def __hash__(self): return hash(self._name)
    def IsValid(self): return bool(self._info)
    def GetName(self): return self._name
    def GetType(self): return self._info.get('type', 0)
    def GetMainType(self): return self._info.get('maintype', 0)
    def GetVendor(self): return self._info.get('vendor', '')
    def GetModel(self): return self._info.get('model', '')
    def GetSite(self): return self._info.get('site', '')
    def GetManageIP(self): return self._info.get('manage_ip', '')
    def GetInterfaces(self): return [CInterface(self._name, i['name']) for i in _interfaces(self._name)]
    def GetInterface(self, name):
        for i in _interfaces(self._name):
            if i['name'].lower() == str(name).lower():
                return CInterface(self._name, i['name'])
        return None
    def GetConfig(self): return _config(self._name)
    def GetTable(self, table): return _table(self._name, table)
    def GetRouteTable(self): return _table(self._name, ROUTE_TABLE)
    def GetNeighbors(self): return [CDevice(n) for n in _neighbors(self._name)]
    def WriteNote(self, note, br=True): _note(self._name, self.GetType(), str(note), br)
    def WriteLink(self, intf, other, other_intf, br=True):
        other = other if isinstance(other, CDevice) else CDevice(other)
        _link(self._name, self.GetType(), str(intf), other.GetName(), other.GetType(), str(other_intf), br)
    def WriteIcon(self, br=True, summary=True): _device_icon(2 if summary else 1, self._name, self.GetType(), br)
    Name = property(GetName)
    Type = property(GetType)
    ManageIP = property(GetManageIP)

class CInterface:
    def __init__(self, device, name, ip=''):
        self._device = str(device)
        self._name = str(name)
        self._ip = str(ip) if ip else ''
        self._info = next((i for i in _interfaces(self._device) if i['name'] == self._name), {})
    def __repr__(self): return 'CInterface(%r, %r)' % (self._device, self._name)
    def __str__(self): return self._name
    def IsValid(self): return bool(self._info)
    def GetName(self): return self._name
    def GetDevice(self): return CDevice(self._device)
    def GetIP(self): return self._ip or self._info.get('ip', '')
    def SetIP(self, ip): self._ip = str(ip) if ip else ''
    def GetDescription(self): return self._info.get('description', '')
    def GetMac(self): return self._info.get('mac', '')
    def IsShutdown(self): return self._info.get('shutdown', False)
    def GetNeighbors(self): return [CDevice(n) for n in _neighbors(self._device, self._name)]
    Name = property(GetName)
    IP = property(GetIP)

class CLink:
    # Either the two ends as interfaces, CLink(left, right), or as device and
    # interface names, CLink(device1, intf1, device2, intf2).
    def __init__(self, device1, intf1, device2=None, intf2=None, link_type=1):
        if isinstance(device1, CInterface) and isinstance(intf1, CInterface):
            self._intfs = (device1, intf1)
        else:
            self._intfs = (CInterface(device1, intf1), CInterface(device2, intf2))
        self._ends = tuple((i._device, i._name) for i in self._intfs)
        self._type = int(link_type)
    def __repr__(self): return 'CLink(%r, %r, %r, %r)' % (self._ends[0] + self._ends[1])
    def GetDevices(self): return [CDevice(self._ends[0][0]), CDevice(self._ends[1][0])]
    def GetInterfaces(self): return list(self._intfs)
    def GetIPs(self): return [i.GetIP() for i in self._intfs]
    def GetLinkType(self): return self._type
    def SetLinkType(self, link_type): self._type = int(link_type)
    LinkType = property(GetLinkType)

class CPath:
    def __init__(self, devices=()):
        self._devices = [str(d) for d in devices]
    def __repr__(self): return 'CPath(%r)' % self._devices
    def GetDevices(self): return [CDevice(d) for d in self._devices]

class CNetMap:
    def __init__(self, name='', devices=None):
        self._name = str(name)
        self._devices = [str(d) for d in devices] if devices is not None else list(_devices())
    def __repr__(self): return 'CNetMap(%r)' % self._name
    def GetName(self): return self._name
    def GetDevices(self): return [CDevice(d) for d in self._devices]

class CLan:
    def __init__(self, subnet):
        self._subnet = str(subnet)
    def __repr__(self): return 'CLan(%r)' % self._subnet
    def GetSubnet(self): return self._subnet
    def GetMembers(self): return [(CDevice(d), CInterface(d, i)) for d, i in _lan(self._subnet)]
    def GetDevices(self): return [CDevice(d) for d, i in _lan(self._subnet)]

def GetDevice(name):
    d = CDevice(name)
    return d if d.IsValid() else None

def WriteLog(text, level=NORMAL, br=True): _log(1, str(text), level, br)
def WriteSumLog(text, level=NORMAL, br=True): _log(2, str(text), level, br)
def WriteHyperlink(text, link, br=True, summary=True): _hyperlink(2 if summary else 1, str(text), str(link), br)
def WriteConfigFile(device, content, command='', when='', br=True):
    d = device if isinstance(device, CDevice) else CDevice(device)
    _retrieved(0, d.GetName(), d.GetType(), content, str(command), str(when), br)
def WriteShowCommand(device, content, command, when='', br=True):
    d = device if isinstance(device, CDevice) else CDevice(device)
    _retrieved(1, d.GetName(), d.GetType(), content, str(command), str(when), br)
)PY";

// Runs the Python source inside the new module's dictionary, so that its classes become attributes
// of the module and see the functions of kMethods, which are already there when this step runs.
// Returning -1 with the error pending makes the import fail.
int ExecObjects(PyObject* module) {
    PyObject* dict = PyModule_GetDict(module);
    // Py_file_input accepts a whole sequence of statements, and "<qvobjects>" is the file name
    // shown in tracebacks.
    PyObject* code = Py_CompileString(kClasses, "<qvobjects>", Py_file_input);
    if (!code)
        return -1;
    // The same dictionary serves as globals and locals; with separate locals the methods could not
    // find the classes and constants defined beside them. The result only tells success from
    // failure.
    PyObject* done = PyEval_EvalCode(code, dict, dict);
    Py_DECREF(code);
    if (!done)
        return -1;
    Py_DECREF(done);
    return 0;
}

// The exec step runs after the module object has been created; the zero entry ends the list.
PyModuleDef_Slot kObjectSlots[] = {{Py_mod_exec, reinterpret_cast<void*>(ExecObjects)}, {0, nullptr}};
// Python keeps a pointer to this definition, so it must outlive the interpreter's use of it, as a
// static object does. The 0 after the description means no per-module state; a negative size is
// not allowed with slots.
PyModuleDef kObjectsDef = {PyModuleDef_HEAD_INIT,
                           "qvobjects",
                           "Script objects of the workspace.",
                           0,
                           kMethods,
                           kObjectSlots,
                           nullptr,
                           nullptr,
                           nullptr};

// pylib_init: makes the script objects and log writers visible to every
// procedure module, whose signatures name the classes in their annotations.
int ExecPylibInit(PyObject* module) {
    // Goes through the import system so that the classes come from the one loaded "qvobjects". A
    // second copy of the classes would break the isinstance checks in CDevice and CLink.
    PyObject* objects = PyImport_ImportModule("qvobjects");
    if (!objects)
        return -1;
    PyObject* builtins = PyEval_GetBuiltins(); // borrowed
    // Every name must exist in the Python source above, or the import of pylib_init fails. The
    // table and level constants are not in the list, so a script takes those from qvobjects.
    const char* names[] = {"CDevice",     "CInterface",     "CLink",           "CPath",
                           "CNetMap",     "CLan",           "GetDevice",       "WriteLog",
                           "WriteSumLog", "WriteHyperlink", "WriteConfigFile", "WriteShowCommand"};
    int rc = 0;
    for (const char* n : names) {
        PyObject* obj = PyObject_GetAttrString(objects, n);
        // Neither the dictionary nor the module takes over the reference, so the single release
        // below is right on success and on failure. The order of the tests keeps a null object
        // from being stored.
        if (!obj || PyDict_SetItemString(builtins, n, obj) != 0 || PyModule_AddObjectRef(module, n, obj) != 0)
            rc = -1;
        Py_XDECREF(obj);
        // Stops at the first failure so that no further Python call is made while its error is
        // pending.
        if (rc)
            break;
    }
    Py_DECREF(objects);
    return rc;
}

PyModuleDef_Slot kPylibSlots[] = {{Py_mod_exec, reinterpret_cast<void*>(ExecPylibInit)}, {0, nullptr}};
PyModuleDef kPylibDef = {PyModuleDef_HEAD_INIT,
                         "pylib_init",
                         "Procedure start-up.",
                         0,
                         nullptr,
                         kPylibSlots,
                         nullptr,
                         nullptr,
                         nullptr};

// Hands back the definition, not a finished module: the import machinery then creates the module
// and runs its exec step. Registering the module therefore runs none of the Python source; the
// first import does.
PyObject* InitObjects() {
    return PyModuleDef_Init(&kObjectsDef);
}
PyObject* InitPylib() {
    return PyModuleDef_Init(&kPylibDef);
}

// Takes over args and releases it on each path, so callers can pass the result of Py_BuildValue
// directly. A null args means building it failed, and that error is left pending for the caller.
PyObject* CallClass(const char* cls, PyObject* args) {
    if (!args)
        return nullptr;
    PyObject* module = PyImport_ImportModule("qvobjects");
    // Each step runs only if the one before it succeeded, so the first error is the one the caller
    // finds.
    PyObject* type = module ? PyObject_GetAttrString(module, cls) : nullptr;
    PyObject* obj = type ? PyObject_CallObject(type, args) : nullptr;
    Py_XDECREF(type);
    Py_XDECREF(module);
    Py_DECREF(args);
    return obj;
}

PyObject* StringList(const std::vector<std::string>& items) {
    PyObject* list = PyList_New(static_cast<Py_ssize_t>(items.size()));
    // PyList_SET_ITEM takes over the reference from Text, so there is no release here, unlike
    // after PyList_Append. It suits only the unfilled slots of a new list, since it does not
    // release an earlier item.
    for (size_t i = 0; i < items.size(); ++i)
        PyList_SET_ITEM(list, static_cast<Py_ssize_t>(i), Text(items[i]));
    return list;
}

} // namespace

DeviceInfoContainer* DeviceInfoContainer::Instance() {
    // One container serves all threads. The threads are told apart later, when RunLog and
    // ReadDeviceFile ask the context for the runner of the calling thread.
    static DeviceInfoContainer container;
    return &container;
}

IQVPESContext* DeviceInfoContainer::GetProcedureContext() const {
    return m_context ? m_context : QVPyPGlobalSet::Instance()->GetQVPESRunContext();
}

namespace scriptobjects {

bool RegisterBuiltinModules() {
    // The static runs the registration once and keeps its result, so later calls queue nothing
    // twice and repeat the first answer, even a failure. If the first module cannot be added, the
    // second is not tried.
    static bool registered = PythonHelper::AddBuiltinModule("qvobjects", InitObjects) &&
                             PythonHelper::AddBuiltinModule("pylib_init", InitPylib);
    return registered;
}

bool InitializePython() {
    // The modules are queued first because a started interpreter no longer takes new built-in
    // modules. A failure here does not stop Python from starting, but the function then answers
    // false.
    const bool modules = RegisterBuiltinModules();
    return PythonHelper::InitializePython() && modules;
}

// A name the workspace does not know still gives an object, not null; its IsValid() is false. Use
// the Python GetDevice to get None instead.
PyObject* NewDevice(const std::string& name) {
    return CallClass("CDevice", Py_BuildValue("(N)", Text(name)));
}
PyObject* NewInterface(const std::string& device, const std::string& name, const std::string& ip) {
    return CallClass("CInterface", Py_BuildValue("(NNN)", Text(device), Text(name), Text(ip)));
}
// The constructor builds both interfaces from the names, so they show the workspace's addresses,
// and the link type stays at its default of 1.
PyObject* NewLink(const std::string& d1, const std::string& i1, const std::string& d2,
                  const std::string& i2) {
    return CallClass("CLink", Py_BuildValue("(NNNN)", Text(d1), Text(i1), Text(d2), Text(i2)));
}
PyObject* NewLink(const LinkEnd& left, const LinkEnd& right, int linkType) {
    PyObject* l = NewInterface(left.device, left.interfaceName, left.ip);
    // The right end is not built once the left has failed, which keeps the first error pending.
    PyObject* r = l ? NewInterface(right.device, right.interfaceName, right.ip) : nullptr;
    // "O" adds references for the tuple, so l and r still belong to this function and are released
    // below whether or not the link was made.
    PyObject* link = r ? CallClass("CLink", Py_BuildValue("(OO)", l, r)) : nullptr;
    Py_XDECREF(l);
    Py_XDECREF(r);
    if (!link)
        return nullptr;
    // In the constructor link_type comes after device2 and intf2, which the form with two
    // interfaces leaves out, so the type is set by a second call.
    PyObject* done = PyObject_CallMethod(link, "SetLinkType", "(i)", linkType);
    // Releases the finished link so that the caller gets null with the error pending, not a link
    // of the wrong type.
    if (!done) {
        Py_DECREF(link);
        return nullptr;
    }
    Py_DECREF(done);
    return link;
}
PyObject* NewPath(const std::vector<std::string>& devices) {
    return CallClass("CPath", Py_BuildValue("(N)", StringList(devices)));
}
// An empty vector gives a map without devices, because the Python side sees an empty list and not
// None. Only a script that leaves the devices out gets all devices of the workspace.
PyObject* NewNetMap(const std::string& name, const std::vector<std::string>& devices) {
    return CallClass("CNetMap", Py_BuildValue("(NN)", Text(name), StringList(devices)));
}
// The subnet is kept as text and parsed only when the members are asked for, so a malformed one
// shows up later as an empty member list.
PyObject* NewLan(const std::string& subnet) {
    return CallClass("CLan", Py_BuildValue("(N)", Text(subnet)));
}

} // namespace scriptobjects
