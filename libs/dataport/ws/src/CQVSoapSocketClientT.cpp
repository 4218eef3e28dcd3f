// The request-sending step and the outcome bookkeeping of a web-service
// client. Every failure path leaves a code and a text that callers can show;
// the closing log line is written on every path that reached the network.
#include "dataport/ws/CQVSoapSocketClientT.h"

#include "dataport/ws/SoapRuntime.h"
#include "dataport/ws/zlibpoc.h"

#include <log4cpp/Category.hh>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace dataport::ws {
namespace {

// A steady clock, so setting the system time cannot distort the durations in the log. Only
// differences between two readings mean anything.
long long TickMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Gives the general text for a client error code, used where no more specific message exists.
// Codes outside 0 to 11 give "Unknown error".
const char* CodeText(int code) {
    switch (code) {
    case 0:
        return "Everything succeeded";
    case 1:
        return "Initialization failed -- most likely an MSXML installation problem";
    case 2:
        return "Out of memory";
    case 3:
        return "Failed in generating the response";
    case 4:
        return "Failed connecting to server";
    case 5:
        return "Failed to send the message to the server";
    case 6:
        return "Server error";
    case 7:
        return "A SOAP Fault was returned by the server";
    case 8:
        return "Failed in parsing SOAP fault";
    case 9:
        return "Failed in reading response";
    case 10:
        return "Failed in parsing response";
    case 11:
        return "Failed to wait the response";
    default:
        return "Unknown error";
    }
}

// The server address as it may be shown and logged: without any user name
// and password written into it.
std::string ShownUrl(const std::string& url) {
    const auto scheme = url.find("://");
    const auto from = scheme == std::string::npos ? 0 : scheme + 3;
    const auto path = url.find('/', from);
    const auto at = url.rfind('@', path == std::string::npos ? url.size() : path);
    if (at == std::string::npos || at < from)
        return url;
    return url.substr(0, from) + url.substr(at + 1);
}

} // namespace

// Copies the body, so the stream does not depend on the transport's buffer. An empty body leaves
// the stream not started, which ReadReply and TakeReply check. The call to Release also wipes the
// encodings, so SetEncodings has to come after Start.
bool SoapReadStream::Start(const char* body, std::size_t length) {
    Release();
    if (body == nullptr || length == 0)
        return false;
    m_raw.assign(body, length);
    m_started = true;
    return true;
}

void SoapReadStream::SetEncodings(const std::string& responseEncoding, const std::string& clientResponse) {
    m_encoding = responseEncoding;
    m_clientResponse = clientResponse;
}

// Gives the reply as plain text, inflating only when the encoding is exactly "qvz1"; any other
// body is handed out as received. On failure out is left unchanged. A stream that was not started
// returns false without filling in fault.
bool SoapReadStream::Text(std::string& out, const ReplyLimits& limits, ReplyFault* fault) const {
    if (!m_started)
        return false;
    if (m_encoding != "qvz1") {
        out = m_raw;
        return true;
    }
    Qvz1Fault why = Qvz1Fault::None;
    auto inflated = Qvz1Decode(m_raw, limits.maxInflatedBytes, &why);
    if (!inflated) {
        // The limit is shown in whole megabytes: 268435456 >> 20 gives 256. The second member
        // marks an exceeded limit, on which RefuseReply bases its message.
        if (fault && why == Qvz1Fault::TooLarge)
            *fault = {"the \"qvz1\" body inflates to more than " +
                          std::to_string(limits.maxInflatedBytes >> 20) + " MB (setting " +
                          kReplyLimitSection + "/" + kMaxReplyMBKey + ")",
                      true};
        else if (fault)
            *fault = {"the \"qvz1\" body is not a complete deflate stream", false};
        return false;
    }
    out = std::move(*inflated);
    return true;
}

void SoapReadStream::Release() {
    m_started = false;
    m_raw.clear();
    m_encoding.clear();
    m_clientResponse.clear();
}

CQVSoapSocketClientT::CQVSoapSocketClientT(std::string url, std::string serviceNamespace)
    : m_url(std::move(url)), m_namespace(std::move(serviceNamespace)) {
    // The TLS and proxy settings are fetched at construction, and SendRequest does not ask for
    // them again; a client that already exists does not look up later changes.
    m_http.SetTls(SoapRuntime::Instance().Tls());
    m_http.SetProxy(SoapRuntime::Instance().Proxy());
}

