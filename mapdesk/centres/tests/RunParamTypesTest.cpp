// The five map-side procedure values: made by class id, stored and read back
// through the engine's parameter records, ordered, shown, split into
// contained values and turned into script objects.
#include "centres/RunParamTypes.h"

#include <Python.h>

#include "corelib/CMarkup.h"
#include "devstock/GlobalDevstock.h"
#include "scriptobjects/ScriptObjects.h"
#include "taskcore/PythonHelper.h"
#include "topostore/Topostore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

using Factory = DynCreateClassFactory<QVPESRunParamTypeDataBase>;
using ValuePtr = std::unique_ptr<QVPESRunParamTypeDataBase, void (*)(QVPESRunParamTypeDataBase*)>;

// Drives the map-side values through the class factory, the XML of a parameter record, comparison,
// extraction of contained values and conversion to Python objects. Values that come from the
// factory, Clone or a load are handed to Own, whose deleter calls Release rather than delete, so a
// wrapped value gives up its reference even when an ASSERT leaves the test early. RoundTrip covers
// complete values, while LoadData feeds hand-written XML to the loader for incomplete ones.
// Classes must be registered before they are made by id, and Python must be started and its lock
// held before GetPyObj.
ValuePtr Own(QVPESRunParamTypeDataBase* value) {
    return ValuePtr(value, [](QVPESRunParamTypeDataBase* v) {
        if (v != nullptr) {
            v->Release();
        }
    });
}

// With MAPDESK_SOURCE_DIR unset the path is relative, so the tests then have to run from the
// source root. The result has no trailing slash, which the map's display name below depends on.
std::string SampleMapFolder() {
    const char* source = std::getenv("MAPDESK_SOURCE_DIR");
    return std::string(source != nullptr ? source : ".") + "/samples/maps/Sample Network";
}

// Saves the value inside a parameter record and reads the record back.
ValuePtr RoundTrip(QVPESRunParamTypeDataBase* value) {
    QVPESRunParamData record("target", true);
    record.SetData(value, false);
    CMarkup xml;
    xml.AddElem("param");
    xml.IntoElem();
    // The ASSERT macros return void, which a function returning a ValuePtr cannot do, so this
    // helper uses EXPECT here and ADD_FAILURE with its own return further down.
    EXPECT_TRUE(record.SaveToXml(xml));
    // Parses the produced text afresh instead of reusing the first object, so only what was really
    // written can be read, and the cursor starts at the top again.
    CMarkup reread(xml.GetDoc());
    reread.FindElem("param");
    reread.IntoElem();
    QVPESRunParamData loaded;
    if (!loaded.LoadFromXml(reread) || loaded.GetData() == nullptr) {
        ADD_FAILURE() << "could not read back:\n" << xml.GetDoc();
        return Own(nullptr);
    }
    // The record is a local that ends here, so the caller gets a clone that does not depend on it.
    return Own(loaded.GetData()->Clone());
}

// Loads a value from the text of its "data" element.
ValuePtr LoadData(const std::string& dataXml) {
    CMarkup xml("<data>" + dataXml + "</data>");
    xml.FindElem("data");
    xml.IntoElem();
    // The factory reads from inside the data element, hence the IntoElem before it. A failed load
    // arrives here as null, which the tests of incomplete XML compare against.
    return Own(QVPESRunParamTypeDataBaseFactory::LoadFromXml(xml));
}

// The flag is handed out separately from the list because true with an empty list (nothing found)
// and false (type not offered) are different answers. The returned pointers are not wrapped; the
// caller has to release them.
std::vector<QVPESRunParamTypeDataBase*> Subs(QVPESRunParamTypeDataBase& value, enumQVPESParamType type,
                                             bool& ok) {
    std::vector<QVPESRunParamTypeDataBase*> subs;
    ok = value.GetSubs(type, subs);
    return subs;
}

