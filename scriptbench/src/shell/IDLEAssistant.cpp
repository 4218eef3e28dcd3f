// The shell's interpreter task. The interactive loop is the standard
// library's console driven by a line reader of ours: it shows the banner,
// the new output collected by the "redirector" module and the primary
// prompt, then waits for the view's next line with the interpreter lock
// released. The closing flag ends the input, and with it the loop.
#include "scriptbench/IDLEAssistant.h"

#include "scriptbench/ShellRunSettings.h"

#include "taskcore/PythonHelper.h"

#include <Python.h>
#include <frameobject.h>

#include <thread>

namespace scriptbench {

namespace {

constexpr const char* kPrompt = ">>> ";

// The loop: continuation lines have no prompt; a line of blanks ends a
// block as in the interpreter's own loop; exit() does not end the shell.
const char* const kLoopSource = R"PY(
import sys, code
if not hasattr(sys, 'ps1'):
    sys.ps1 = '>>> '
def _shell_loop(read, namespace):
    console = code.InteractiveConsole(namespace, '<stdin>')
    more = False
    while True:
        try:
            line = read(sys.ps2 if more else sys.ps1)
        except EOFError:
            break
        if not line.strip():
            line = ''
        try:
            more = console.push(line)
        except SystemExit:
            console.resetbuffer()
            more = False
            sys.stderr.write('The shell keeps running: close its window to end it.\n')
        except KeyboardInterrupt:
            console.write('\nKeyboardInterrupt\n')
            console.resetbuffer()
            more = False
)PY";

PyObject* ReadLineFunction(PyObject* self, PyObject* args) {
    const char* prompt = "";
    if (!PyArg_ParseTuple(args, "|s", &prompt))
        return nullptr;
    auto* task = static_cast<IDLEAssistant*>(PyCapsule_GetPointer(self, "scriptbench.shell"));
    std::optional<std::string> line = task ? task->ReadLine(prompt) : std::nullopt;
    if (!line) {
        PyErr_SetNone(PyExc_EOFError);
        return nullptr;
    }
    return PyUnicode_DecodeUTF8(line->data(), static_cast<Py_ssize_t>(line->size()), "replace");
}

PyMethodDef kReadLineDef = {"_shell_readline", ReadLineFunction, METH_VARARGS, nullptr};

// The interpreter lock is shared by every interpreter of the process, but a
// thread of one interpreter cannot ask a thread of another to hand it over:
// a statement that keeps running in the shell gives it up itself, for a
// moment every few milliseconds, so that procedure runs and the editor's
// completion go on meanwhile.
constexpr auto kYieldEvery = std::chrono::milliseconds(10);
constexpr auto kYieldFor = std::chrono::microseconds(200);

int TraceFunction(PyObject* self, PyFrameObject*, int what, PyObject*) {
    if (what != PyTrace_LINE && what != PyTrace_CALL)
        return 0;
    auto* task = static_cast<IDLEAssistant*>(PyCapsule_GetPointer(self, "scriptbench.shell"));
    return !task || task->OnTrace() ? 0 : -1;
}

// The text collected by the redirector so far (lock held).
std::string RedirectorBuffer() {
    PyObject* module = PyImport_ImportModule("redirector");
    PyObject* buff = module ? PyObject_GetAttrString(module, "buff") : nullptr;
    std::string text = PythonHelper::PyUnicode_AsString(buff);
    Py_XDECREF(buff);
    Py_XDECREF(module);
    PyErr_Clear();
    return text;
}

} // namespace

std::string ShellRunnerContext::GetDataFolder(bool& live) {
    return ShellDataFolder(live);
}

int ShellRunnerContext::GetLiveCacheSeconds() {
    return ShellRunSettings::LoadForContext().distanceSecond;
}

IDLEAssistant::IDLEAssistant(std::shared_ptr<ShellChannel> channel, PESLogger* log, bool banner)
    : workpool::Task(true), m_channel(std::move(channel)), m_banner(banner),
      m_context(std::make_unique<ShellRunnerContext>(log)) {}

IDLEAssistant::~IDLEAssistant() = default;

void IDLEAssistant::OnBegin() {
    if (m_interp.IsActive())
        return;
    if (QVPyPGlobalSet* engine = QVPyPGlobalSet::Instance())
        engine->GetQVPESContext()->SetValue(m_context.get());
    if (m_interp.Begin()) {
        // The channel learns the interpreter without the lock held (see
        // InterruptShellStatement).
        PyThreadState* state = PyEval_SaveThread();
        m_channel->SetInterpreter(PyThreadState_GetInterpreter(state), PyThread_get_thread_ident());
        PyEval_RestoreThread(state);
    }
}

