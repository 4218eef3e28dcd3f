// The syntax check on the script view's pool thread: a sub-interpreter with
// the procedure library on its path compiles the saved file; what the
// compiler writes to the standard streams becomes the report.
#include "scriptbench/SyntaxAssistant.h"

#include "taskcore/PythonHelper.h"

#include "scriptbench/ScintillaApi.h"
#include <Python.h>

namespace scriptbench {

namespace {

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

SyntaxAssistant::SyntaxAssistant(std::string path, std::string* output)
    : workpool::Task(true), m_path(std::move(path)), m_output(output) {}

void SyntaxAssistant::OnBegin() {
    m_interp.Begin();
}

int SyntaxAssistant::Run(workpool::PoolStateNotify*) {
    if (!m_interp.IsActive()) {
        *m_output = "The Python interpreter could not be started.";
        return 0;
    }
    StudioInterpreter::AppendModuleFolders();
    std::string report;
    if (PyRun_SimpleString("from redirector import *") != 0) {
        report = "The module \"redirector\" could not be imported.";
    } else {
        MainText("buff");
        const std::string call =
            "import py_compile\npy_compile.compile(" + PythonHelper::QuoteString(m_path) + ")";
        PyRun_SimpleString(call.c_str());
        PyRun_SimpleString("import redirector\nbuff = redirector.buff");
        report = MainText("buff");
    }
    PyErr_Clear();
    *m_output = report.empty() ? kCleanReport : report;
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
