// The parameter type table, the scalar values with their factory and XML, and
// the named value holder.
#include <Python.h>

#include "TestEnv.h"

#include "taskcore/PythonHelper.h"
#include "taskcore/QVPESRunParamTypeData.h"

#include "corelib/CMarkup.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
const QVPESRunParamTypeManager* Types() {
    return QVPyPGlobalSet::Instance()->GetQVPESRunParamTypeManager();
}
} // namespace

TEST(ParamTypes, TableLookups) {
    ASSERT_NE(Types()->ParseType("None"), nullptr);
    // "None" is a type with an entry of its own in the table; a null result means that the name is
    // unknown.
    EXPECT_EQ(Types()->ParseType("None")->GetType(), enumQVPESParamTypeNone);
    EXPECT_EQ(Types()->ParseType("Device"), nullptr); // a display name is not a name
    ASSERT_NE(Types()->ParseType("CDevice"), nullptr);
    EXPECT_EQ(Types()->ParseType("CDevice")->GetType(), enumQVPESParamTypeDevice);
    // Valid indexes run from 0 to 9. One step outside at either end gives null, so a caller can
    // loop until null comes back.
    EXPECT_EQ(Types()->GetTypeByIndex(0)->GetType(), enumQVPESParamTypeMap);
    EXPECT_EQ(Types()->GetTypeByIndex(9)->GetType(), enumQVPESParamTypeBool);
    EXPECT_EQ(Types()->GetTypeByIndex(10), nullptr);
    EXPECT_EQ(Types()->GetTypeByIndex(-1), nullptr);

    const QVPESRunParamType* map = Types()->GetType(enumQVPESParamTypeMap);
    EXPECT_TRUE(map->IsTarget());
    EXPECT_EQ(map->GetSubTypes(),
              (std::list<enumQVPESParamType>{enumQVPESParamTypeDevice, enumQVPESParamTypeLink,
                                             enumQVPESParamTypeInterface, enumQVPESParamTypeNone}));
    // The sub types are kept as enum values and looked up as objects here. Four values give four
    // objects, so none is lost, not even the one for None.
    EXPECT_EQ(map->GetSubTypeObjs().size(), 4u);
    EXPECT_FALSE(Types()->GetType(enumQVPESParamTypeString)->IsTarget());

    QVPESRunParamTypeManager manager;
    manager.AddType(QVPESRunParamType(enumQVPESParamTypeDevice, "CDevice", "Device", true, false, true));
    // Adding a type whose enum value is already present does not displace the first: the lookup
    // below still finds "CDevice".
    manager.AddType(QVPESRunParamType(enumQVPESParamTypeDevice, "Other", "Other", false, true, false));
    EXPECT_EQ(manager.GetType(enumQVPESParamTypeDevice)->GetName(), "CDevice");
}

TEST(ParamValues, CompareCopyAndFactory) {
    QVPESRunParamTypeDataFloat4Double a, b, c;
    a.SetValue(2.2);
    b.SetValue(2.9);
    c.SetValue(3.3);
    EXPECT_EQ(a.Compare(&b), 0); // less than 1 apart
    // 3.3 - 2.2 is 1.1, past the limit of 1, while 2.9 - 2.2 is 0.7 and counts as equal.
    EXPECT_NE(a.Compare(&c), 0);
    QVPESRunParamTypeDataInt one;
    EXPECT_EQ(one.Compare(nullptr), 1);
    // Values of different classes are ordered by their type numbers, whatever they hold: 101 for
    // the int minus 103 for the double gives -2.
    EXPECT_EQ(one.Compare(&a), 101 - 103);
    // Copying does not convert between classes, so an int value refuses a double as its target.
    EXPECT_FALSE(one.CopyTo(&a));

    auto* factory = DynCreateClassFactory<QVPESRunParamTypeDataBase>::Instance();
    // The factory gets a raw pointer and refuses it, so the object stays with the test and the
    // unique_ptr frees it.
    auto duplicate = std::make_unique<QVPESRunParamTypeDataInt>();
    EXPECT_FALSE(factory->Add(duplicate.get())); // 101 is registered by the library
    EXPECT_FALSE(factory->Add(nullptr));
    EXPECT_GE(factory->GetAllRegisters().size(), 4u);
    EXPECT_EQ(factory->CreateClass(-1), nullptr);
    EXPECT_EQ(factory->CreateClass(999), nullptr);
    // A created object belongs to the caller. Numbers without a registered class, such as -1 and
    // 999 above, give null.
    std::unique_ptr<QVPESRunParamTypeDataBase> made(factory->CreateClass(104));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetParamType(), enumQVPESParamTypeBool);
}

