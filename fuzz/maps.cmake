# The maps group: the page XML, the map package and the markup class.
mapdesk_add_fuzzer(fuzz_mappage SOURCES ${CMAKE_CURRENT_LIST_DIR}/maps/FuzzMapPage.cpp DEPS canvas Qt6::Gui)
mapdesk_add_fuzzer(fuzz_mappackage SOURCES ${CMAKE_CURRENT_LIST_DIR}/maps/FuzzMapPackage.cpp DEPS canvas)
mapdesk_add_fuzzer(fuzz_markup SOURCES ${CMAKE_CURRENT_LIST_DIR}/maps/FuzzMarkup.cpp DEPS corelib)
