// How outgoing HTTP reaches the network: directly, through the system's proxy,
// or through a named proxy with an optional log-in.
#pragma once

#include <string>

struct CHttpProxy {
    // 0 direct, 1 the system's proxy (environment), 2 the proxy named here.
    int nMode = 1;
    std::string strAddress;
    long nPort = 0;
    std::string strUser;
    std::string strPassword; // in memory only; stored sealed (SecretBox)

    CHttpProxy() = default;
    CHttpProxy(int mode, std::string address, long port, std::string user, std::string password)
        : nMode(mode), strAddress(std::move(address)), nPort(port), strUser(std::move(user)),
          strPassword(std::move(password)) {}
    bool UsesNamedProxy() const { return nMode == 2 && !strAddress.empty(); }
};