// Clearing after the releases keeps the caller from reaching pointers it no longer holds.
void ReleaseAll(std::vector<QVPESRunParamTypeDataBase*>& values) {
    for (auto* v : values) {
        v->Release();
    }
    values.clear();
}

std::shared_ptr<GlobalDevstock> SmallTopology() {
    auto topo = std::make_shared<GlobalDevstock>();
    struct Dev {
        const char* name;
        int type;
    } devices[] = {{"r1", 1000}, {"lan1", 1007}, {"r2", 1000}};
    for (const Dev& d : devices) {
        TopoDevice device;
        device.name = d.name;
        device.mainType = d.type;
        device.subType = d.type;
        topo->AddDevice(device);
    }
    struct If {
        const char* device;
        const char* name;
        const char* ip;
    } interfaces[] = {{"r1", "e0", "10.0.0.1/24"}, {"r2", "e1", "10.0.0.2/24"}};
    for (const If& i : interfaces) {
        TopoInterface iface;
        iface.deviceName = i.device;
        iface.name = i.name;
        // The parse result is dereferenced at once, so the table above may hold only addresses
        // that parse.
        iface.ip = *IpLocation::parse(i.ip);
        topo->AddInterface(iface);
    }
    return topo;
}

} // namespace

TEST(RunParamTypes, FactoryMakesEachClassByIdAndNothingForFour) {
    // A test may be run alone through a filter, so each one that needs the factory registers the
    // classes itself.
    centres::EnsureRunParamTypesRegistered();
    EXPECT_EQ(Factory::Instance()->CreateClass(4), nullptr);
    struct Case {
        int id;
        enumQVPESParamType paramType;
        const char* name;
    } cases[] = {{1, enumQVPESParamTypeMap, "NetMap"},
                 {2, enumQVPESParamTypePath, "RoutingPath"},
                 {3, enumQVPESParamTypeDevice, "Device"},
                 {5, enumQVPESParamTypeLink, "Link"},
                 {6, enumQVPESParamTypeInterface, "Interface"}};
    for (const Case& c : cases) {
        ValuePtr value = Own(Factory::Instance()->CreateClass(c.id));
        // Stops before the dereferences below and prints the id, since the loop variable would not
        // show in a plain failure.
        ASSERT_NE(value, nullptr) << c.id;
        EXPECT_EQ(value->GetType(), c.id);
        EXPECT_EQ(value->GetParamType(), c.paramType);
        EXPECT_STREQ(value->GetTypeName(), c.name);
    }
    // A fresh path value carries the invalid id, all bits set.
    ValuePtr path = Own(Factory::Instance()->CreateClass(2));
    // The cast relies on id 2 having given a path value, as the loop above has checked. The
    // expected id is 0xFFFFFFFFFFFFFFFF.
    EXPECT_EQ(static_cast<QVPESRunParamTypeDataPath*>(path.get())->GetPathId().GetValue(), ~std::uint64_t(0));
}

