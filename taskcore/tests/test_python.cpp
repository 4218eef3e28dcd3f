// Python helpers, the script signature reader and the per-thread run context.
#include <Python.h>

#include "TestEnv.h"

#include "taskcore/PythonHelper.h"
#include "taskcore/ScriptSignatureReader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

TEST(PythonHelper, ReplaceNameAndStrings) {
    std::string text = "Result == 'Result' and MyResult or Result_x or Result";
    PythonHelper::ReplaceName(text, "Result", "Node3_Ret");
    EXPECT_EQ(text, "Node3_Ret == 'Result' and MyResult or Result_x or Node3_Ret");

    const std::string quoted = "\"x's";
    EXPECT_TRUE(PythonHelper::IsInString(quoted, 1));  // x
    EXPECT_FALSE(PythonHelper::IsInString(quoted, 3)); // s: the apostrophe closed it
    EXPECT_FALSE(PythonHelper::IsInString(quoted, 10));
    EXPECT_TRUE(PythonHelper::IsInString("'a\\'b'", 4)); // an escaped quote does not close

    EXPECT_EQ(PythonHelper::QuoteString("it's \\ \n"), "'it\\'s \\\\ \\n'");
    EXPECT_TRUE(PythonHelper::IsIdentifier("_dev2"));
    for (const char* bad : {"", "2x", "a-b", "a b", "class", "None"}) {
        EXPECT_FALSE(PythonHelper::IsIdentifier(bad)) << bad;
    }
}

TEST(PythonHelper, ErrorInfoIsThePrintedTraceback) {
    PythonHelper::GilLock lock;
    std::string info = "stale";
    EXPECT_FALSE(PythonHelper::PyErr_GetInfo(info));
    EXPECT_EQ(info, "");

    PyObject* globals = PyDict_New();
    PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
    PyObject* result = PyRun_String("def inner():\n    raise ValueError('bad value')\ninner()\n",
                                    Py_file_input, globals, globals);
    ASSERT_EQ(result, nullptr);
    ASSERT_TRUE(PythonHelper::PyErr_GetInfo(info));
    EXPECT_NE(info.find("Traceback (most recent call last)"), std::string::npos) << info;
    EXPECT_NE(info.find("in inner"), std::string::npos) << info;
    EXPECT_NE(info.find("ValueError: bad value"), std::string::npos) << info;
    EXPECT_NE(PyErr_Occurred(), nullptr); // still pending for the caller
    PyErr_Clear();

    ASSERT_EQ(PyRun_String("import sys\nsys.exit(3)\n", Py_file_input, globals, globals), nullptr);
    EXPECT_FALSE(PythonHelper::PyErr_GetInfo(info));
    PyErr_Clear();
    Py_DECREF(globals);
}

TEST(SignatureReader, ParametersDefaultsAndPieces) {
    const std::string script = "import os\r\n"
                               "def QVMain(dev:CDevice, n:int=5, name='x', on=True, f=0.25, neg:int=-3):\r\n"
                               "    \"\"\"\r\n"
                               "\tThe header\r\n"
                               "    \"\"\"\r\n"
                               "    return n\r\n"
                               "\r\n"
                               "def helper():\r\n"
                               "    pass\r\n";
    ScriptSignatureReader reader;
    ASSERT_TRUE(reader.Read(script, "QVMain"));
    const auto& r = reader.GetResult();
    ASSERT_EQ(r.params.size(), 6u);
    struct Expect {
        const char* name;
        const char* type;
        int kind;
        const char* text;
    };
    const Expect expected[] = {{"dev", "CDevice", 0, ""},     {"n", "int", 2, "5"},
                               {"name", "str", 4, "x"},       {"on", "str", 5, "1"},
                               {"f", "str", 3, "0.25000000"}, {"neg", "int", 2, "-3"}};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(r.params[i].name, expected[i].name);
        EXPECT_EQ(r.params[i].typeName, expected[i].type);
        EXPECT_EQ(r.params[i].valueKind, expected[i].kind);
        EXPECT_EQ(r.params[i].defaultText, expected[i].text);
    }
    EXPECT_EQ(r.prefix, "import os\n");
    EXPECT_EQ(r.signature.substr(0, 11), "def QVMain(");
    EXPECT_EQ(r.signature.back(), ':');
    EXPECT_EQ(r.quote, "\"\"\"");
    EXPECT_EQ(r.indent, "    ");
    EXPECT_EQ(r.docstring, "\n\tThe header\n");
    EXPECT_EQ(r.body + r.suffix, "\n    return n\n\ndef helper():\n    pass\n");
}