// For the operation KeepAlive the quoted value is the namespace, a slash and "KeepAlive". The
// closing CRLF is needed because SendRequest appends further header lines directly behind it.
std::string CQVSoapSocketClientT::ActionLine(const std::string& operation) const {
    return "SOAPAction: \"" + m_namespace + "/" + operation + "\"\r\n";
}

// Sends m_writeStream once and leaves the judgement of the answer to TakeReply. When the login is
// offline it returns before the hook is told, so the hook sees no begin without an end.
HRESULT CQVSoapSocketClientT::SendRequest(const std::string& action) {
    if (m_offlineCheck && SoapRuntime::Instance().IsLoginOffline()) {
        m_errorMessage = kOfflineText;
        return kE_FAIL;
    }
    m_errorNumber = 0;
    errno = 0;
    HRESULT result = kE_FAIL;

    if (m_hook)
        m_hook->OnRequestBegin();
    // Everything that may throw after OnRequestBegin runs inside this block, so OnRequestEnd below
    // is reached on failure too.
    try {
        m_http.SetURL(m_url);
        m_http.SetOnlySend(m_onlySend);
        const long long start = TickMs();
        m_http.WriteDebugLog("Begin Send Request   " + action);

        // Every line must end in CRLF, because Navigate splits the block there. Optional headers
        // are left out when their value is empty.
        std::string headers = action;
        headers += "Accept:text/xml\r\n";
        if (m_hook) {
            const std::string cookie = m_hook->GetCookie();
            if (!cookie.empty())
                headers += "Cookie:" + cookie + "\r\n";
        }
        if (!m_acceptEncoding.empty())
            headers += "QV-Accept-Encoding:" + m_acceptEncoding + "\r\n";
        if (!m_requestEncoding.empty())
            headers += "QV-Request-Encoding:" + m_requestEncoding + "\r\n";
        if (!m_clientValue.empty())
            headers += "QVC:" + m_clientValue + "\r\n";

        RequestData request;
        request.extraHeaders = headers;
        m_lastHeaders = headers;
        request.body = m_writeStream;
        // The header above has already announced the encoding, so the body must really be
        // deflated. If that fails, the exception ends the call with kE_FAIL and nothing is sent.
        if (m_requestEncoding == "qvz1") {
            const long long zipStart = TickMs();
            m_http.WriteDebugLog("Begin Zip Send Data");
            std::optional<std::string> packed = Qvz1Encode(m_writeStream);
            if (!packed)
                throw std::runtime_error("deflate failed");
            request.body = std::move(*packed);
            m_http.WriteDebugLog("End Zip Send Data, Lost Time: " + std::to_string(TickMs() - zipStart));
        }
        m_errorMessage.clear();
        // A timeout of 0 keeps the value that RequestData starts with.
        if (m_timeout != 0)
            request.timeoutMs = m_timeout;

        const bool completed = m_http.Navigate(m_url, request);
        // Gathers what the transport knows into one struct, so that TakeReply can judge an answer
        // without touching the transport.
        TransportReply reply;
        reply.completed = completed;
        reply.status = m_http.GetStatus();
        reply.body = m_http.GetBody();
        reply.length = m_http.GetBodyLength();
        m_http.GetHeaderValue("QV-Response-Encoding", reply.encoding);
        m_http.GetHeaderValue("QVCResponse", reply.clientResponse);
        reply.transportError = m_http.GetErrorMessage();
        result = TakeReply(reply);
        m_http.WriteDebugLog("End Send Request, Lost Time: " + std::to_string(TickMs() - start));
    } catch (...) {
        result = kE_FAIL;
    }
    // Only kS_OK counts as success. That includes a 202 without a body, but not a request in
    // send-only mode, whose result stays kE_FAIL.
    if (m_hook)
        m_hook->OnRequestEnd(result == kS_OK);
    return result;
}