TEST(ParamValues, NamedValueXmlRoundTrip) {
    // Nothing in this test deletes the three values. Each goes to a holder through SetData with
    // true as second argument, and is used only while that holder is alive.
    auto* str = new QVPESRunParamTypeDataString;
    // Contains characters with a meaning in XML, so the round trip works only if they are escaped
    // on writing and restored on reading.
    str->SetValue("a <b> & 'c'");
    auto* dbl = new QVPESRunParamTypeDataFloat4Double;
    dbl->SetValue(0.1);
    auto* flag = new QVPESRunParamTypeDataBool;
    flag->SetValue(true);
    const std::vector<QVPESRunParamTypeDataBase*> values = {str, dbl, flag, nullptr};
    for (QVPESRunParamTypeDataBase* value : values) {
        // Just the holder of the bool is marked as a target, so the round trip sees both states of
        // that mark.
        QVPESRunParamData data("arg", value == flag);
        data.SetData(value, true);
        CMarkup xml;
        xml.AddElem("param");
        xml.IntoElem();
        ASSERT_TRUE(data.SaveToXml(xml));
        xml.OutOfElem();
        // A holder without a value writes no data element at all, and on loading the absence turns
        // back into a null value.
        if (value == nullptr) {
            EXPECT_EQ(xml.GetDoc().find("<data"), std::string::npos);
        }
        CMarkup read(xml.GetDoc());
        read.FindElem("param");
        read.IntoElem();
        QVPESRunParamData back;
        ASSERT_TRUE(back.LoadFromXml(read));
        EXPECT_TRUE(back == data) << xml.GetDoc();
        EXPECT_EQ(back.IsTarget(), value == flag);
        if (value != nullptr) {
            EXPECT_EQ(back.GetDataName(), value->GetShowName());
            EXPECT_EQ(back.GetData()->GetType(), value->GetType());
        } else {
            EXPECT_EQ(back.GetData(), nullptr);
        }
        QVPESRunParamData copy = back;
        EXPECT_TRUE(copy == back);
        if (back.GetData() != nullptr) {
            EXPECT_NE(copy.GetData(), back.GetData()); // the copy owns a clone
        }
    }

    // A value of an unregistered class makes the holder fail to load.
    CMarkup unknown("<p><name>x</name><is_target>0</is_target><data><type>77</type></data></p>");
    unknown.FindElem("p");
    unknown.IntoElem();
    QVPESRunParamData holder;
    EXPECT_FALSE(holder.LoadFromXml(unknown));
}

TEST(ParamValues, PythonObjects) {
    // Creating, reading and releasing Python objects all need the interpreter lock. Declared
    // first, it is released after everything else in the test.
    PythonHelper::GilLock lock;
    QVPESRunParamTypeDataBool flag;
    flag.SetValue(true);
    PyObject* obj = nullptr;
    ASSERT_TRUE(flag.GetPyObj(obj));
    // Python's True is an instance of a subclass of int, which the exact check rejects. The script
    // therefore receives a plain 1.
    EXPECT_TRUE(PyLong_CheckExact(obj));
    EXPECT_EQ(PyLong_AsLong(obj), 1);
    // GetPyObj hands over a reference that the caller must drop, here before obj is used again for
    // the string.
    Py_DECREF(obj);

    QVPESRunParamTypeDataString text;
    // The two escaped bytes are one accented letter in UTF-8. They must come back as the same two
    // bytes after passing through a Python string.
    text.SetValue("r\xc3\xa9seau");
    ASSERT_TRUE(text.GetPyObj(obj));
    EXPECT_EQ(PythonHelper::PyUnicode_AsString(obj), "r\xc3\xa9seau");
    Py_DECREF(obj);
}
