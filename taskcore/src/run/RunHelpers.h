// The Python helpers of a run interpreter (see RunHelpers.cpp).
#pragma once

#include <Python.h>

namespace taskcore::runhelpers {

// quorvane (the procedures by their dotted names) and begin_run.
extern const char* const kHelperSource;
// source_to_code (compiled sources reused while the source is the same) and
// load_procedure; run under the import machinery's file name.
extern const char* const kCodeCacheSource;

// Compiles `source` as the file `file` and runs it in `globals`.
bool RunSource(const char* source, const char* file, PyObject* globals);
// Drops the helpers' own frames from the front of the pending error's traceback.
void TrimHelperFrames();

} // namespace taskcore::runhelpers