// Turns one answer into a result, an error code and, where there is one, a message. Navigate
// reports 2xx as completed, so 404 and 500 are found in the branches for incomplete exchanges.
// Among completed ones only 200 and 202 succeed; a 204, for example, becomes
// SOAPCLIENT_SERVER_ERROR.
HRESULT CQVSoapSocketClientT::TakeReply(const TransportReply& reply) {
    HRESULT result = kE_FAIL;
    m_status = reply.status;
    // Called only after a successful Start, which would otherwise erase the encodings again.
    auto takeEncodings = [this, &reply] { m_readStream.SetEncodings(reply.encoding, reply.clientResponse); };
    if (reply.completed) {
        if (m_onlySend) {
            // The result stays kE_FAIL with this code, so InvokeOperation returns without trying
            // to read a reply.
            m_clientError = SOAPCLIENT_ONLYSEND;
        } else if (reply.status == 200) {
            if (m_readStream.Start(reply.body, reply.length)) {
                result = kS_OK;
                takeEncodings();
                if (m_hook && !m_readStream.ClientResponse().empty())
                    m_hook->OnClientResponse(m_readStream.ClientResponse());
            } else {
                m_clientError = SOAPCLIENT_READ_ERROR;
            }
        } else if (reply.status == 202) {
            // The stream is not started here; ReadReply recognises this case by the stored status.
            result = kS_OK;
        } else {
            m_clientError = SOAPCLIENT_SERVER_ERROR;
        }
    } else if (reply.status == 500) {
        // Set on the assumption that a fault can be read, and changed to
        // SOAPCLIENT_PARSEFAULT_ERROR below when it cannot.
        m_clientError = SOAPCLIENT_SOAPFAULT;
        if (!m_readStream.Start(reply.body, reply.length)) {
            // A server error without a fault to read.
            m_clientError = SOAPCLIENT_PARSEFAULT_ERROR;
            RefuseReply({"the server answered 500 with an empty body", false});
        } else {
            takeEncodings();
            std::string text;
            ReplyFault why;
            std::optional<SoapFault> fault;
            if (m_readStream.Text(text, SoapRuntime::Instance().Limits(), &why))
                fault = ReadFault(text, &why);
            if (!fault) {
                m_clientError = SOAPCLIENT_PARSEFAULT_ERROR;
                RefuseReply(why);
            } else {
                m_fault = *fault;
                // Picks a number out of the fault detail: "<ErrorNumber>1205</ErrorNumber>" gives
                // 1205, as atoi stops at the '<'. Without the closing tag m_errorNumber keeps the
                // 0 set in SendRequest.
                const auto open = m_fault.detail.find("<ErrorNumber>");
                if (open != std::string::npos) {
                    const auto from = open + std::strlen("<ErrorNumber>");
                    if (m_fault.detail.find("</ErrorNumber>", from) != std::string::npos)
                        m_errorNumber = std::atoi(m_fault.detail.c_str() + from);
                }
                if (m_fault.faultstring.find(
                        "Server did not recognize the value of HTTP Header SOAPAction") != std::string::npos)
                    m_fault.faultstring = "Quorvane server did not recognize the request sent from local "
                                          "mapdesk. The server may "
                                          "need to upgrade to a newer version that matches local mapdesk";
            }
        }
    } else if (reply.status == 404) {
        m_errorMessage = "Server did not provide the service, please check the server address.";
    } else {
        m_errorMessage = "Failed to process the message: " + reply.transportError;
        m_clientError = SOAPCLIENT_SEND_ERROR;
    }
    return result;
}

// Reads m_clientError for both the log line and the message, so callers must set the code first.
void CQVSoapSocketClientT::RefuseReply(const ReplyFault& why) {
    const std::string url = ShownUrl(m_url);
    log4cpp::Category::getInstance("soap").warn("%s: the reply from %s was refused: %s",
                                                CodeText(m_clientError), url.c_str(), why.text.c_str());
    // A reply beyond the limits is told as such; other damage keeps the
    // code's own text.
    if (why.overLimit)
        m_errorMessage = std::string(CodeText(m_clientError)) + " from " + url + ": " + why.text + ".";
}

// A fault's own text comes first, then a message stored by the failing step, then the general text
// for the code. The fault text is cut anew from m_fault each time, so repeated calls agree.
std::string CQVSoapSocketClientT::GetErrorText() {
    if (m_clientError == SOAPCLIENT_SOAPFAULT) {
        std::string text = m_fault.faultstring;
        // Cuts off everything from "<---" on, unless the mark is at the very start.
        // "A-->B-->C<---D" becomes "A-->B-->C" here, and the loop below moves start to 4 and then
        // to 8, which leaves "C".
        const auto cut = text.find("<---");
        if (cut != std::string::npos && cut > 0)
            text = text.substr(0, cut);
        // The text after the last of a run of "-->" marks, found in one pass;
        // a mark at the start of what is left ends the run.
        std::size_t start = 0;
        for (auto pos = text.find("-->"); pos != std::string::npos && pos > start;
             pos = text.find("-->", start))
            start = pos + 3;
        text.erase(0, start);
        // A fault that leaves nothing to show is told by its code.
        if (text.empty())
            text = CodeText(m_clientError);
        m_errorMessage = text;
        return text;
    }
    if (!m_errorMessage.empty())
        return m_errorMessage;
    m_errorMessage = CodeText(m_clientError);
    return m_errorMessage;
}