TEST(SignatureReader, RefusalsAndFallbacks) {
    ScriptSignatureReader reader;
    EXPECT_FALSE(reader.Read("def QVMain(): pass\n", ""));
    EXPECT_TRUE(reader.Read("", "QVMain"));
    EXPECT_FALSE(reader.GetResult().found);
    EXPECT_FALSE(reader.Read("@wrap\ndef QVMain(a):\n    pass\n", "QVMain"));
    EXPECT_FALSE(reader.Read("class A:\n    def QVMain(self):\n        pass\n", "QVMain"));
    EXPECT_FALSE(reader.Read("x = '''\ndef QVMain(a):\n'''\n", "QVMain"));

    // A syntax error after the function: lines are cut from the end and kept.
    ASSERT_TRUE(reader.Read("import os\ndef QVMain(a, b=2):\n\tpass\nthis is broken(\n", "QVMain"));
    const auto& r = reader.GetResult();
    EXPECT_TRUE(r.found);
    ASSERT_EQ(r.params.size(), 2u);
    EXPECT_EQ(r.prefix, "import os\n");
    EXPECT_EQ(r.body + r.suffix, "\n\tpass\nthis is broken(\n");

    ASSERT_TRUE(reader.Read("def QVMain(*args, k=1, **kw):\n    '''\tdoc'''\n", "QVMain"));
    EXPECT_EQ(reader.GetResult().varArgsName, "args");
    EXPECT_EQ(reader.GetResult().kwArgsName, "kw");
    EXPECT_EQ(reader.GetResult().kwOnlyParams.size(), 1u);
    EXPECT_EQ(reader.GetResult().quote, "'''");

    ASSERT_TRUE(reader.Read("def QVMain(a):\n\t'''x'''\n\treturn a\n", "QVMain"));
    EXPECT_EQ(reader.GetResult().indent, "\t");
}

