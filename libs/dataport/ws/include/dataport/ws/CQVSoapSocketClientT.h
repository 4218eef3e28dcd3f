// One web-service client: the request-sending step with its header block and
// "qvz1" body, the outcome of the last call (client error code, the fault's
// error number, the error text) and the call sequence every operation runs.
#pragma once

#include "dataport/ws/CQVSoapHttp.h"
#include "dataport/ws/SoapEnvelope.h"
#include "dataport/ws/SoapRuntime.h"

#include <cstdint>
#include <string>

namespace dataport::ws {

using HRESULT = std::int32_t;
constexpr HRESULT kS_OK = 0;
constexpr HRESULT kE_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT kE_POINTER = static_cast<HRESULT>(0x80004003u);

// Client error codes of the last call.
enum SoapClientError {
    SOAPCLIENT_SUCCESS = 0,
    SOAPCLIENT_INITIALIZE_ERROR = 1,
    SOAPCLIENT_OUTOFMEMORY = 2,
    SOAPCLIENT_GENERATE_ERROR = 3,
    SOAPCLIENT_CONNECT_ERROR = 4,
    SOAPCLIENT_SEND_ERROR = 5,
    SOAPCLIENT_SERVER_ERROR = 6,
    SOAPCLIENT_SOAPFAULT = 7,
    SOAPCLIENT_PARSEFAULT_ERROR = 8,
    SOAPCLIENT_READ_ERROR = 9,
    SOAPCLIENT_PARSE_ERROR = 10,
    SOAPCLIENT_ONLYSEND = 11,
};

// Supplied by the access point: the cookie, and the begin and end of every
// request that passed the offline check, always in pairs.
class ISoapSessionHook {
public:
    virtual ~ISoapSessionHook() = default;
    virtual std::string GetCookie() = 0;
    virtual void OnRequestBegin() = 0;
    virtual void OnRequestEnd(bool succeeded) = 0;
    // The reply's "QVCResponse" value when the server sent one.
    virtual void OnClientResponse(const std::string& value) {}
};

// The reply body as the envelope reader sees it: inflated first when the
// reply says its encoding is "qvz1".
class SoapReadStream {
public:
    bool Start(const char* body, std::size_t length);
    void SetEncodings(const std::string& responseEncoding, const std::string& clientResponse);
    bool Started() const { return m_started; }
    // The envelope text; false when a "qvz1" body does not inflate within
    // the limits (*fault says why).
    bool Text(std::string& out, const ReplyLimits& limits, ReplyFault* fault = nullptr) const;
    const std::string& Raw() const { return m_raw; }
    const std::string& ClientResponse() const { return m_clientResponse; }
    void Release();

private:
    bool m_started = false;
    std::string m_raw;
    std::string m_encoding;
    std::string m_clientResponse;
};

// What the HTTP exchange delivered, as the client takes it.
struct TransportReply {
    bool completed = false; // a 2xx status
    int status = 0;
    const char* body = nullptr;
    std::size_t length = 0;
    std::string encoding;       // "QV-Response-Encoding"
    std::string clientResponse; // "QVCResponse"
    std::string transportError;
};

class CQVSoapSocketClientT {
public:
    static constexpr const char* kOfflineText =
        "Failed to continue this operation because the mapdesk is currently in offline mode.";

    CQVSoapSocketClientT(std::string url, std::string serviceNamespace);
    virtual ~CQVSoapSocketClientT() = default;
    CQVSoapSocketClientT(const CQVSoapSocketClientT&) = delete;
    CQVSoapSocketClientT& operator=(const CQVSoapSocketClientT&) = delete;

    void SetTimeout(unsigned ms) { m_timeout = ms; }
    unsigned GetTimeout() const { return m_timeout; }
    void SetAcceptEncoding(std::string v) { m_acceptEncoding = std::move(v); }
    void SetRequestEncoding(std::string v) { m_requestEncoding = std::move(v); }
    void SetClientValue(std::string v) { m_clientValue = std::move(v); }
    void SetOfflineCheck(bool on) { m_offlineCheck = on; }
    bool GetOfflineCheck() const { return m_offlineCheck; }
    void SetOnlySend(bool on) { m_onlySend = on; }
    void SetSessionHook(ISoapSessionHook* hook) { m_hook = hook; }
    void SetTls(const TlsOptions& tls) { m_http.SetTls(tls); }
    const std::string& GetUrl() const { return m_url; }
    const std::string& GetServiceNamespace() const { return m_namespace; }

    // Sends the write stream with the operation's complete "SOAPAction: ..."
    // line; kS_OK or kE_FAIL, the details in the outcome members.
    HRESULT SendRequest(const std::string& action);
    // The outcome of a request from what the transport delivered (SendRequest
    // hands it the HTTP exchange; tests and the fuzz target hand it bytes).
    HRESULT TakeReply(const TransportReply& reply);
    // The "<operation>Response" element of the reply that TakeReply took.
    HRESULT ReadReply(const std::string& operation, SoapNode& reply);
    std::string GetErrorText();

    int GetClientError() const { return m_clientError; }
    int GetErrorNumber() const { return m_errorNumber; }
    const std::string& GetErrorMessage() const { return m_errorMessage; }
    const SoapFault& GetFault() const { return m_fault; }
    int GetStatusCode() const { return m_status; }
    const std::string& GetWriteStream() const { return m_writeStream; }
    // The extra header block of the last request, as it was handed to HTTP.
    const std::string& GetLastHeaderBlock() const { return m_lastHeaders; }
    std::string ActionLine(const std::string& operation) const;

protected:
    // The call sequence of every generated operation: cleanup, envelope,
    // send, read stream, parse; reply is the "<op>Response" element.
    HRESULT InvokeOperation(const SoapNode& request, SoapNode& reply);

private:
    void Cleanup();
    void DumpUnparsableReply();
    void RefuseReply(const ReplyFault& why);

    std::string m_url;
    std::string m_namespace;
    CQVSoapHttp m_http;
    unsigned m_timeout = 0;
    std::string m_acceptEncoding;
    std::string m_requestEncoding;
    std::string m_clientValue;
    bool m_offlineCheck = true;
    bool m_onlySend = false;
    ISoapSessionHook* m_hook = nullptr;

    int m_status = 0;
    int m_clientError = SOAPCLIENT_SUCCESS;
    int m_errorNumber = 0;
    std::string m_errorMessage;
    SoapFault m_fault;
    std::string m_writeStream;
    std::string m_lastHeaders;
    SoapReadStream m_readStream;
};

} // namespace dataport::ws
