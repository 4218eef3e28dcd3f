// Single procedures: the script is the document. Inputs come from the QVMain
// signature, the header from its docstring; a head rewrite keeps every line of
// the user's code that is not part of the head.
#include "taskcore/QVPESSingle.h"

#include "documents/DocumentText.h"
#include "taskcore/QVPyPGlobalSet.h"
#include "taskcore/ScriptSignatureReader.h"

#include "corelib/AtomicFile.h"
#include "corelib/QVLastError.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace {

const char* const kEntryName = "QVMain";

// The header XML as docstring lines: leading and trailing line feeds removed,
// the indent after every line feed.
std::string IndentedHeader(const std::string& xml, const std::string& indent) {
    std::string text = taskcore::ProtectForDocstring(xml);
    while (!text.empty() && (text.front() == '\n' || text.front() == '\r')) {
        text.erase(text.begin());
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    std::string out = indent;
    for (char c : text) {
        out += c;
        if (c == '\n') {
            out += indent;
        }
    }
    return out;
}

// The code that followed the signature's colon (or the docstring) on the
// same line, as in "def QVMain(a): return a", moves onto a line of its own
// below the new docstring; a line end, a comment or nothing stays as it is.
std::string BodyAfterHead(const std::string& body, const std::string& indent) {
    std::size_t pos = body.find_first_not_of(" \t");
    if (pos != std::string::npos && body[pos] == ';') {
        pos = body.find_first_not_of(" \t", pos + 1);
    }
    if (pos == std::string::npos || body[pos] == '\n' || body[pos] == '\r' || body[pos] == '#') {
        return body;
    }
    return "\r\n" + indent + body.substr(pos);
}

// A script over the engine's size limit is refused before the parser sees
// it: the parse of a whole file takes time and memory in proportion (tens of
// seconds and gigabytes at 20 MB). `what` names the script in the message.
bool WithinSizeLimit(std::uintmax_t size, const std::string& what) {
    const std::size_t limit = QVPyPGlobalSet::GetMaxScriptBytes();
    if (size <= limit) {
        return true;
    }
    char megabytes[32];
    std::snprintf(megabytes, sizeof megabytes, "%.1f", static_cast<double>(size) / (1 << 20));
    QVLastError::Instance()->SetQVError(what + " is " + megabytes + " MB, larger than the " +
                                            std::to_string(limit >> 20) +
                                            " MB a procedure may have (setting [Procedure] MaxScriptMB); "
                                            "it was not read.",
                                        -1);
    return false;
}

} // namespace

bool QVPESSingle::CopyTo(QVPESBase* target) {
    return QVPESBase::CopyTo(target);
}

void QVPESSingle::Reset() {
    m_script.clear();
}

bool QVPESSingle::Load(const QVPESLocation& location) {
    if (!QVPESBase::Load(location)) {
        return false;
    }
    const std::string path = location.GetFilePath();
    if (path.empty()) {
        return false;
    }
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && !WithinSizeLimit(size, "The procedure file " + path)) {
        return false;
    }
    std::string script;
    if (!ReadWholeFile(path, script)) {
        return false;
    }
    // Text mode on the original platform: CR LF arrives as LF.
    ScriptSignatureReader::ReplaceAll("\r\n", script, "\n");
    m_script = script;
    ParserFromScript(m_script);
    return true;
}

bool QVPESSingle::Save(QVPESLocation& location) {
    if (!QVPESBase::Save(location)) {
        return false;
    }
    return location.SaveFile(m_script.data(), m_script.size());
}

bool QVPESSingle::ParserFromScript(const std::string& script) {
    if (!WithinSizeLimit(script.size(), "The procedure script")) {
        return false;
    }
    ScriptSignatureReader reader;
    if (!reader.Read(script, kEntryName)) {
        return false;
    }
    const ScriptSignatureReader::Result& result = reader.GetResult();
    if (!result.found) {
        return false;
    }
    if (!result.varArgsName.empty() || !result.kwOnlyParams.empty() || !result.kwArgsName.empty()) {
        QVLastError::Instance()->SetQVError(
            "QVMain may only take positional parameters (no *args, keyword-only or **kwargs).", -1);
        return false;
    }
    SetCreator("");
    SetDesc("");
    SetTag("");
    std::vector<QVPESRunParam> inputs;
    QVPyPGlobalSet* set = QVPyPGlobalSet::Instance();
    const QVPESRunParamTypeManager* types = set ? set->GetQVPESRunParamTypeManager() : nullptr;
    for (const auto& param : result.params) {
        const QVPESRunParamType* type = types ? types->ParseType(param.typeName) : nullptr;
        inputs.emplace_back(param.name, type ? type->GetType() : enumQVPESParamTypeString, "",
                            param.defaultText);
    }
    SetInputs(inputs);
    std::string rest;
    ParseDoc(result.docstring, rest, true);
    return true;
}

bool QVPESSingle::ScriptFromProperty(std::string& out, const std::string& script) const {
    // Unread, the script would look as if it had no entry function and get a second one.
    if (!WithinSizeLimit(script.size(), "The procedure script")) {
        return false;
    }
    ScriptSignatureReader reader;
    const bool read = reader.Read(script, kEntryName);
    const ScriptSignatureReader::Result& result = reader.GetResult();
    if (read && !result.found && !script.empty()) {
        // A QVMain is there but no part of it parses: rebuilding the head would
        // throw the user's code away.
        QVLastError::Instance()->SetQVError(
            "The QVMain function of the script cannot be read. Please correct the script first.", -1);
        return false;
    }

    std::string signature;
    if (!taskcore::BuildEntrySignature(GetInputs(), signature)) {
        return false;
    }
    std::string xml;
    if (!BuildXmlDoc(xml)) {
        return false;
    }
    std::string kept;
    const std::string indent = read ? result.indent : "    ";
    const std::string quote = read ? result.quote : "'''";
    if (read && result.found) {
        std::string rest;
        if (const_cast<QVPESSingle*>(this)->QVPESBase::ParseDoc(result.docstring, rest, false)) {
            kept = rest;
        }
    }

    std::string prefix;
    if (read) {
        prefix = result.prefix;
    } else {
        // No entry function at all: the script stays as it is and the new entry
        // function follows it.
        prefix = script;
        if (!prefix.empty() && prefix.back() != '\n') {
            prefix += "\r\n";
        }
        prefix += "\r\n";
    }
    std::string head = prefix.empty() ? std::string("import pylib_init\r\n") : prefix;
    head += signature + "\r\n";
    head += indent + quote + "\r\n";
    head += IndentedHeader(xml, indent);
    if (kept.empty() || kept.back() != '\n') {
        kept += "\r\n";
    }
    head += kept;
    head += indent + quote;

    out += head;
    if (read && result.found) {
        out += BodyAfterHead(result.body, indent);
        out += result.suffix;
    } else {
        // A new entry function (an empty script included) gets a body.
        out += "\r\n" + indent + "pass\r\n";
    }
    return true;
}
