// Reads a procedure script's entry function with the embedded Python parser and
// cuts the text into prefix, signature, docstring, body and suffix, so that the
// head can be rewritten without touching the rest of the code.
#pragma once

#include "taskcore/TaskcoreExport.h"

#include <string>
#include <vector>

class TASKCORE_EXPORT ScriptSignatureReader {
public:
    enum ValueKind { kNoDefault = 0, kOther = 1, kInteger = 2, kFloat = 3, kString = 4, kBool = 5 };

    struct Param {
        std::string name;
        std::string typeName; // a plain-name annotation, else "str"
        int valueKind = kNoDefault;
        std::string defaultText;
    };

    struct Result {
        std::string prefix;
        std::string signature;
        std::string docstring;
        std::string body;
        std::string suffix;
        std::vector<Param> params;
        std::string varArgsName;
        std::string varArgsType;
        std::vector<Param> kwOnlyParams;
        std::string kwArgsName;
        std::string kwArgsType;
        std::string indent = "    ";
        std::string quote = "'''";
        bool hasDocstring = false;
        // False when the reader gave up on every part of the function (empty result).
        bool found = false;
    };

    // Reads `script` for the top-level function `entryName`. An empty script gives
    // true with an empty result; an empty name or no such function gives false.
    bool Read(const std::string& script, const std::string& entryName);
    const Result& GetResult() const { return m_result; }

    static void ReplaceAll(const std::string& needle, std::string& text, const std::string& replacement);

private:
    // On a syntax error, `errorLine` (when given) receives its 1-based line, or 0.
    bool ParseText(const std::string& text, const std::string& entryName, Result& result,
                   long* errorLine = nullptr);

    // A broken script is re-parsed from its entry function with lines cut off
    // the end; at most this many times, so that the reading stays quick.
    static constexpr int kMaxPartialParses = 64;

    Result m_result;
    bool m_validWithoutEntry = false;
    bool m_busy = false; // the interpreter lock did not come within the thread's bound
};
