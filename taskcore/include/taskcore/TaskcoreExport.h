// Export macro of the procedure engine library. Everything Mapdesk and the
// studio call is marked with it; the rest stays hidden inside the library.
#pragma once

#if defined(TASKCORE_BUILDING)
#define TASKCORE_EXPORT __attribute__((visibility("default")))
#else
#define TASKCORE_EXPORT __attribute__((visibility("default")))
#endif