TEST(RunParamTypes, EveryValueSurvivesStoringAndReading) {
    centres::EnsureRunParamTypesRegistered();

    // The originals in this test live on the stack and are not given to Own; only the copies that
    // RoundTrip returns are.
    QVPESRunParamTypeDataMap map;
    map.SetMapFile(SampleMapFolder());
    map.SetCurrPage("WAN.dgraph");
    ValuePtr mapBack = RoundTrip(&map);
    ASSERT_NE(mapBack, nullptr);
    // A dynamic_cast also proves that the record brought back the same class as was stored; a
    // different one would give null and stop the test.
    auto* mapRead = dynamic_cast<QVPESRunParamTypeDataMap*>(mapBack.get());
    ASSERT_NE(mapRead, nullptr);
    // The fields are checked one by one because Compare alone proves little for maps: two values
    // without a loaded map compare equal as well.
    EXPECT_EQ(mapRead->GetNetMapCore().GetMapFile(), SampleMapFolder());
    EXPECT_EQ(mapRead->GetNetMapCore().GetCurrPage(), "WAN.dgraph");
    EXPECT_EQ(mapRead->Compare(&map), 0);

    QVPESRunParamTypeDataPath path;
    RoutingPath route;
    route.setSrcIp(IpAddress("10.1.1.1"));
    route.setDestIp(IpAddress("10.2.2.2"));
    // The first hop has no incoming side and the last no outgoing side, so empty names and default
    // addresses have to survive the XML along with the filled ones.
    route.addHop(
        {"r1", "", IpAddress(), "e0", IpAddress("10.0.0.1"), IpAddress("10.0.0.2"), "S 10.2.2.0/24"});
    route.addHop({"r2", "e1", IpAddress("10.0.0.2"), "", IpAddress(), IpAddress(), ""});
    path.SetRoutingPath(route);
    // The id needs more than 32 bits: cut to 32 it would come back as 0x42. A detour through a
    // double would lose its low bits too, so only an exact 64-bit form passes.
    path.SetPathId(QVGuid2(std::uint64_t(0x0100000000000042)));
    ValuePtr pathBack = RoundTrip(&path);
    ASSERT_NE(pathBack, nullptr);
    auto* pathRead = dynamic_cast<QVPESRunParamTypeDataPath*>(pathBack.get());
    ASSERT_NE(pathRead, nullptr);
    EXPECT_EQ(pathRead->GetRoutingPath(), route);
    EXPECT_EQ(pathRead->GetPathId(), path.GetPathId());

    QVPESRunParamTypeDataDevice device;
    device.SetDeviceName("HQ-WAN-R1");
    ValuePtr deviceBack = RoundTrip(&device);
    ASSERT_NE(deviceBack, nullptr);
    EXPECT_EQ(deviceBack->GetShowName(), "HQ-WAN-R1");

    QVPESRunParamTypeDataInterface iface;
    iface.SetInterface("r1", "Gi0/0", *IpLocation::parse("10.0.0.1/30"));
    ValuePtr ifaceBack = RoundTrip(&iface);
    ASSERT_NE(ifaceBack, nullptr);
    EXPECT_EQ(ifaceBack->Compare(&iface), 0);
    // Compare has passed by now; the text form checks in addition that the mask length 30 was
    // stored with the address.
    EXPECT_EQ(static_cast<QVPESRunParamTypeDataInterface*>(ifaceBack.get())->GetAddress().textFormByMaskLen(),
              "10.0.0.1/30");

    // The link type is not stored: it reads back as 1.
    QVPESRunParamTypeDataLink link;
    link.SetLink("r1", "e0", *IpLocation::parse("10.0.0.1/24"), "r2", "e1",
                 *IpLocation::parse("10.0.0.2/24"));
    link.SetLinkType(7);
    ValuePtr linkBack = RoundTrip(&link);
    ASSERT_NE(linkBack, nullptr);
    auto* linkRead = dynamic_cast<QVPESRunParamTypeDataLink*>(linkBack.get());
    ASSERT_NE(linkRead, nullptr);
    // The types are 7 and 1 at this point, so a result of 0 also shows that Compare does not look
    // at them.
    EXPECT_EQ(linkRead->Compare(&link), 0);
    EXPECT_EQ(linkRead->GetLinkType(), 1);
    EXPECT_EQ(linkRead->GetRightAddress().textFormByMaskLen(), "10.0.0.2/24");
}

