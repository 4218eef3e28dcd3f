// The captures the parser tests read: text as devices print it, one file per
// platform and command under tests/captures ("nxos/show_ip_route_vrf_all.txt"),
// and the parse issues as the tests compare them.
#pragma once

#include "netprims/ShowTables.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

inline std::string Capture(const std::string& relative) {
    std::ifstream in(std::string(NETPRIMS_CAPTURES_DIR) + "/" + relative, std::ios::binary);
    EXPECT_TRUE(in.good()) << "no capture " << relative;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The line numbers of the issues, in order.
inline std::vector<int> issueLines(const std::vector<ParseIssue>& issues) {
    std::vector<int> out;
    for (const ParseIssue& i : issues)
        out.push_back(i.lineNo);
    return out;
}

// "16: named address not known: branch-net" per issue.
inline std::string reasons(const std::vector<ParseIssue>& issues) {
    std::string out;
    for (const ParseIssue& i : issues)
        out += std::to_string(i.lineNo) + ": " + i.reason + "\n";
    return out;
}
