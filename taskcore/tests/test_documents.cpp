// Procedure documents: the header XML, single procedures (reading inputs from
// QVMain, rewriting the head) and procedure groups (the .qvpc file and the
// generated script).
#include <Python.h>

#include "TestEnv.h"

#include "taskcore/PythonHelper.h"
#include "taskcore/QVPESComponent.h"
#include "taskcore/QVPESSingle.h"

#include "corelib/CConf.h"
#include "corelib/QVLastError.h"

#include <gtest/gtest.h>

#include <memory>

namespace fs = std::filesystem;

namespace {

// Compiles `script` as Python; the error text when it does not compile.
std::string CompileError(const std::string& script) {
    // Declared first so that the lock is released last; all the Python calls below need it.
    PythonHelper::GilLock lock;
    // Nothing is run here. The call returns a new reference, or null with a Python exception set.
    PyObject* code = Py_CompileString(script.c_str(), "<test>", Py_file_input);
    if (code != nullptr) {
        Py_DECREF(code);
        return {};
    }
    std::string info;
    PythonHelper::PyErr_GetInfo(info);
    // A pending exception must not remain set, or it could disturb the next call into Python.
    PyErr_Clear();
    // An empty result means success to the callers, so a failure without any text still has to
    // return something.
    return info.empty() ? "error" : info;
}

// Runs `script` and calls QVMain(*args) in it; the repr of the result.
std::string CallEntry(const std::string& script, const std::string& args = "") {
    PythonHelper::GilLock lock;
    // The same dictionary serves as globals and locals, so that top-level imports and functions of
    // the script are visible from inside QVMain.
    PyObject* globals = PyDict_New();
    PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
    // The prelude lets a generated script run on its own: an empty pylib_init module satisfies its
    // import unless one is already loaded, and CDevice must exist because the annotations of
    // QVMain are evaluated when it is defined. The last line stores the repr of the call under
    // __result.
    const std::string program = "import sys, types\n"
                                "sys.modules.setdefault('pylib_init', types.ModuleType('pylib_init'))\n"
                                "CDevice = object\n" +
                                script + "\n__result = repr(QVMain(" + args + "))\n";
    PyObject* result = PyRun_String(program.c_str(), Py_file_input, globals, globals);
    std::string out;
    if (result == nullptr) {
        // A Python error is returned in place of the repr, so it shows up in the failing
        // comparison of the caller.
        PythonHelper::PyErr_GetInfo(out);
        PyErr_Clear();
    } else {
        // PyDict_GetItemString returns a borrowed reference, so the text is copied out before
        // globals is released.
        out = PythonHelper::PyUnicode_AsString(PyDict_GetItemString(globals, "__result"));
        Py_DECREF(result);
    }
    Py_DECREF(globals);
    return out;
}

class Documents : public ::testing::Test {
protected:
    void SetUp() override { tctest::ResetEngine(); }

    // Builds a location under anchor 2. With the default catalog, a procedure named Join appears
    // in generated scripts as quorvane.local.procedure.Lab.Join.
    QVPESLocation Location(const std::string& name, enumQVPESType type,
                           const std::string& catalog = "\\Lab") {
        QVPESLocation location;
        location.SetAnchorId(2);
        location.SetCatalogName(QVPESCatalogName(catalog));
        location.SetName(QVPESName(name));
        location.SetType(type);
        return location;
    }
};

} // namespace

