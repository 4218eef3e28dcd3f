// The syntax check on the script view's pool thread: a sub-interpreter
// compiles the saved file's text in memory (nothing is imported and nothing
// written next to the procedure); what the compiler reports on the standard
// error stream, as the redirector collects it, becomes the report.
#include "scriptbench/SyntaxAssistant.h"

#include "taskcore/PythonHelper.h"

#include "scriptbench/ScintillaApi.h"
#include <Python.h>

namespace scriptbench {

namespace {

// The report a failed compilation leaves on the standard error stream: a
// syntax error as the interpreter prints it (the file in double quotes and
// the line, which the results pane jumps to), anything else in one line.
const char* const kCheckSource = R"PY(
def _syntax_check(path):
    import sys, traceback
    try:
        with open(path, 'rb') as f:
            source = f.read()
        compile(source, path, 'exec', dont_inherit=True)
    except SyntaxError as e:
        sys.stderr.write(''.join(traceback.format_exception_only(type(e), e)))
    except Exception as e:
        sys.stderr.write('Sorry: %s: %s\n' % (type(e).__name__, e))
)PY";

// The text of a name in the main module, empty when it is no text.
std::string MainText(const char* name) {
    PyObject* main = PyImport_AddModule("__main__"); // borrowed
    PyObject* dict = main ? PyModule_GetDict(main) : nullptr;
    PyObject* value = dict ? PyRun_String(name, Py_eval_input, dict, dict) : nullptr;
    std::string text = value ? PythonHelper::PyUnicode_AsString(value) : std::string();
    Py_XDECREF(value);
    PyErr_Clear();
    return text;
}

} // namespace

void SyntaxReport::Set(std::string text) {
    std::lock_guard lock(m_mutex);
    m_text = std::move(text);
}

std::optional<std::string> SyntaxReport::Take() {
    std::lock_guard lock(m_mutex);
    std::optional<std::string> text;
    text.swap(m_text);
    return text;
}

SyntaxAssistant::SyntaxAssistant(std::string path, std::shared_ptr<SyntaxReport> report,
                                 std::chrono::milliseconds limit)
    : workpool::Task(true), m_path(std::move(path)), m_report(std::move(report)),
      m_deadline(std::chrono::steady_clock::now() + limit) {}

void SyntaxAssistant::OnBegin() {
    m_interp.Begin();
}

int SyntaxAssistant::Run(workpool::PoolStateNotify*) {
    if (!m_interp.IsActive()) {
        m_report->Set("The Python interpreter could not be started.");
        return 0;
    }
    // The interpreter lock came too late: the engineer has moved on.
    if (m_interp.LockTakenAt() > m_deadline)
        return 0;
    StudioInterpreter::AppendModuleFolders();
    std::string report;
    if (PyRun_SimpleString("sys.dont_write_bytecode = True\nfrom redirector import *") != 0) {
        report = "The module \"redirector\" could not be imported.";
    } else {
        MainText("buff");
        const std::string call =
            std::string(kCheckSource) + "_syntax_check(" + PythonHelper::QuoteString(m_path) + ")\n";
        PyRun_SimpleString(call.c_str());
        PyRun_SimpleString("import redirector\nbuff = redirector.buff");
        report = MainText("buff");
    }
    PyErr_Clear();
    m_report->Set(report.empty() ? kCleanReport : report);
    return 0;
}

void SyntaxAssistant::OnEnd() {
    m_interp.End();
}

BEGIN_MESSAGE_MAP(CDlgSyntaxCheck, CDialog)
ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL CDlgSyntaxCheck::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!m_editor.CreateEditor(this, kEditorId)) {
        MessageBox("can't create scintilla!", "", MB_OK);
        return -1;
    }
    using Sci = QsciScintillaBase;
    m_editor.InitBase();
    m_editor.SendEditor(Sci::SCI_SETLEXER, Sci::SCLEX_ERRORLIST);
    m_editor.SendEditor(Sci::SCI_STYLERESETDEFAULT);
    m_editor.SendEditor(Sci::SCI_STYLESETFORE, Sci::STYLE_DEFAULT, 0x000000);
    m_editor.SendEditor(Sci::SCI_STYLESETBACK, Sci::STYLE_DEFAULT, 0xFFFFFF);
    m_editor.SendEditor(Sci::SCI_STYLESETSIZE, Sci::STYLE_DEFAULT, 11);
    m_editor.SendEditor(Sci::SCI_STYLESETCHARACTERSET, Sci::STYLE_DEFAULT, 134);
    m_editor.SendEditor(Sci::SCI_STYLECLEARALL);
    m_editor.SendEditor(Sci::SCI_STYLESETFORE, 1, 0x0000FF);
    m_editor.SendEditor(Sci::SCI_SETWRAPMODE, 1);
    m_editor.SendEditor(Sci::SCI_SETREADONLY, 1);
    CRect rc;
    GetClientRect(&rc);
    m_editor.MoveWindow(&rc);
    return TRUE;
}

void CDlgSyntaxCheck::OnSize(UINT, int cx, int cy) {
    if (m_editor.GetSafeHwnd())
        m_editor.MoveWindow(0, 0, cx, cy);
}

} // namespace scriptbench
