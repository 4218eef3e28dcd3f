// The procedure document base: header fields, declared inputs, the "qvroot"
// header XML, the document class registry and the entry-signature writer that
// both document types use.
#include "taskcore/QVPESBase.h"

#include "documents/DocumentText.h"

#include "taskcore/PythonHelper.h"
#include "taskcore/QVPESComponent.h"
#include "taskcore/QVPESSingle.h"
#include "taskcore/QVPyPGlobalSet.h"

#include "corelib/CMarkup.h"
#include "corelib/QVLastError.h"

#include <filesystem>
#include <regex>
#include <set>

// Holds what single procedures and procedure groups have in common: their descriptive fields and
// declared inputs, the XML form of both, and the Python entry line made from the inputs. Loading
// starts in LoadFromLocation, which asks the registry for an object of the location's type and
// leaves the reading to that object's own Load. The Load and Save here write and read no document;
// they are the checks that the derived classes run first. Input types are looked up through the
// global type manager, and an input of unknown type is left out of the header but makes the entry
// line fail.
template class DynCreateClassFactory<QVPESBase>;

namespace {

// Its one static instance registers both document types while the library's static objects are set
// up, so CreateClass can find them by type later.
struct RegisterDocumentPrototypes {
    RegisterDocumentPrototypes() {
        auto* registry = DynCreateClassFactory<QVPESBase>::Instance();
        registry->Add(new QVPESSingle);
        registry->Add(new QVPESComponent);
    }
} g_registerDocumentPrototypes;

// Null when there is no global set; the callers below treat that like an unknown type.
const QVPESRunParamTypeManager* TypeManager() {
    QVPyPGlobalSet* set = QVPyPGlobalSet::Instance();
    return set ? set->GetQVPESRunParamTypeManager() : nullptr;
}

// Gives false every time, so a caller can record the message and leave in one return statement.
bool Fail(const std::string& text) {
    QVLastError::Instance()->SetQVError(text, -1);
    return false;
}

// A default written bare must be a literal of its type, never other code.
bool BareDefaultOk(enumQVPESParamType type, const std::string& text) {
    if (text == "None") {
        return true;
    }
    // Both patterns must match the whole text: "-12" passes as an integer and "1.5" does not,
    // while "1.", ".5" and "2e-3" pass as floats.
    static const std::regex integer(R"([+-]?[0-9]+)");
    static const std::regex number(R"([+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?)");
    switch (type) {
    case enumQVPESParamTypeInteger:
        return std::regex_match(text, integer);
    case enumQVPESParamTypeFloat:
        return std::regex_match(text, number);
    case enumQVPESParamTypeBool:
        return text == "0" || text == "1" || text == "True" || text == "False";
    // Any other type accepts only None as a bare default; strings do not come here, because the
    // caller quotes them.
    default:
        return false;
    }
}

} // namespace

namespace taskcore {

// Two inputs a and b of a type named int, b with the default 5, give "def QVMain(a:int,b:int=5):",
// and no inputs give "def QVMain():". The caller's line is assigned only at the end, so a failure
// leaves it as it was.
bool BuildEntrySignature(const std::vector<QVPESRunParam>& inputs, std::string& line) {
    const QVPESRunParamTypeManager* types = TypeManager();
    std::string text = "def QVMain(";
    std::set<std::string> seen;
    bool sawDefault = false;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const QVPESRunParam& input = inputs[i];
        if (!PythonHelper::IsIdentifier(input.GetName())) {
            return Fail("The parameter name \"" + input.GetName() + "\" is not a valid Python identifier.");
        }
        if (!seen.insert(input.GetName()).second) {
            return Fail("The parameter name \"" + input.GetName() + "\" is used twice.");
        }
        const QVPESRunParamType* type = types ? types->GetType(input.GetType()) : nullptr;
        if (type == nullptr || (!PythonHelper::IsIdentifier(type->GetName()) && type->GetName() != "None")) {
            return Fail("The parameter \"" + input.GetName() + "\" has an unknown type.");
        }
        if (i > 0) {
            text += ",";
        }
        text += input.GetName() + ":" + type->GetName();
        const std::string& value = input.GetDefault();
        if (value.empty()) {
            // Python rejects a parameter without a default after one that has a default, so this
            // is caught before a script is written.
            if (sawDefault) {
                return Fail("The parameter \"" + input.GetName() +
                            "\" needs a default value because a parameter before it has one.");
            }
            continue;
        }
        sawDefault = true;
        if (input.GetType() == enumQVPESParamTypeString) {
            text += "=" + PythonHelper::QuoteString(value);
        } else if (BareDefaultOk(input.GetType(), value)) {
            text += "=" + value;
        } else {
            return Fail("The default value of the parameter \"" + input.GetName() + "\" is not a valid " +
                        type->GetDisplayName() + ".");
        }
    }
    text += "):";
    line = text;
    return true;
}