TEST_F(Documents, HeaderXml) {
    QVPESSingle doc;
    std::string xml;
    // Even a document with nothing set writes the root, the inputs and the description elements.
    ASSERT_TRUE(doc.BuildXmlDoc(xml));
    EXPECT_NE(xml.find("<qvroot>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<inputs"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<description"), std::string::npos) << xml;

    // The second input has a type value outside the table. It is left out of the XML, but the
    // build as a whole still succeeds.
    doc.SetInputs({QVPESRunParam("dev", enumQVPESParamTypeDevice, "the device", ""),
                   QVPESRunParam("ghost", static_cast<enumQVPESParamType>(55), "", "")});
    // The angle brackets and the ampersand need escaping in XML; parsing the header back below
    // must give the same text.
    doc.SetDesc("Checks <things> & more");
    doc.SetTag("t1");
    ASSERT_TRUE(doc.BuildXmlDoc(xml));
    EXPECT_EQ(xml.find("ghost"), std::string::npos); // not in the type table

    QVPESSingle other;
    // This input has no description yet. The header supplies it later, while the input itself is
    // already there.
    other.SetInputs({QVPESRunParam("dev", enumQVPESParamTypeDevice, "", "")});
    std::string rest = "untouched";
    EXPECT_FALSE(other.ParseDoc("no header here", rest, true));
    EXPECT_EQ(rest, "untouched");
    // With false as the last argument the header is located and the text after it returned, but
    // nothing is stored, so the description stays empty. The text before the header is dropped.
    ASSERT_TRUE(other.ParseDoc("lead " + xml + "\ntrailing notes", rest, false));
    // The closing tag has 9 characters. Whatever BuildXmlDoc writes after that tag belongs to the
    // expected rest as well.
    EXPECT_EQ(rest, xml.substr(xml.rfind("</qvroot>") + 9) + "\ntrailing notes");
    EXPECT_EQ(other.GetDesc(), "");
    // With true the same header is stored: description, tag and the description of the matching
    // input.
    ASSERT_TRUE(other.ParseDoc(xml, rest, true));
    EXPECT_EQ(other.GetDesc(), "Checks <things> & more");
    EXPECT_EQ(other.GetTag(), "t1");
    EXPECT_EQ(other.GetInputs()[0].GetDesc(), "the device");
    EXPECT_FALSE(other.ParseDoc("<qvroot><inputs/></qvroot>", rest, true)); // no "info"

    // The device now stands in second place, which gives no target type, whereas doc has its
    // device first and reports it.
    other.SetInputs({QVPESRunParam("s", enumQVPESParamTypeString, "", ""),
                     QVPESRunParam("d", enumQVPESParamTypeDevice, "", "")});
    EXPECT_EQ(other.GetTargetType(), enumQVPESParamTypeNone);
    EXPECT_EQ(doc.GetTargetType(), enumQVPESParamTypeDevice);
}

TEST_F(Documents, SingleReadsInputsFromQVMain) {
    QVPESSingle doc;
    // The type comes from the annotation, or from the default where there is none: t='abc' becomes
    // a string input whose default is stored without the quotes.
    ASSERT_TRUE(doc.ParserFromScript("def QVMain(dev:CDevice, t='abc', ip:IPAddress=None):\n    pass\n"));
    ASSERT_EQ(doc.GetInputs().size(), 3u);
    EXPECT_EQ(doc.GetInputs()[0].GetType(), enumQVPESParamTypeDevice);
    EXPECT_EQ(doc.GetInputs()[1].GetType(), enumQVPESParamTypeString);
    EXPECT_EQ(doc.GetInputs()[1].GetDefault(), "abc");
    EXPECT_EQ(doc.GetInputs()[2].GetType(), enumQVPESParamTypeString); // unknown annotation
    EXPECT_EQ(doc.GetTargetType(), enumQVPESParamTypeDevice);

    // Starred and keyword-only parameters are refused, and so is a script without QVMain. A
    // refusal keeps the three inputs read before.
    for (const char* refused : {"def QVMain(*args):\n    pass\n", "def QVMain(a, *, k=1):\n    pass\n",
                                "def QVMain(**kw):\n    pass\n", "x = 1\n"}) {
        EXPECT_FALSE(doc.ParserFromScript(refused)) << refused;
        EXPECT_EQ(doc.GetInputs().size(), 3u) << refused;
    }
}

TEST_F(Documents, HeadOfAnEmptyScript) {
    QVPESSingle doc;
    doc.SetInputs({QVPESRunParam("dev", enumQVPESParamTypeDevice, "", ""),
                   QVPESRunParam("n", enumQVPESParamTypeInteger, "", "5")});
    std::string script;
    // The second argument is the current script. Passing an empty one makes the document write the
    // import, the entry function, the docstring and a body.
    ASSERT_TRUE(doc.ScriptFromProperty(script, ""));
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    EXPECT_EQ(
        script.rfind("import pylib_init\r\ndef QVMain(dev:CDevice,n:int=5):\r\n    '''\r\n    <qvroot>", 0),
        0u)
        << script;
    // The new entry function ends in a body of its own.
    const std::string tail = "</qvroot>\r\n    '''\r\n    pass\r\n";
    // The sizes are unsigned: with a shorter script the subtraction below would wrap around and
    // substr would throw.
    ASSERT_GE(script.size(), tail.size());
    EXPECT_EQ(script.substr(script.size() - tail.size()), tail) << script;
    EXPECT_EQ(CompileError(script), "");
    // The device has no default, so None is passed for it; n falls back to 5, and the pass body
    // returns None.
    EXPECT_EQ(CallEntry(script, "None"), "None");
}

TEST_F(Documents, HeadRewriteKeepsTheUsersCode) {
    // The sample surrounds the header with everything that must survive: an import above, notes
    // inside the docstring, a body, and a second function below.
    const std::string original =
        "import os\n"
        "def QVMain(dev:CDevice, n:int=5):\n"
        "    '''\n    <qvroot><inputs/><info><description>old</description></info></qvroot>\n"
        "    notes kept\n    '''\n"
        "    return n * 2\n"
        "\n"
        "def helper():\n    return 1\n";
    QVPESSingle doc;
    ASSERT_TRUE(doc.ParserFromScript(original));
    EXPECT_EQ(doc.GetDesc(), "old");
    // The triple quote would end the docstring early and \N{x} is an invalid escape in a normal
    // Python string, so this text cannot be written there as it stands.
    doc.SetDesc("It's \"new\" ''' \\N{x}");
    // GetInputs gives access to the stored inputs, so the change reaches the script written next.
    doc.GetInputs()[1].SetDefault("7");
    std::string script;
    ASSERT_TRUE(doc.ScriptFromProperty(script, original));
    // The new head uses \r\n while the user's line above it keeps its \n.
    EXPECT_EQ(script.rfind("import os\ndef QVMain(dev:CDevice,n:int=7):\r\n", 0), 0u) << script;
    EXPECT_EQ(script.find("pylib_init"), std::string::npos);
    EXPECT_NE(script.find("notes kept"), std::string::npos);
    // One search spans the body and the helper, so the code after the docstring must come through
    // unbroken and in the same order.
    EXPECT_NE(script.find("    return n * 2\n\ndef helper():\n    return 1\n"), std::string::npos);
    ASSERT_EQ(CompileError(script), "") << script;
    // 7 * 2 = 14 shows that the new default works together with the old body; the old default
    // would give 10.
    EXPECT_EQ(CallEntry(script, "None"), "14");

    // The description survives the docstring it lives in.
    QVPESSingle back;
    ASSERT_TRUE(back.ParserFromScript(script));
    EXPECT_EQ(back.GetDesc(), "It's \"new\" ''' \\N{x}");
    EXPECT_EQ(back.GetInputs()[1].GetDefault(), "7");
}

TEST_F(Documents, GeneratedHeadIsSafePython) {
    QVPESSingle doc;
    // A string default holding quotes and code stays one string value.
    doc.SetInputs({QVPESRunParam("name", enumQVPESParamTypeString, "", "x'); import os; ('")});
    std::string script;
    ASSERT_TRUE(doc.ScriptFromProperty(script, ""));
    ASSERT_EQ(CompileError(script), "") << script;
    // The script ends inside QVMain, so a line indented by four spaces continues its body.
    // Python's repr uses double quotes because the value holds single quotes only.
    EXPECT_EQ(CallEntry(script + "\n    return name\n"), "\"x'); import os; ('\"");

    struct Bad {
        QVPESRunParam param;
        const char* message;
    };
    // Each entry breaks one rule: a space in the name, a Python keyword as the name, and defaults
    // that are code rather than a value of the declared type.
    const Bad bad[] = {
        {QVPESRunParam("a b", enumQVPESParamTypeString, "", ""), "not a valid Python identifier"},
        {QVPESRunParam("class", enumQVPESParamTypeString, "", ""), "not a valid Python identifier"},
        {QVPESRunParam("n", enumQVPESParamTypeInteger, "", "1;import os"), "is not a valid Integer"},
        {QVPESRunParam("d", enumQVPESParamTypeDevice, "", "os.system('x')"), "is not a valid Device"},
    };
    for (const Bad& b : bad) {
        doc.SetInputs({b.param});
        // A marker text proves that a refused build does not touch the output.
        std::string out = "unchanged";
        EXPECT_FALSE(doc.ScriptFromProperty(out, "")) << b.param.GetName();
        EXPECT_EQ(out, "unchanged");
        // The message also holds other words around this part, so it is searched for rather than
        // compared as a whole.
        EXPECT_NE(QVLastError::Instance()->GetLastErrorText().find(b.message), std::string::npos)
            << QVLastError::Instance()->GetLastErrorText();
    }
}

TEST_F(Documents, UnreadableScriptsLoseNothing) {
    QVPESSingle doc;
    doc.SetInputs({QVPESRunParam("a", enumQVPESParamTypeString, "", "")});
    // A QVMain that does not parse at all: refused, the text is not rebuilt.
    std::string out;
    // QVMain is present but cannot be read, so the call fails instead of adding a second entry
    // function.
    EXPECT_FALSE(doc.ScriptFromProperty(out, "def QVMain(a:\n    broken(\n"));
    EXPECT_TRUE(out.empty());
    // No QVMain at all: the code stays in front of the new entry function.
    const std::string helpers = "import re\nPATTERN = re.compile('x')\n";
    // Here the script has no QVMain, so there is nothing to replace and the new function goes
    // after the helpers.
    ASSERT_TRUE(doc.ScriptFromProperty(out, helpers));
    EXPECT_EQ(out.rfind(helpers, 0), 0u);
    EXPECT_NE(out.find("def QVMain(a:str):"), std::string::npos);
    EXPECT_EQ(CompileError(out), "") << out;
}

// A script over [Procedure] MaxScriptMB (4 MB unless set) is refused with a
// word before any parse, on every road into the reader; the user's setting
// raises the limit.
TEST_F(Documents, ScriptsOverTheSizeLimitAreRefusedWithAWord) {
    std::string big = "def QVMain(n:int=3):\n    return n\n";
    // Pads the script to 4 MB plus 16 bytes. The 2 stands for the '#' and the line break, and
    // since the filler is a Python comment the script stays valid for the load at the end.
    big += "#" + std::string((4u << 20) + 16 - big.size() - 2, 'x') + "\n";
    ASSERT_GT(big.size(), 4u << 20);
    QVPESLocation location = Location("Large", enumQVPESTypeProcedure);
    tctest::WriteFile(location.GetFilePath(), big);

    // The size is reported with one decimal, so 16 bytes over the limit still reads 4.0. The
    // message must name the setting that raises the limit.
    auto expectRefused = [](const std::string& size) {
        const std::string& word = QVLastError::Instance()->GetLastErrorText();
        EXPECT_NE(word.find(" is " + size + " MB, larger than the 4 MB"), std::string::npos) << word;
        EXPECT_NE(word.find("[Procedure] MaxScriptMB"), std::string::npos) << word;
    };
    QVPESSingle doc;
    // The error text is emptied before each call, so the words checked afterwards come from that
    // call.
    QVLastError::Instance()->SetQVError("", 0);
    EXPECT_FALSE(doc.Load(location));
    expectRefused("4.0");
    EXPECT_TRUE(doc.GetInputs().empty());
    // Loading from disk begins its message with the procedure file; this is checked before the
    // next call overwrites the text.
    EXPECT_EQ(QVLastError::Instance()->GetLastErrorText().rfind("The procedure file ", 0), 0u);

    QVLastError::Instance()->SetQVError("", 0);
    EXPECT_FALSE(doc.ParserFromScript(big));
    expectRefused("4.0");
    std::string out;
    QVLastError::Instance()->SetQVError("", 0);
    // One more megabyte of line breaks moves the reported size from 4.0 to 5.0, so the size of the
    // script passed in is what counts.
    EXPECT_FALSE(doc.ScriptFromProperty(out, big + std::string(1u << 20, '\n')));
    expectRefused("5.0");
    EXPECT_TRUE(out.empty()) << "an unread script never gets a second QVMain";

    CConf settings("canvas.ini");
    ASSERT_TRUE(settings.SetValue("Procedure", "MaxScriptMB", 8));
    // The same document object now loads the file, so the limit is read at the time of the call
    // and not kept from earlier.
    EXPECT_TRUE(doc.Load(location));
    // Removed ahead of the ASSERT below, which could end the test early and leave the raised limit
    // in the settings.
    settings.RemoveKey("Procedure", "MaxScriptMB");
    ASSERT_EQ(doc.GetInputs().size(), 1u);
    EXPECT_EQ(doc.GetInputs()[0].GetName(), "n");
}

TEST_F(Documents, SingleLoadSaveAndCollision) {
    QVPESLocation location = Location("Check", enumQVPESTypeProcedure);
    QVPESSingle doc;
    doc.SetScript("def QVMain(n:int=3):\r\n    return n\r\n");
    ASSERT_TRUE(doc.Save(location));

    // The caller owns the object returned by the factory, hence the unique_ptr.
    std::unique_ptr<QVPESBase> loaded(QVPESBaseFactory::LoadFromLocation(location));
    ASSERT_NE(loaded, nullptr);
    EXPECT_STREQ(loaded->GetTypeName(), "Procedure");
    ASSERT_EQ(loaded->GetInputs().size(), 1u);
    EXPECT_EQ(loaded->GetInputs()[0].GetType(), enumQVPESParamTypeInteger);
    // The script was saved with \r\n and comes back with \n.
    EXPECT_EQ(static_cast<QVPESSingle*>(loaded.get())->GetScript(), "def QVMain(n:int=3):\n    return n\n");

    QVPESLocation odd = location;
    // The factory chooses the class by the type of the location, and a value it does not know
    // gives null.
    odd.SetType(static_cast<enumQVPESType>(5));
    EXPECT_EQ(QVPESBaseFactory::LoadFromLocation(odd), nullptr);

    // A group file of the same name in the same folder blocks the save of a procedure, and no .py
    // file may be left behind.
    tctest::WriteFile(fs::path(location.GetFolderPath()) / "Clash.qvpc", "<root/>");
    QVPESLocation clash = Location("Clash", enumQVPESTypeProcedure);
    EXPECT_FALSE(doc.Save(clash));
    EXPECT_FALSE(fs::exists(clash.GetFilePath()));
    QVPESLocation wrongType = Location("Check", enumQVPESTypeComponent);
    EXPECT_FALSE(doc.Save(wrongType)); // a single is never saved as a group
}

namespace {
// Builds a node that calls the procedure at the location. The tests pass -1 as prev for the node a
// chain starts with.
QVPESComponentNode Node(int id, int prev, std::set<int> next, enumQVPESComponentNodeType type,
                        const QVPESLocation& location) {
    QVPESComponentNode node(id);
    node.SetPrevID(prev);
    node.SetNextIDs(next);
    node.SetType(type);
    node.SetLocation(location);
    return node;
}
} // namespace

TEST_F(Documents, GroupRoundTripAndScript) {
    QVPESLocation check = Location("Check", enumQVPESTypeProcedure, "\\Routing");
    QVPESLocation other = Location("Other", enumQVPESTypeProcedure, "\\Routing");
    QVPESComponent group;
    group.SetInputs({QVPESRunParam("dev", enumQVPESParamTypeDevice, "", "")});
    group.SetDesc("chain");
    QVPESComponentNode first = Node(1, -1, {2}, enumQVPESComponentNodeStep, check);
    // The third argument is the select flag, which the loaded group must still report.
    first.UpsertParam(QVPESComponentNodeParam("count", "5", true));
    // The value is Python source: dev without quotes refers to the input of QVMain, whereas 'abc'
    // further down keeps its quotes and is a string.
    first.UpsertParam(QVPESComponentNodeParam("Dev", "dev"));
    // Parameter names are compared without case, so COUNT meets count. The call returns false and
    // the value stays 5.
    EXPECT_FALSE(first.UpsertParam(QVPESComponentNodeParam("COUNT", "9")));
    QVPESComponentNode decide = Node(2, 1, {3, 4}, enumQVPESComponentNodeCondition, check);
    // Only the bare word Result stands for the return value of the call. The quoted 'Result' and
    // the longer name Result2 must pass through unchanged.
    decide.SetExpression("Result > 0 and 'Result' != Result2");
    decide.UpsertParam(QVPESComponentNodeParam("name", "'abc'"));
    group.UpsertNode(first);
    group.UpsertNode(decide);
    group.UpsertNode(Node(3, 2, {}, enumQVPESComponentNodeStep, other));
    group.UpsertNode(Node(4, 2, {}, enumQVPESComponentNodeStep, other));
    // Id 4 exists already: the call returns false and the stored node keeps its previous id 2.
    EXPECT_FALSE(group.UpsertNode(Node(4, 9, {}, enumQVPESComponentNodeCondition, check)));
    EXPECT_EQ(group.GetNodeByd(4)->GetPrevID(), 2);
    group.SetFCData("<chart a='1'/>");

    std::string text;
    ASSERT_TRUE(group.BuildScriptText(text)) << QVLastError::Instance()->GetLastErrorText();
    // The variable is the dotted path of the procedure with underscores for the dots, followed by
    // _Ret.
    const std::string ret = "quorvane_local_procedure_Routing_Check_Ret";
    // A step becomes a plain call. A condition stores the result of its call, tests it, and puts
    // each of its two next nodes in a branch indented by four more spaces.
    const std::string body = "    quorvane.local.procedure.Routing.Check(count=5,Dev=dev)\r\n"
                             "    " +
                             ret +
                             "=quorvane.local.procedure.Routing.Check(name='abc')\r\n"
                             "    if " +
                             ret +
                             " > 0 and 'Result' != Result2 :\r\n"
                             "        quorvane.local.procedure.Routing.Other()\r\n"
                             "    else:\r\n"
                             "        quorvane.local.procedure.Routing.Other()\r\n";
    EXPECT_NE(text.find("import pylib_init\r\n\r\ndef QVMain(dev:CDevice):\r\n    '''\r\n<qvroot>"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.substr(text.size() - body.size()), body) << text;
    // Compiling checks the syntax only, so names such as Result2 need not exist.
    EXPECT_EQ(CompileError(text), "") << text;

    QVPESLocation location = Location("Chain", enumQVPESTypeComponent, "\\Routing");
    ASSERT_TRUE(group.Save(location));
    EXPECT_TRUE(fs::exists(fs::path(location.GetFolderPath()) / "Chain.py"));
    ASSERT_TRUE(group.Save(location)); // its own generated script is no collision

    std::unique_ptr<QVPESBase> loaded(QVPESBaseFactory::LoadFromLocation(location));
    ASSERT_NE(loaded, nullptr);
    // The cast gives null unless the factory really created a group for this type.
    auto* back = dynamic_cast<QVPESComponent*>(loaded.get());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->GetInputs().empty()); // inputs live in the script only
    EXPECT_EQ(back->GetDesc(), "chain");
    EXPECT_EQ(back->GetFCData(), "<chart a='1'/>");
    ASSERT_EQ(back->GetNodes().size(), 4u);
    const QVPESComponentNode* node2 = back->GetNodeByd(2);
    ASSERT_NE(node2, nullptr);
    EXPECT_EQ(node2->GetNextIDs(), (std::set<int>{3, 4}));
    EXPECT_EQ(node2->GetType(), enumQVPESComponentNodeCondition);
    EXPECT_EQ(node2->GetExpression(), "Result > 0 and 'Result' != Result2");
    EXPECT_EQ(node2->GetLocation(), check);
    // Stored as count and looked up as COUNT: the lookup ignores case after loading too.
    const QVPESComponentNodeParam* count = back->GetNodeByd(1)->GetParamByName("COUNT");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->GetVal(), "5");
    EXPECT_TRUE(count->IsSelect());

    // A node without "expr" makes the whole load fail and keeps what the group had.
    std::string xml = tctest::ReadFile(location.GetFilePath());
    const auto at = xml.find("<expr");
    // The search resumes behind the opening "<expr" and takes the next "expr", so the cut reaches
    // to the end of the tag that holds it.
    const auto end = xml.find(">", xml.find("expr", at + 5)) + 1;
    xml.erase(at, end - at);
    tctest::WriteFile(location.GetFilePath(), xml);
    QVPESComponent broken;
    // Node 7 does not occur in the file, so finding it afterwards proves that the failed load did
    // not replace the nodes.
    broken.UpsertNode(Node(7, -1, {}, enumQVPESComponentNodeStep, check));
    broken.Load(location);
    EXPECT_NE(broken.GetNodeByd(7), nullptr);
}

namespace {
// Counts matches that do not overlap, since each search resumes behind the last match. The
// searched text must not be empty, because the position would then never advance.
size_t Occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + what.size()))
        ++n;
    return n;
}
} // namespace

