// The completion service of the script editor: a parser that keeps the source
// of a module, and a service that answers, for an expression of that module,
// the names that may follow it (one text, names separated by line feeds).
// Names come from the embedded Python: the script objects' classes and their
// members, imported modules, and what the module itself defines.
#pragma once

#include <string>

namespace scriptbench {

class Codesense {
public:
    // The service of the process, made on first use; null when Python cannot
    // give it. The caller holds the interpreter lock.
    static Codesense* Instance();

    // Keeps the module's source for later questions (lock held).
    void Parse(const std::string& module, const std::string& source);
    // The names that complete the expression (lock held); empty when none.
    std::string Complete(const std::string& module, const std::string& expression, int line);

private:
    Codesense() = default;
    bool Init();
    void* m_service = nullptr; // the service module (a PyObject)
};

} // namespace scriptbench
