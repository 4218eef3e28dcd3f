# The wire readers: "qvz1" bodies, SOAP replies and faults, and the RPC
# receiver's request framing.
mapdesk_add_fuzzer(fuzz_qvz1 SOURCES ${CMAKE_CURRENT_LIST_DIR}/wire/FuzzQvz1.cpp DEPS dataport_ws)
mapdesk_add_fuzzer(fuzz_soap_reply SOURCES ${CMAKE_CURRENT_LIST_DIR}/wire/FuzzSoapReply.cpp DEPS dataport_ws)
mapdesk_add_fuzzer(fuzz_rpcframe SOURCES ${CMAKE_CURRENT_LIST_DIR}/wire/FuzzRpcFrame.cpp DEPS outside)