// Keeps one call's reply, fault and code from showing up in the next when a client is used again.
void CQVSoapSocketClientT::Cleanup() {
    m_readStream.Release();
    m_writeStream.clear();
    m_fault = SoapFault{};
    m_clientError = SOAPCLIENT_SUCCESS;
}

// Keeps a reply that could not be parsed for later study. The body is taken from the transport as
// it arrived, so a "qvz1" reply is not inflated. Each dump replaces the one before it.
void CQVSoapSocketClientT::DumpUnparsableReply() {
    SoapReadStream again;
    if (!again.Start(m_http.GetBody(), m_http.GetBodyLength()))
        return;
    // The file name is appended directly, so the folder text has to end with a path separator.
    const std::string path = SoapRuntime::Instance().FailedFileFolder() + "soap_parse_error.err";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return;
    const std::string& raw = again.Raw();
    for (std::size_t pos = 0; pos < raw.size(); pos += 1023) {
        const std::string chunk = raw.substr(pos, 1023);
        out.write(chunk.data(), static_cast<std::streamsize>(std::strlen(chunk.c_str())));
    }
}

// The full round of one operation: build the envelope, send it, read the reply. The name of the
// request node serves twice, as the operation in the SOAPAction header and as the start of the
// reply element's expected name.
HRESULT CQVSoapSocketClientT::InvokeOperation(const SoapNode& request, SoapNode& reply) {
    Cleanup();
    try {
        m_writeStream = WriteEnvelope(request, m_namespace);
    } catch (...) {
        m_clientError = SOAPCLIENT_GENERATE_ERROR;
        return kE_FAIL;
    }
    if (m_writeStream.empty()) {
        m_clientError = SOAPCLIENT_GENERATE_ERROR;
        return kE_FAIL;
    }
    HRESULT hr = SendRequest(ActionLine(request.name));
    if (hr != kS_OK) {
        // A fault's body was read through the stream; it must not outlive the call.
        m_readStream.Release();
        return hr;
    }
    hr = ReadReply(request.name, reply);
    // Only a reply that arrived but made no sense is dumped; with a read error there is no body to
    // keep.
    if (hr != kS_OK && m_clientError == SOAPCLIENT_PARSE_ERROR)
        DumpUnparsableReply();
    m_readStream.Release();
    return hr;
}

// Inflates and parses the started stream. reply is assigned only on success, so a refused answer
// leaves the caller's node as it was.
HRESULT CQVSoapSocketClientT::ReadReply(const std::string& operation, SoapNode& reply) {
    if (!m_readStream.Started()) {
        if (m_status == 202) {
            // A one-way answer: the operation has no out-values to read.
            reply = SoapNode(operation + "Response");
            return kS_OK;
        }
        m_clientError = SOAPCLIENT_READ_ERROR;
        return kE_FAIL;
    }
    std::string text;
    ReplyFault why;
    std::optional<SoapNode> body;
    // Fetched once, so that the size limit and the depth limit come from the same reading of the
    // settings.
    const ReplyLimits limits = SoapRuntime::Instance().Limits();
    if (m_readStream.Text(text, limits, &why)) {
        body = ReadEnvelopeBody(text, limits.maxDepth, &why);
        // A well-formed reply to another operation is refused as well: a KeepAlive call accepts
        // only KeepAliveResponse.
        if (body && body->name != operation + "Response") {
            why = {"the reply answers <" + body->name + ">, not <" + operation + "Response>", false};
            body.reset();
        }
    }
    if (!body) {
        // Must precede RefuseReply, which builds its texts from this code; InvokeOperation also
        // relies on it to decide on the dump.
        m_clientError = SOAPCLIENT_PARSE_ERROR;
        RefuseReply(why);
        return kE_FAIL;
    }
    reply = std::move(*body);
    return kS_OK;
}

} // namespace dataport::ws