// A broken tail of block headers, decorators or an unfinished `try`: each
// such line once cost a parse of the whole function, and after 64 of them the
// reading gave up with an empty result. The part that parses is found at
// once: the body up to the broken tail, the tail kept in the suffix.
TEST(SignatureReader, ABrokenTailIsCutInOneStep) {
    std::string longBody;
    for (int i = 0; i < 16000; ++i)
        longBody += "    a = a + 1\n";
    auto repeat = [](const std::string& line, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += line;
        return out;
    };
    struct Case {
        const char* name;
        std::string body; // what parses
        std::string tail; // what does not
    };
    std::string nestedIfs; // each in the block of the one before, the last without a block
    for (int i = 1; i <= 70; ++i)
        nestedIfs += std::string(4 * i, ' ') + "if a:\n";
    const Case cases[] = {
        {"70 nested ifs, the last without a block", longBody, nestedIfs},
        {"70 ifs without blocks", "    a = 1\n", repeat("    if a:\n", 70)},
        {"nested headers", "    a = 1\n", "    if a:\n        for b in a:  # each\n            while b:\n"},
        {"decorators", "    a = 1\n", repeat("@wrap\n", 70) + "x = (\n"},
        {"try without handler", "    a = 1\n",
         "    try:\n        a = 2\n        b = 3\n" + repeat("        if a:\n", 70)},
        {"try whose handler has no block", "    try:\n        a = 2\n    except:\n        pass\n",
         "    try:\n        b = 3\n    except:\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string script = "import os\ndef QVMain(a, n:int=3):\n" + c.body + c.tail;
        ScriptSignatureReader reader;
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(reader.Read(script, "QVMain"));
        // Only "does not hang": the timing is in bench/signature.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
        const auto& r = reader.GetResult();
        ASSERT_TRUE(r.found);
        ASSERT_EQ(r.params.size(), 2u);
        EXPECT_EQ(r.params[1].defaultText, "3");
        EXPECT_EQ(r.prefix, "import os\n");
        EXPECT_EQ(r.body + r.suffix, "\n" + c.body + c.tail);
        EXPECT_EQ(r.suffix.substr(r.suffix.size() - c.tail.size()), c.tail);
        EXPECT_LE(r.suffix.size(), c.tail.size() + 1) << "the part that parses stays in the body";
    }
}

TEST(RunContext, OneValuePerThread) {
    struct Context : IQVPESRunnerContext {
        PESLogger* GetLogger() override { return nullptr; }
        std::string GetDataFolder(bool& live) override { return {}; }
        int GetLiveCacheSeconds() override { return 300; }
    } mine, theirs;
    QVPESContext context;
    EXPECT_EQ(context.GetRunnerContext4CurrentThreadID(), nullptr);
    context.SetValue(&mine);
    IQVPESRunnerContext* seenThere = &mine;
    IQVPESRunnerContext* afterSet = nullptr;
    std::thread other([&] {
        seenThere = context.GetRunnerContext4CurrentThreadID();
        context.SetValue(&theirs);
        afterSet = context.GetRunnerContext4CurrentThreadID();
    });
    other.join();
    EXPECT_EQ(seenThere, nullptr);
    EXPECT_EQ(afterSet, &theirs);
    EXPECT_EQ(context.GetRunnerContext4CurrentThreadID(), &mine);
    context.SetValue(nullptr);
    EXPECT_EQ(context.GetRunnerContext4CurrentThreadID(), nullptr);
    // The global set hands out the same kind of object.
    EXPECT_EQ(QVPyPGlobalSet::Instance()->GetQVPESRunContext(),
              QVPyPGlobalSet::Instance()->GetQVPESContext());
}

// A thread that must not wait for the interpreter lock without a bound (the
// window thread) gives up on a signature read or an expression check while a
// run holds the lock in C, and is answered again once the lock is free. Runs
// make sub-interpreters, after which CPython no longer tells a thread whether
// it holds the lock: one is made first, as in the program.
TEST(PythonHelper, BoundedThreadsGiveUpWhileTheLockIsHeld) {
    PythonHelper::InitializePython();
    {
        PythonHelper::GilLock lock;
        PyThreadState* main = PyThreadState_Get();
        PyThreadState* sub = Py_NewInterpreter();
        ASSERT_NE(sub, nullptr);
        Py_EndInterpreter(sub);
        PyThreadState_Swap(main);
    }
    std::atomic<bool> held{false};
    std::thread holder([&] {
        PythonHelper::GilLock lock;
        held = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    });
    while (!held)
        std::this_thread::yield();
    PythonHelper::SetBoundedLockWaits(200);
    const auto start = std::chrono::steady_clock::now();
    ScriptSignatureReader reader;
    EXPECT_FALSE(reader.Read("def QVMain(dev:CDevice):\n    pass\n", "QVMain"));
    std::string written, error;
    EXPECT_FALSE(PythonHelper::CheckExpression("Result > 1", written, error));
    EXPECT_NE(error.find("Python is busy"), std::string::npos) << error;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1200));
    holder.join();

    EXPECT_TRUE(reader.Read("def QVMain(dev:CDevice):\n    pass\n", "QVMain"));
    EXPECT_TRUE(PythonHelper::CheckExpression("Result > 1", written, error)) << error;
    PythonHelper::SetBoundedLockWaits(0);
}
