# Readers of files an engineer edits or receives: the editor's style sets,
# the registry profiles (QSettings), the log property file, the studio's
# flow-chart file and the control's drawing text, the start page template,
# the workspace topology and the two copies of a configuration comparison.
# The readers' own sources are compiled in where their library would bring
# its windows into the sanitized build.
set(_rd ${CMAKE_CURRENT_SOURCE_DIR}/readers)
mapdesk_add_fuzzer(fuzz_propset
  SOURCES ${_rd}/fuzz_propset.cpp ${CMAKE_SOURCE_DIR}/scriptbench/src/editor/PropSet.cpp DEPS corelib)
target_include_directories(fuzz_propset PRIVATE ${CMAKE_SOURCE_DIR}/scriptbench/include)
mapdesk_add_fuzzer(fuzz_registry SOURCES ${_rd}/fuzz_registry.cpp DEPS win32)
mapdesk_add_fuzzer(fuzz_logproperty SOURCES ${_rd}/fuzz_logproperty.cpp DEPS corelib PkgConfig::LOG4CPP)
mapdesk_add_fuzzer(fuzz_flowchart
  SOURCES ${_rd}/fuzz_flowchart.cpp ${CMAKE_SOURCE_DIR}/scriptbench/src/flowchart/FlowChart.cpp
  DEPS taskcore corelib Qt6::Core)
target_include_directories(fuzz_flowchart PRIVATE ${CMAKE_SOURCE_DIR}/scriptbench/include)
mapdesk_add_fuzzer(fuzz_flowdrawing SOURCES ${_rd}/fuzz_flowdrawing.cpp DEPS activex)
mapdesk_add_fuzzer(fuzz_startpage
  SOURCES ${_rd}/fuzz_startpage.cpp ${CMAKE_SOURCE_DIR}/mapdesk/shell/src/start/StartPageDocument.cpp
          ${CMAKE_SOURCE_DIR}/mapdesk/shell/src/start/StartPageContent.cpp
  DEPS win32 corelib)
target_include_directories(fuzz_startpage PRIVATE ${CMAKE_SOURCE_DIR}/mapdesk/shell/include)
mapdesk_add_fuzzer(fuzz_topology SOURCES ${_rd}/fuzz_topology.cpp DEPS topostore devstock)
mapdesk_add_fuzzer(fuzz_configdiff
  SOURCES ${_rd}/fuzz_configdiff.cpp ${CMAKE_SOURCE_DIR}/libs/notepanel/src/LineDiff.cpp
          ${CMAKE_SOURCE_DIR}/libs/notepanel/src/ConfigFilePlace.cpp
          ${CMAKE_SOURCE_DIR}/libs/devicepanel/src/configtext/ConfigTextBlocks.cpp
  DEPS dataport netprims corelib)
target_include_directories(fuzz_configdiff PRIVATE ${CMAKE_SOURCE_DIR}/libs/notepanel/include
                           ${CMAKE_SOURCE_DIR}/libs/devicepanel/include)
mapdesk_add_fuzzer(fuzz_pathlets SOURCES ${_rd}/fuzz_pathlets.cpp DEPS benchbase)
mapdesk_add_fuzzer(fuzz_devicesetting SOURCES ${_rd}/fuzz_devicesetting.cpp DEPS netprims corelib)