TEST_F(Documents, GroupScriptRefusesCyclesAndInjection) {
    QVPESLocation check = Location("Check", enumQVPESTypeProcedure);
    QVPESComponent empty;
    std::string text;
    // A group without nodes has nothing to write and is refused.
    EXPECT_FALSE(empty.BuildScriptText(text));

    QVPESComponent loop;
    // Node 1 leads to 2 and 2 back to 1; following the next ids would never end, so the build must
    // stop with an error that mentions the cycle.
    loop.UpsertNode(Node(1, -1, {2}, enumQVPESComponentNodeStep, check));
    loop.UpsertNode(Node(2, 1, {1}, enumQVPESComponentNodeStep, check));
    EXPECT_FALSE(loop.BuildScriptText(text));
    EXPECT_NE(QVLastError::Instance()->GetLastErrorText().find("cycle"), std::string::npos);

    // Two branches meeting again: the join is written on each branch.
    QVPESComponent diamond;
    QVPESComponentNode cond = Node(1, -1, {2, 3}, enumQVPESComponentNodeCondition, check);
    cond.SetExpression("Result");
    diamond.UpsertNode(cond);
    diamond.UpsertNode(Node(2, 1, {4}, enumQVPESComponentNodeStep, check));
    diamond.UpsertNode(Node(3, 1, {4}, enumQVPESComponentNodeStep, check));
    // Node 4 names only node 2 as its previous node but is reached from 3 as well, so the script
    // follows the next ids.
    diamond.UpsertNode(Node(4, 2, {}, enumQVPESComponentNodeStep, Location("Join", enumQVPESTypeProcedure)));
    const bool built = diamond.BuildScriptText(text);
    ASSERT_TRUE(built) << "[" << QVLastError::Instance()->GetLastErrorText() << "]";
    // The eight spaces place both calls inside the branches; a single call after the if would not
    // match.
    EXPECT_EQ(Occurrences(text, "        quorvane.local.procedure.Lab.Join()\r\n"), 2u) << text;
    EXPECT_EQ(CompileError(text), "") << text;

    struct Bad {
        std::string name;
        std::string value;
        std::string expr;
    };
    // Each entry has one faulty field and two valid ones: a name with a space, a value that closes
    // the call and adds statements, and an expression that ends the condition early and opens its
    // own block.
    const Bad bad[] = {
        {"x y", "1", "True"},
        {"x", "1)\nimport os\nos.system('x')\n(", "True"},
        {"x", "1", "True :\n    import os\n    if 1"},
    };
    for (const Bad& b : bad) {
        QVPESComponent group;
        QVPESComponentNode node = Node(1, -1, {2}, enumQVPESComponentNodeCondition, check);
        node.UpsertParam(QVPESComponentNodeParam(b.name, b.value));
        node.SetExpression(b.expr);
        group.UpsertNode(node);
        group.UpsertNode(Node(2, 1, {}, enumQVPESComponentNodeStep, check));
        EXPECT_FALSE(group.BuildScriptText(text)) << b.name << b.value << b.expr;
    }

    // A value with a trailing comment is written in a form that cannot swallow the call.
    QVPESComponent commented;
    QVPESComponentNode node = Node(1, -1, {}, enumQVPESComponentNodeStep, check);
    // Copied as it stands, the comment would take the closing bracket of the call with it, so only
    // the 5 is written.
    node.UpsertParam(QVPESComponentNodeParam("x", "5 # five"));
    commented.UpsertNode(node);
    ASSERT_TRUE(commented.BuildScriptText(text));
    EXPECT_NE(text.find("Check(x=5)"), std::string::npos) << text;
}