TEST(RunParamTypes, IncompleteXmlIsHandledAsTheFormSays) {
    centres::EnsureRunParamTypesRegistered();
    // A map without its NetMap element loads, empty.
    ValuePtr map = LoadData("<type>1</type><paramtype>1</paramtype>");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(static_cast<QVPESRunParamTypeDataMap*>(map.get())->GetNetMapCore().GetMapFile(), "");
    EXPECT_EQ(map->GetShowName(), "");

    // An interface without its address fails, keeping what it had read.
    QVPESRunParamTypeDataInterface iface;
    CMarkup xml("<data><type>6</type><device>r1</device><interface>e0</interface></data>");
    xml.FindElem("data");
    xml.IntoElem();
    // This load bypasses the factory, so the test itself moves the cursor to the type element,
    // with device and interface lying ahead of it. Through LoadData a failure gives only null, and
    // the half-filled object could not be examined.
    xml.FindElem("type");
    EXPECT_FALSE(iface.LoadXML(xml));
    EXPECT_EQ(iface.GetDeviceName(), "r1");
    EXPECT_EQ(iface.GetInterfaceName(), "e0");

    // A path needs its path element; a link both of its ends.
    EXPECT_EQ(LoadData("<type>2</type>"), nullptr);
    // The left end has a device but neither interface nor address, and there is no right end at
    // all.
    EXPECT_EQ(LoadData("<type>5</type><left><device>a</device></left>"), nullptr);
}

TEST(RunParamTypes, ComparisonAndDisplayNames) {
    centres::EnsureRunParamTypesRegistered();
    QVPESRunParamTypeDataDevice a, b;
    a.SetDeviceName("Core-R1");
    b.SetDeviceName("core-r1");
    // Device names are compared without regard to case.
    EXPECT_EQ(a.Compare(&b), 0);
    b.SetDeviceName("core-r3");
    EXPECT_LT(a.Compare(&b), 0);
    // The names first differ in their last character, '3' (51) against '1' (49), which gives 2.
    EXPECT_EQ(b.Compare(&a), 2); // the signed difference, not -1/1

    QVPESRunParamTypeDataInterface iface;
    iface.SetInterface("Core-R1", "Gi0/1", IpLocation());
    // Values of different classes are ordered by class id alone: device 3 minus interface 6 gives
    // -3, although both name Core-R1.
    EXPECT_EQ(a.Compare(&iface), 3 - 6);
    EXPECT_EQ(iface.GetShowName(), "Core-R1.Gi0/1");

    QVPESRunParamTypeDataMap m1, m2;
    m1.SetMapFile("/nowhere/one.map");
    m2.SetMapFile("/nowhere/two.map");
    // Neither path leads to a map, and the value then keeps no file, as the empty GetMapFile below
    // shows. Two such values are therefore equal in spite of their different paths.
    EXPECT_EQ(m1.Compare(&m2), 0);
    EXPECT_EQ(m1.GetShowName(), "");
    EXPECT_EQ(m1.GetMapFile(), "");

    QVPESRunParamTypeDataPath p1, p2;
    p1.SetPathId(QVGuid2(std::uint64_t(5)));
    p2.SetPathId(QVGuid2(std::uint64_t(9)));
    // Ids 5 and 9 give -1 and not -4, so path values, unlike devices, do not return the
    // difference.
    EXPECT_EQ(p1.Compare(&p2), -1);
    EXPECT_EQ(p2.Compare(&p1), 1);
    RoutingPath route;
    route.setSrcIp(IpAddress("10.1.1.1"));
    route.setDestIp(IpAddress("10.2.2.2"));
    p1.SetRoutingPath(route);
    // The display name comes from the two end addresses, so a route without hops is enough.
    EXPECT_EQ(p1.GetShowName(), "10.1.1.1 - 10.2.2.2");

    QVPESRunParamTypeDataLink l1, l2;
    l1.SetLink("r1", "e0", IpLocation(), "r2", "e1", *IpLocation::parse("10.0.0.2/24"));
    l2.SetLink("R1", "E0", IpLocation(), "r2", "e1", *IpLocation::parse("10.0.0.9/24"));
    EXPECT_EQ(l1.Compare(&l2), -1);
    l2.SetLink("R1", "E0", IpLocation(), "r2", "e1", *IpLocation::parse("10.0.0.2/24"));
    l2.SetLinkType(3); // the type takes no part
    EXPECT_EQ(l1.Compare(&l2), 0);
    EXPECT_EQ(l1.GetShowName(), "r1.e0 - r2.e1");

    // The list type is spelled out because the pointers are of five different classes and no
    // common type would be deduced. A null argument sorts before a value of any of them.
    for (QVPESRunParamTypeDataBase* value :
         std::initializer_list<QVPESRunParamTypeDataBase*>{&a, &iface, &m1, &p1, &l1}) {
        EXPECT_EQ(value->Compare(nullptr), 1) << value->GetTypeName();
    }
}

