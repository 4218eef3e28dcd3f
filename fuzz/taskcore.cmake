# The procedure engine's readers: procedure groups and scripts, run parameters,
# run logs, results and their archives, and the studio's recent procedures.
set(_tc ${CMAKE_CURRENT_SOURCE_DIR}/taskcore)
foreach(reader qvpc signature headrewrite runparam runlog resultindex resultarchive)
  mapdesk_add_fuzzer(fuzz_${reader} SOURCES ${_tc}/fuzz_${reader}.cpp DEPS taskcore corelib PkgConfig::PYTHON3)
  target_include_directories(fuzz_${reader} PRIVATE ${_tc})
endforeach()
# The store is compiled in on its own, so that the studio's whole library
# (and its windows) need not be built with the sanitizers.
mapdesk_add_fuzzer(fuzz_recentprocedures
  SOURCES ${_tc}/fuzz_recentprocedures.cpp ${CMAKE_SOURCE_DIR}/scriptbench/src/run/RecentProcedureStore.cpp
  DEPS taskcore corelib)
target_include_directories(fuzz_recentprocedures PRIVATE ${_tc} ${CMAKE_SOURCE_DIR}/scriptbench/include)