// The header goes into a docstring: quotes and backslashes of its texts are
// written as character references so that no description can close the
// docstring or form an escape sequence there; the XML reader turns them back.
// Inside tags a double quote is an attribute delimiter (values carry &quot;).
std::string ProtectForDocstring(const std::string& xml) {
    std::string out;
    out.reserve(xml.size());
    bool inTag = false;
    for (char c : xml) {
        if (c == '<') {
            inTag = true;
        } else if (c == '>') {
            inTag = false;
        }
        switch (c) {
        case '\\':
            out += "&#92;";
            break;
        case '\'':
            out += "&#39;";
            break;
        case '"':
            // A delimiter has to stay a plain quote, since an attribute whose quotes are character
            // references is not well-formed XML.
            out += inTag ? "\"" : "&#34;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace taskcore

bool QVPESBase::CopyTo(QVPESBase* target) {
    if (target == nullptr) {
        return false;
    }
    target->m_creator = m_creator;
    target->m_desc = m_desc;
    target->m_tag = m_tag;
    target->m_inputs = m_inputs;
    return true;
}

void QVPESBase::Reset() {
    m_creator.clear();
    m_desc.clear();
    m_tag.clear();
    m_inputs.clear();
}

bool QVPESBase::Load(const QVPESLocation& location) {
    return location.GetType() == GetType();
}

// Only decides whether the document may be stored under this name. A group also writes a ".py"
// file of its own name, so a procedure is refused where a ".qvpc" exists, and a group is refused
// where a ".py" stands alone, as that script did not come from a group. With both files there the
// group may be saved again.
bool QVPESBase::Save(QVPESLocation& location) {
    if (location.GetType() != GetType()) {
        return false;
    }
    const std::string folder = location.GetFolderPath();
    if (folder.empty()) {
        return false;
    }
    // With the error code a failed lookup counts as "not there" instead of throwing.
    std::error_code ec;
    const std::string name = location.GetName().GetName();
    const bool groupThere = std::filesystem::exists(folder + name + ".qvpc", ec);
    const bool scriptThere = std::filesystem::exists(folder + name + ".py", ec);
    if (GetType() == enumQVPESTypeProcedure && groupThere) {
        return false;
    }
    if (GetType() == enumQVPESTypeComponent && scriptThere && !groupThere) {
        return false;
    }
    return true;
}

// Looks at the first input only; a target type in a later position has no effect.
enumQVPESParamType QVPESBase::GetTargetType() const {
    if (m_inputs.empty()) {
        return enumQVPESParamTypeNone;
    }
    const QVPESRunParamTypeManager* types = TypeManager();
    const QVPESRunParamType* type = types ? types->GetType(m_inputs.front().GetType()) : nullptr;
    if (type == nullptr || !type->IsTarget()) {
        return enumQVPESParamTypeNone;
    }
    return type->GetType();
}

bool QVPESBase::BuildXmlDoc(std::string& xml) const {
    CMarkup doc;
    if (!doc.AddElem("qvroot") || !doc.IntoElem() || !BuildBaseInfo(doc) || !doc.OutOfElem()) {
        return false;
    }
    xml = doc.GetDoc();
    return true;
}

// Writes into whichever element the caller has entered, "qvroot" for the docstring or "base_info"
// for the group file. Each IntoElem needs its OutOfElem, so that the caller goes on at its own
// level. Types and defaults of the inputs are not part of this XML.
bool QVPESBase::BuildBaseInfo(CMarkup& xml) const {
    const QVPESRunParamTypeManager* types = TypeManager();
    if (!xml.AddElem("inputs") || !xml.IntoElem()) {
        return false;
    }
    for (const QVPESRunParam& input : m_inputs) {
        if (types == nullptr || types->GetType(input.GetType()) == nullptr) {
            continue;
        }
        if (!xml.AddElem("input") || !xml.SetAttrib("name", input.GetName()) ||
            !xml.SetAttrib("desc", input.GetDesc())) {
            return false;
        }
    }
    if (!xml.OutOfElem() || !xml.AddElem("info") || !xml.IntoElem()) {
        return false;
    }
    if (!xml.AddElem("description", m_desc) || !xml.AddElem("tag", m_tag)) {
        return false;
    }
    return xml.OutOfElem();
}

// Takes the span from the first opening to the last closing tag and hands back what follows it in
// rest. For "<qvroot></qvroot>" followed by a note, the closing tag starts at 8, so 17 characters
// are parsed and the note is the rest. With readHeader false the fields stay untouched, which a
// head rewrite uses to keep the note alone.
bool QVPESBase::ParseDoc(const std::string& text, std::string& rest, bool readHeader) {
    const auto start = text.find("<qvroot>");
    const auto end = text.rfind("</qvroot>");
    // A closing tag before the opening one must stop here, because the length computed below would
    // wrap around.
    if (start == std::string::npos || end == std::string::npos || end < start) {
        return false;
    }
    rest = text.substr(end + 9);
    CMarkup doc;
    if (!doc.SetDoc(text.substr(start, end + 9 - start))) {
        return false;
    }
    if (!doc.FindElem("qvroot") || !doc.IntoElem()) {
        return false;
    }
    if (readHeader && !ParseBaseInfo(doc)) {
        return false;
    }
    doc.OutOfElem();
    return true;
}

// Descriptions are matched by name to inputs that already exist, so the inputs have to be set
// before this runs; names without a match are ignored. The "info" element is required, "inputs" is
// not. A field whose element is absent keeps its former value.
bool QVPESBase::ParseBaseInfo(CMarkup& xml) {
    xml.ResetMainPos();
    if (xml.FindElem("inputs")) {
        xml.IntoElem();
        while (xml.FindElem("input")) {
            const std::string name = xml.GetAttrib("name");
            const std::string desc = xml.GetAttrib("desc");
            for (QVPESRunParam& input : m_inputs) {
                if (input.GetName() == name) {
                    input.SetDesc(desc);
                }
            }
        }
        xml.OutOfElem();
    }
    xml.ResetMainPos();
    if (!xml.FindElem("info")) {
        return false;
    }
    xml.IntoElem();
    // FindElem searches onward from the current position; going back to the start before each
    // search makes the order of the elements irrelevant.
    xml.ResetMainPos();
    if (xml.FindElem("description")) {
        m_desc = xml.GetData();
    }
    xml.ResetMainPos();
    if (xml.FindElem("creator")) {
        m_creator = xml.GetData();
    }
    xml.ResetMainPos();
    if (xml.FindElem("tag")) {
        m_tag = xml.GetData();
    }
    xml.OutOfElem();
    return true;
}

QVPESBase* QVPESBaseFactory::LoadFromLocation(const QVPESLocation& location) {
    QVPESBase* doc = DynCreateClassFactory<QVPESBase>::Instance()->CreateClass(location.GetType());
    if (doc == nullptr) {
        return nullptr;
    }
    if (!doc->Load(location)) {
        // A document that could not be loaded is released here, so the caller receives either a
        // loaded one or null.
        doc->Release();
        return nullptr;
    }
    return doc;
}
