// The libFuzzer entry of a reader check: a check's complaint is a finding,
// printed and turned into a crash so that libFuzzer keeps the input.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#define MAPDESK_READER_FUZZER(check)                                                                         \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {                                \
        const std::string failure = check(std::string(reinterpret_cast<const char*>(data), size));           \
        if (!failure.empty()) {                                                                              \
            std::fprintf(stderr, "%s: %s\n", #check, failure.c_str());                                       \
            std::abort();                                                                                    \
        }                                                                                                    \
        return 0;                                                                                            \
    }
