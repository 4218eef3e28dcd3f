// Client of the user web service: the session's own operations (log-in and
// the pre-log-in query, keep-alive, server test, log-out, password change).
#pragma once

#include "dataport/ws/CQVSoapSocketClientT.h"

#include <string>

namespace qvwsuser {

using dataport::ws::HRESULT;

struct LoginInfo {
    std::string sOldSessionId;
    std::string sMachineName;
    std::string sUserName;
    std::string sPwd;
    std::string sClientType;
};

struct LoginRetInfo {
    int nSessionTimeout = 0;
    int nUserID = 0;
    int nUserClientType = 0;
    std::string sNewSessionID;
    std::string sSVNVersion;
    bool bChangePassword = false;
    bool bRemoveConfigFileSecurity = false;
    std::string sConfigFileSecurityRemoveStr;
};

constexpr const char* kServicePath = "/quorvane/ws/qvwsuser.asmx";

class CqvwsuserT : public dataport::ws::CQVSoapSocketClientT {
public:
    using CQVSoapSocketClientT::CQVSoapSocketClientT;

    HRESULT KeepAlive(bool* result);
    HRESULT HW2(int* result);
    HRESULT Logout(bool bRemove);
    HRESULT ChangePwd(const std::string& sOld, const std::string& sNew, bool* result);
    HRESULT Login6(const LoginInfo& info, bool* result, LoginRetInfo* ret);
    HRESULT GetPreInfo(bool* result, std::string* sWorkspaceName);
};

} // namespace qvwsuser
