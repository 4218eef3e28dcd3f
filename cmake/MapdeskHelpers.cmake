# One way to declare a layer, a library and a test across the tree.

set(MAPDESK_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)

# mapdesk_add_library(<name> [STATIC|SHARED] SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# Public headers live in <folder>/include; the folder itself is private.
function(mapdesk_add_library name)
  cmake_parse_arguments(ARG "STATIC;SHARED" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  set(kind STATIC)
  if(ARG_SHARED)
    set(kind SHARED)
  endif()
  add_library(${name} ${kind} ${ARG_SOURCES})
  target_include_directories(${name}
    PUBLIC $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include>
    PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${MAPDESK_WARNINGS})
  target_compile_definitions(${name} PUBLIC QT_NO_KEYWORDS)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
endfunction()

# mapdesk_share_window_headers(<target> [<header> ...])
# A window library's sources nearly all include the window layer, Qt's
# widgets and the standard containers; they are compiled once per target,
# with the target's own common headers given after the name.
function(mapdesk_share_window_headers name)
  target_precompile_headers(${name} PRIVATE <QWidget> <map> <memory> <string> <vector> <mfc/CWnd.h> ${ARGN})
endfunction()

# mapdesk_add_test(<name> SOURCES ... [DEPS ...] [LABELS ...])
# Every test runs offscreen with its own user folder (see tests/support).
function(mapdesk_add_test name)
  if(NOT MAPDESK_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${MAPDESK_WARNINGS})
  # The test programs' own sources need no full optimisation or debug
  # information (line tables stay for backtraces); they build a third faster.
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND CMAKE_BUILD_TYPE MATCHES "RelWithDebInfo|Release")
    target_compile_options(${name} PRIVATE -O1 -g1)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${ARG_TIMEOUT}
    LABELS "${ARG_LABELS}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;MAPDESK_SYSTEM_DIR=${MAPDESK_SYSTEM_DIR};MAPDESK_SOURCE_DIR=${CMAKE_SOURCE_DIR};MAPDESK_BUILD_DIR=${CMAKE_BINARY_DIR}")
endfunction()
