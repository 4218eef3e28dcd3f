// Export macro of the procedure engine library: it marks the classes that
// Mapdesk and the studio call, so that they stay visible whatever default
// visibility the library is built with.
#pragma once

#define TASKCORE_EXPORT __attribute__((visibility("default")))
