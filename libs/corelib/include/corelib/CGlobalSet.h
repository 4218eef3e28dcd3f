// The user's global settings: "canvas.ini" in the user folder, read over the
// read-only defaults "fix_Canvas.ini" of the system conf folder. Every getter
// reads the file as it is now; every setter writes it at once. The log-in
// password is kept in memory for the session only and never written.
#pragma once

#include "corelib/CConf.h"
#include "corelib/CHttpProxy.h"

#include <string>

class CGlobalSet {
public:
    // Section and file names used across the program.
    static constexpr const char* kUserFileName = "canvas.ini";
    static constexpr const char* kFixFileName = "fix_Canvas.ini";

    // Points the user store at "<user folder>/canvas.ini" over the system
    // defaults. Called by start-up; the first use of any getter does it too.
    static bool Load();
    // Settings are written as they change; Save only makes sure the file exists.
    static bool Save();
    // Writes the exit time and forgets the session's password.
    static void OnClose();
    static void Cleanup();

    // The user store (canvas.ini over fix_Canvas.ini) and the defaults alone.
    static CConf& GetConf();
    static CConf& GetFixConf();

    // Server and log-in ([Server], [Global]).
    static std::string GetSvrIP();
    static bool SetSvrIP(const std::string& ip);
    static int GetServPort(); // 0: the scheme's default port
    static bool SetServPort(int port);
    static bool GetIsHttps();
    static bool SetIsHttps(bool https);
    static int GetTimeout(); // seconds
    static bool SetTimeout(int seconds);
    static std::string GetCurUser();
    static bool SetCurUser(const std::string& user);
    static std::string GetLastUserName();
    static bool SetLastUserName(const std::string& user);
    // Whether a selected drawn path shows its hop-by-hop log; memory only.
    static bool GetPathLog();
    static void SetPathLog(bool on);
    static std::string GetPassword(); // the session's password, memory only
    static void SetPassword(const std::string& password);
    // True until the first log-in has been recorded.
    static bool IsFirstUse();
    static bool SetFirstUse(bool first);

    // Proxy ([InternetOption]: Mode, ProxyAddress, ProxyPort, ProxyUser, ProxyPwd
    // — the password is stored sealed).
    static CHttpProxy GetHttpProxy();
    static bool SetHttpProxy(const CHttpProxy& proxy);

    // Documents and links (defaults in fix_Canvas.ini [Help]).
    static std::string GetTutorial();
    static std::string GetStartedDoc();
    static std::string GetManual();
    static std::string GetFeedback();
    static std::string GetOnlineUrl();
    static std::string GetEmailInfo();
    static std::string GetQuorvaneForum();

    // Program behaviour.
    static std::string GetMapdeskMutexName();
    static int GetOpenVisioBy();
    static bool SetOpenVisioBy(int how);
    static bool FileIsVisio(const std::string& path);
    static int GetCheckUpdateOption();
    static bool SetCheckUpdateOption(int option);
    static int GetTypeCalMethod();
    static bool SetTypeCalMethod(int method);
    static int GetSimpleRunCount();
    static bool AddSimpleRunCount();
};
