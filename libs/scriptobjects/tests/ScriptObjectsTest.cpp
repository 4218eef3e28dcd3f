// The script objects read the open workspace's topology and are harmless
// outside a run: a write without a run log goes nowhere.
#include "scriptobjects/ScriptObjects.h"

#include <Python.h>

#include "devstock/GlobalDevstock.h"
#include "taskcore/PythonHelper.h"
#include "topostore/Topostore.h"

#include <gtest/gtest.h>

namespace {

// Runs the source and returns its variable "out", or the Python error text if it raises, so a
// failed comparison shows the cause.
std::string Eval(const std::string& source) {
    // Needed because InitializePython leaves the interpreter lock released.
    PythonHelper::GilLock lock;
    PyObject* globals = PyDict_New();
    // Shares the interpreter's builtins, where pylib_init puts the classes; that lets a source use
    // CDevice without a prefix.
    PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
    PyObject* done = PyRun_String(source.c_str(), Py_file_input, globals, globals);
    std::string out;
    if (!done) {
        PythonHelper::PyErr_GetInfo(out);
        PyErr_Clear();
    } else {
        // The item is borrowed from globals, so it is copied out before globals is released.
        out = PythonHelper::PyUnicode_AsString(PyDict_GetItemString(globals, "out"));
        Py_DECREF(done);
    }
    Py_DECREF(globals);
    return out;
}

} // namespace

TEST(ScriptObjects, DevicesInterfacesAndLansComeFromTheWorkspace) {
    ASSERT_TRUE(scriptobjects::InitializePython());
    auto topo = std::make_shared<GlobalDevstock>();
    for (const char* name : {"r1", "r2"}) {
        TopoDevice d;
        d.name = name;
        d.mainType = 1;
        d.subType = 2;
        d.manageIp = IpAddress(std::string(name) == "r1" ? "10.0.0.1" : "10.0.0.2");
        topo->AddDevice(d);
        TopoInterface i;
        i.deviceName = name;
        i.name = "Ethernet0";
        i.ip = *IpLocation::parse(std::string(name) == "r1" ? "192.168.1.1/24" : "192.168.1.2/24");
        topo->AddInterface(i);
    }
    SetCurrentGlobalDevstock(topo);
    // The device is asked for as 'R1' and answers with its stored name r1. The 2 is subType, not
    // mainType.
    EXPECT_EQ(Eval("import pylib_init\n"
                   "d = CDevice('R1')\n"
                   "out = '%s %d %s %s' % (d.GetName(), d.GetType(), d.GetManageIP(),\n"
                   "                       [i.GetIP() for i in d.GetInterfaces()])\n"),
              "r1 2 10.0.0.1 ['192.168.1.1/24']");
    EXPECT_EQ(Eval("import qvobjects\nout = str(qvobjects.CDevice('nowhere').IsValid())"), "False");
    // A map created without a device list takes every device of the workspace.
    EXPECT_EQ(
        Eval("import qvobjects\nout = str(sorted(d.GetName() for d in qvobjects.CNetMap('m').GetDevices()))"),
        "['r1', 'r2']");
    EXPECT_EQ(
        Eval("import qvobjects\nqvobjects.WriteLog('no run here')\nqvobjects.CDevice('r1').WriteNote('x')\n"
             "out = 'ok'"),
        "ok")
        << "writes outside a run do nothing";
    {
        // The block keeps the lock until both objects are released.
        PythonHelper::GilLock lock;
        PyObject* dev = scriptobjects::NewDevice("r2");
        ASSERT_NE(dev, nullptr);
        PyObject* name = PyObject_CallMethod(dev, "GetName", nullptr);
        EXPECT_EQ(PythonHelper::PyUnicode_AsString(name), "r2");
        Py_XDECREF(name);
        Py_DECREF(dev);
    }
    // Removes the topology, which is global to the program, so that later tests do not see these
    // devices.
    SetCurrentGlobalDevstock(nullptr);
}