TEST(RunParamTypes, MapAndPathGiveTheirContainedValues) {
    centres::EnsureRunParamTypesRegistered();
    QVPESRunParamTypeDataMap map;
    map.SetMapFile(SampleMapFolder());
    map.SetCurrPage("WAN.dgraph");
    // Folder and page are joined without a separator and the page loses its extension, so the text
    // ends in "Sample NetworkWAN".
    EXPECT_EQ(map.GetShowName(), SampleMapFolder() + "WAN");

    bool ok = false;
    auto devices = Subs(map, enumQVPESParamTypeDevice, ok);
    EXPECT_TRUE(ok);
    // The size is asserted, not just expected, because front() on an empty list is undefined.
    ASSERT_EQ(devices.size(), 7u);
    EXPECT_EQ(devices.front()->GetType(), 3);
    EXPECT_EQ(devices.front()->GetShowName(), "HQ-WAN-R1");
    ReleaseAll(devices);

    auto links = Subs(map, enumQVPESParamTypeLink, ok);
    EXPECT_TRUE(ok);
    ASSERT_FALSE(links.empty());
    EXPECT_EQ(links.front()->GetType(), 5);
    ReleaseAll(links);

    auto interfaces = Subs(map, enumQVPESParamTypeInterface, ok);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(interfaces.empty());
    ReleaseAll(interfaces);

    // A map offers neither paths nor maps. The refusal has to be false, not just an empty list.
    for (auto type : {enumQVPESParamTypePath, enumQVPESParamTypeMap}) {
        auto none = Subs(map, type, ok);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(none.empty());
    }

    // A path: links between the devices either side of the LAN it crosses.
    QVPESRunParamTypeDataPath path;
    RoutingPath route;
    route.addHop({"r1", "", IpAddress(), "e0", IpAddress("10.0.0.1"), IpAddress(), ""});
    route.addHop({"lan1", "", IpAddress(), "", IpAddress(), IpAddress(), ""});
    route.addHop({"r2", "e1", IpAddress("10.0.0.2"), "", IpAddress(), IpAddress(), ""});
    path.SetRoutingPath(route);
    // A path refuses devices even though its hops name some; only links are asked of it
    // successfully here.
    auto wrong = Subs(path, enumQVPESParamTypeDevice, ok);
    EXPECT_FALSE(ok);

    // Without a current topology the hops cannot be resolved, yet the type is still supported: the
    // call returns true with no links.
    SetCurrentGlobalDevstock(nullptr);
    auto noWorkspace = Subs(path, enumQVPESParamTypeLink, ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(noWorkspace.empty());

    SetCurrentGlobalDevstock(SmallTopology());
    auto pathLinks = Subs(path, enumQVPESParamTypeLink, ok);
    // Reset straight after the call and before the first ASSERT, which could otherwise leave the
    // global topology in place for the tests that follow.
    SetCurrentGlobalDevstock(nullptr);
    EXPECT_TRUE(ok);
    // Three hops make one link: lan1 is passed over, and r1 and r2 on either side of it are
    // joined.
    ASSERT_EQ(pathLinks.size(), 1u);
    auto* link = static_cast<QVPESRunParamTypeDataLink*>(pathLinks.front());
    EXPECT_EQ(link->GetShowName(), "r1.e0 - r2.e1");
    EXPECT_EQ(link->GetLeftAddress().textFormByMaskLen(), "10.0.0.1/24");
    EXPECT_EQ(link->GetRightAddress().textFormByMaskLen(), "10.0.0.2/24");
    EXPECT_EQ(link->GetLinkType(), 1);
    ReleaseAll(pathLinks);
}

TEST(RunParamTypes, EachValueBecomesItsScriptObject) {
    // Must succeed before the lock further down can be taken.
    ASSERT_TRUE(scriptobjects::InitializePython());
    centres::EnsureRunParamTypesRegistered();
    QVPESRunParamTypeDataMap map;
    map.SetMapFile(SampleMapFolder());
    map.SetCurrPage("WAN.dgraph");
    // Left empty on purpose of the case table: a path with no hops still has to become a CPath.
    QVPESRunParamTypeDataPath path;
    QVPESRunParamTypeDataDevice device;
    device.SetDeviceName("HQ-WAN-R1");
    QVPESRunParamTypeDataInterface iface;
    iface.SetInterface("HQ-WAN-R1", "Gi0/0/0", IpLocation());
    QVPESRunParamTypeDataLink link;
    link.SetLink("a", "e0", IpLocation(), "b", "e1", IpLocation());

    struct Case {
        QVPESRunParamTypeDataBase* value;
        const char* className;
    } cases[] = {
        {&map, "CNetMap"}, {&path, "CPath"}, {&device, "CDevice"}, {&iface, "CInterface"}, {&link, "CLink"}};
    // Held to the end of the test, because the reference counting and method calls below need the
    // interpreter lock as much as GetPyObj does.
    PythonHelper::GilLock lock;
    for (const Case& c : cases) {
        PyObject* obj = nullptr;
        ASSERT_TRUE(c.value->GetPyObj(obj)) << c.className;
        ASSERT_NE(obj, nullptr);
        EXPECT_STREQ(Py_TYPE(obj)->tp_name, c.className);
        // GetPyObj hands over a reference, which the test drops once per object.
        Py_DECREF(obj);
    }
    // The map's object lists the devices of its page.
    PyObject* obj = nullptr;
    ASSERT_TRUE(map.GetPyObj(obj));
    PyObject* devices = PyObject_CallMethod(obj, "GetDevices", nullptr);
    ASSERT_NE(devices, nullptr);
    // The same seven devices that GetSubs finds on this page. PyList_Size gives -1 for an object
    // that is not a list, so the type is checked as well.
    EXPECT_EQ(PyList_Size(devices), 7);
    Py_DECREF(devices);
    Py_DECREF(obj);
}

namespace {

// What a procedure reads by calling a method of a script object (a text, or
// the integer's decimal text).
std::string Ask(PyObject* obj, const char* method) {
    PyObject* r = PyObject_CallMethod(obj, method, nullptr);
    if (!r) {
        // A pending exception would disturb the next Python call, so it is dropped here. The
        // placeholder text then makes the caller's comparison fail visibly.
        PyErr_Clear();
        return "<error>";
    }
    PyObject* text = PyObject_Str(r);
    // The characters belong to the text object, so they are copied into the string before its
    // reference is given up.
    std::string out = text ? PyUnicode_AsUTF8(text) : "<error>";
    Py_XDECREF(text);
    Py_DECREF(r);
    return out;
}

} // namespace

// A procedure given a link or an interface sees its addresses and the link's
// type, not only the names.
TEST(RunParamTypes, ScriptObjectsCarryAddressesAndLinkType) {
    ASSERT_TRUE(scriptobjects::InitializePython());
    QVPESRunParamTypeDataLink link;
    link.SetLink("HQ-WAN-R1", "Gi0/0/0", centres::IpLocationFromText("10.1.1.1/30"), "BR-R1", "Gi0/1",
                 centres::IpLocationFromText("10.1.1.2/30"));
    link.SetLinkType(3);
    QVPESRunParamTypeDataInterface iface;
    // The address is set on the value itself, and GetIP below has to give it back with its mask.
    iface.SetInterface("nowhere-R9", "e0", centres::IpLocationFromText("192.168.5.1/24"));
    QVPESRunParamTypeDataLink bare; // no addresses: the workspace's, here none

    PythonHelper::GilLock lock;
    PyObject* obj = nullptr;
    ASSERT_TRUE(link.GetPyObj(obj));
    EXPECT_EQ(Ask(obj, "GetLinkType"), "3");
    // The order is fixed, left end before right, and GetInterfaces follows the same order.
    EXPECT_EQ(Ask(obj, "GetIPs"), "['10.1.1.1/30', '10.1.1.2/30']");
    PyObject* ends = PyObject_CallMethod(obj, "GetInterfaces", nullptr);
    ASSERT_NE(ends, nullptr);
    ASSERT_EQ(PyList_Size(ends), 2);
    // PyList_GetItem lends its reference, so the items are not released; they stay valid as long
    // as the list does.
    EXPECT_EQ(Ask(PyList_GetItem(ends, 0), "GetName"), "Gi0/0/0");
    EXPECT_EQ(Ask(PyList_GetItem(ends, 1), "GetIP"), "10.1.1.2/30");
    Py_DECREF(ends);
    Py_DECREF(obj);

    ASSERT_TRUE(iface.GetPyObj(obj));
    EXPECT_EQ(Ask(obj, "GetIP"), "192.168.5.1/24");
    Py_DECREF(obj);

    ASSERT_TRUE(bare.GetPyObj(obj));
    EXPECT_EQ(Ask(obj, "GetLinkType"), "1");
    // Missing addresses keep their places as empty texts, so the list still has one entry per end.
    EXPECT_EQ(Ask(obj, "GetIPs"), "['', '']");
    Py_DECREF(obj);
}

TEST(RunParamTypes, ValuesTakenFromTheSampleMapGoThroughStoreReloadAndScript) {
    ASSERT_TRUE(scriptobjects::InitializePython());
    centres::EnsureRunParamTypesRegistered();
    ValuePtr map = Own(Factory::Instance()->CreateClass(1));
    auto* mapValue = static_cast<QVPESRunParamTypeDataMap*>(map.get());
    mapValue->SetMapFile(SampleMapFolder());
    mapValue->SetCurrPage("Overview.dgraph");
    // The file name stays empty when no map could be loaded, so a wrong sample folder stops the
    // test here and not in a later, less clear failure.
    ASSERT_FALSE(mapValue->GetMapFile().empty());

    // The clone gives the vector a reference of its own. Every entry can then be released in the
    // same way at the end, while the original stays with its ValuePtr.
    std::vector<QVPESRunParamTypeDataBase*> values{map->Clone()};
    bool ok = false;
    for (auto type : {enumQVPESParamTypeDevice, enumQVPESParamTypeInterface, enumQVPESParamTypeLink}) {
        auto subs = Subs(*map, type, ok);
        ASSERT_TRUE(ok);
        ASSERT_FALSE(subs.empty()) << type;
        // Keeps the first value of each kind and its reference; the loop below releases the rest,
        // starting at 1.
        values.push_back(subs.front());
        for (size_t i = 1; i < subs.size(); ++i) {
            subs[i]->Release();
        }
    }
    // A fresh path with its invalid id and no hops goes through the same steps as the filled
    // values.
    values.push_back(Factory::Instance()->CreateClass(2));
    PythonHelper::GilLock lock;
    for (QVPESRunParamTypeDataBase* value : values) {
        ValuePtr back = RoundTrip(value);
        ASSERT_NE(back, nullptr) << value->GetTypeName();
        EXPECT_EQ(back->Compare(value), 0) << value->GetTypeName();
        EXPECT_EQ(back->GetShowName(), value->GetShowName());
        PyObject* obj = nullptr;
        ASSERT_TRUE(back->GetPyObj(obj)) << value->GetTypeName();
        Py_DECREF(obj);
        // Released last, since the comparisons and failure messages above still read the original.
        value->Release();
    }
}
