// The captures the parser tests read: text as devices print it, one file per
// platform and command under tests/captures ("nxos/show_ip_route_vrf_all.txt").
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

inline std::string Capture(const std::string& relative) {
    std::ifstream in(std::string(NETPRIMS_CAPTURES_DIR) + "/" + relative, std::ios::binary);
    EXPECT_TRUE(in.good()) << "no capture " << relative;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
