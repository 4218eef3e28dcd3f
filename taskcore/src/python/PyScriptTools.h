// The Python side of the engine's script tools: a small module of helper
// functions compiled once in the main interpreter (signature reading over the
// ast and tokenize modules, expression checks). Callers hold the lock.
#pragma once

struct _object;
typedef struct _object PyObject;

namespace taskcore::detail {
// A borrowed reference to the helper function `name`, or null (error pending).
PyObject* ScriptTool(const char* name);
} // namespace taskcore::detail