int IDLEAssistant::Run(workpool::PoolStateNotify*) {
    if (!m_interp.IsActive()) {
        m_channel->PostOutput("The Python interpreter could not be started.\n");
        return 0;
    }
    StudioInterpreter::AppendModuleFolders();
    // The script objects and log writers, at hand as in a procedure.
    PyRun_SimpleString("import sys\n"
                       "if 'pylib_init' in sys.builtin_module_names:\n"
                       "    import pylib_init\n"
                       "if not hasattr(sys, 'ps2'):\n"
                       "    sys.ps2 = ''\n");
    PyErr_Clear();
    PyObject* globals = PyDict_New();
    PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
    PyObject* done = PyRun_String(kLoopSource, Py_file_input, globals, globals);
    Py_XDECREF(done);
    PyObject* loop = done ? PyDict_GetItemString(globals, "_shell_loop") : nullptr; // borrowed
    PyObject* self = PyCapsule_New(this, "scriptbench.shell", nullptr);
    PyObject* read = self ? PyCFunction_New(&kReadLineDef, self) : nullptr;
    PyObject* main = PyImport_AddModule("__main__"); // borrowed
    PyObject* result = loop && read && main
                           ? PyObject_CallFunctionObjArgs(loop, read, PyModule_GetDict(main), nullptr)
                           : nullptr;
    if (!result) {
        std::string info;
        PythonHelper::PyErr_GetInfo(info);
        m_channel->PostOutput(info.empty() ? "The shell's loop could not be run.\n" : info);
    }
    Py_XDECREF(result);
    Py_XDECREF(read);
    Py_XDECREF(self);
    Py_DECREF(globals);
    PyErr_Clear();
    return 0;
}

std::string IDLEAssistant::Banner() {
    PyObject* flags = PySys_GetObject("flags"); // borrowed
    PyObject* noSite = flags ? PyObject_GetAttrString(flags, "no_site") : nullptr;
    const bool site = noSite == nullptr || PyObject_IsTrue(noSite) == 0;
    Py_XDECREF(noSite);
    PyErr_Clear();
    std::string text = std::string("'''Python ") + Py_GetVersion() + " on " + Py_GetPlatform();
    if (site)
        text += "\nType \"help\", \"copyright\", \"credits\" or \"license\" for more information.";
    return text + "'''\n";
}

std::optional<std::string> IDLEAssistant::ReadLine(const std::string& prompt) {
    // The first import makes the redirector collect both standard streams.
    std::string output;
    if (m_banner) {
        output = Banner();
        m_banner = false;
    }
    const std::string buffer = RedirectorBuffer();
    if (buffer.size() > m_shown.size())
        output += buffer.substr(m_shown.size());
    m_shown = buffer;
    if (prompt == kPrompt)
        output += prompt;
    if (!output.empty())
        m_channel->PostOutput(output);

    PyThreadState* state = PyEval_SaveThread();
    m_channel->WaitForInput();
    PyEval_RestoreThread(state);
    if (m_channel->IsClosing())
        return std::nullopt;
    std::string line = m_channel->TakeInput();
    if (line.rfind(kPrompt, 0) == 0)
        line.erase(0, 4);
    // Set again for every statement: a statement may have replaced it.
    m_channel->TakeInterrupt();
    m_lastYield = std::chrono::steady_clock::now();
    if (PyObject* self = PyCapsule_New(this, "scriptbench.shell", nullptr)) {
        PyEval_SetTrace(TraceFunction, self);
        Py_DECREF(self);
    }
    PyErr_Clear();
    return line;
}

bool IDLEAssistant::OnTrace() {
    if (m_channel->TakeInterrupt()) {
        PyErr_SetNone(PyExc_KeyboardInterrupt);
        return false;
    }
    if (++m_traceCount % 64 != 0)
        return true;
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lastYield < kYieldEvery)
        return true;
    PyThreadState* state = PyEval_SaveThread();
    std::this_thread::sleep_for(kYieldFor);
    PyEval_RestoreThread(state);
    m_lastYield = std::chrono::steady_clock::now();
    return true;
}

void IDLEAssistant::OnEnd() {
    if (m_interp.IsActive()) {
        PyEval_SetTrace(nullptr, nullptr);
        PyThreadState* state = PyEval_SaveThread();
        m_channel->SetInterpreter(nullptr, 0);
        PyEval_RestoreThread(state);
        // An interruption that came too late must not hit the next statement
        // of another interpreter on this thread.
        PyThreadState_SetAsyncExc(PyThread_get_thread_ident(), nullptr);
        PyErr_Clear();
        m_interp.End();
    }
    // The engine's run context forgets this thread's runner before the task,
    // and with it the context, goes.
    if (QVPyPGlobalSet* engine = QVPyPGlobalSet::Instance())
        engine->GetQVPESContext()->SetValue(nullptr);
    m_channel->SetTaskEnded();
}

void IDLEAssistant::OnCancel() {
    m_channel->SetTaskEnded();
}

void InterruptShellStatement(ShellChannel& channel) {
    if (!Py_IsInitialized())
        return;
    // A thread of another interpreter cannot make the running statement hand
    // over the interpreter lock; a thread of the shell's own interpreter can.
    // The channel's interpreter lock keeps the interpreter alive meanwhile.
    std::lock_guard lock(channel.InterpreterLock());
    auto* interp = static_cast<PyInterpreterState*>(channel.Interpreter());
    if (!interp)
        return;
    PyThreadState* visitor = PyThreadState_New(interp);
    if (!visitor)
        return;
    PyEval_RestoreThread(visitor);
    PyThreadState_SetAsyncExc(channel.InterpreterThread(), PyExc_KeyboardInterrupt);
    PyThreadState_Clear(visitor);
    PyThreadState_DeleteCurrent();
}

} // namespace scriptbench
