// The studio tests' workspace, procedures and devices.
#include "TestEnv.h"

#include "corelib/CGlobalSet.h"
#include "corelib/CMarkup.h"
#include "corelib/QVFileSystem.h"
#include "devstock/GlobalDevstock.h"
#include "scriptobjects/ScriptObjects.h"
#include "taskcore/QVPESName.h"
#include "topostore/Topostore.h"

#include <fstream>

namespace fs = std::filesystem;

namespace studiotest {

namespace {
// Prepares what the studio tests share: one Python interpreter and one registered device prototype
// for the whole test program, and a current workspace for each test. SetUp creates the workspace
// folder, makes it the current file system and only then loads the global settings; TearDown
// clears the current file system before the base class cleans up. UseThreeDevices replaces the
// current device model as a whole.
class PythonEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        scriptobjects::InitializePython();
        // Results read back from disk make their device values by class id.
        DynCreateClassFactory<QVPESRunParamTypeDataBase>::Instance()->Add(new TestDevice);
    }
};
// Initialised before main, so googletest knows the environment before it runs a test; googletest
// owns the object and deletes it.
[[maybe_unused]] ::testing::Environment* const pythonEnv =
    ::testing::AddGlobalTestEnvironment(new PythonEnvironment);
} // namespace

void StudioTest::SetUp() {
    GuiTest::SetUp();
    fs::create_directories(Workspace());
    QVFileSystem::SetCurrBaselineFileSystem(std::make_shared<QVFileSystem>(Workspace()));
    CGlobalSet::Load();
}

void StudioTest::TearDown() {
    QVFileSystem::SetCurrBaselineFileSystem(nullptr);
    GuiTest::TearDown();
}

void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

QVPESLocation WriteProcedure(const std::string& name, const std::string& script) {
    QVPESLocation location;
    location.SetAnchorId(2);
    location.SetCatalogName(QVPESCatalogName("Checks"));
    location.SetName(QVPESName(name));
    // The location is complete before it is asked for its path, and WriteFile creates the folders
    // on the way.
    WriteFile(location.GetFilePath(), script);
    return location;
}

bool TestDevice::CopyTo(QVPESRunParamTypeDataBase* other) {
    auto* o = dynamic_cast<TestDevice*>(other);
    // The comma expression copies the name and then yields true; null or another class fails the
    // cast and yields false.
    return o ? (o->m_name = m_name, true) : false;
}

bool TestDevice::GetPyObj(PyObject*& obj) {
    obj = scriptobjects::NewDevice(m_name);
    return obj != nullptr;
}

bool TestDevice::SaveXML(CMarkup& xml) {
    return QVPESRunParamTypeDataBase::SaveXML(xml) && xml.AddElem("value", m_name);
}

bool TestDevice::LoadXML(CMarkup& xml) {
    if (!xml.FindElem("value"))
        return false;
    m_name = xml.GetData();
    return true;
}

int TestDevice::Compare(const QVPESRunParamTypeDataBase* other) const {
    auto* o = dynamic_cast<const TestDevice*>(other);
    // Null or a value of another class compares as 1, that is, as different.
    return o ? m_name.compare(o->m_name) : 1;
}

void UseThreeDevices() {
    auto topo = std::make_shared<GlobalDevstock>();
    int n = 1;
    for (const char* name : {"core-1", "dist-2", "edge-3"}) {
        TopoDevice d;
        d.name = name;
        d.mainType = 1;
        d.subType = 2;
        d.vendor = "Acme";
        // The counter also sets the third octet of the interface address below, so "dist-2" gets 2
        // in both places.
        d.manageIp = IpAddress("10.0.0." + std::to_string(n));
        topo->AddDevice(d);
        TopoInterface i;
        i.deviceName = name;
        i.name = "Ethernet0/0";
        i.ip = *IpLocation::parse("10.1." + std::to_string(n) + ".1/24");
        topo->AddInterface(i);
        ++n;
    }
    SetCurrentGlobalDevstock(topo);
}

} // namespace studiotest
