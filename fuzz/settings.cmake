# Settings files and the readers of device output: the show tables, the
# configurations, and the import of an engineer's own files.
mapdesk_add_fuzzer(fuzz_conf SOURCES settings/fuzz_conf.cpp DEPS corelib)
mapdesk_add_fuzzer(fuzz_globalset SOURCES settings/fuzz_globalset.cpp DEPS corelib)
mapdesk_add_fuzzer(fuzz_showtables SOURCES settings/fuzz_showtables.cpp DEPS netprims)
mapdesk_add_fuzzer(fuzz_config SOURCES settings/fuzz_config.cpp DEPS netprims)
mapdesk_add_fuzzer(fuzz_import SOURCES settings/fuzz_import.cpp DEPS devstock)
