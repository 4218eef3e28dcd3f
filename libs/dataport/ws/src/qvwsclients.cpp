// The operations of the four web services. Each builds its request element,
// runs the client's call sequence and copies the out-values only on success.
#include "dataport/ws/qvwsbg.h"
#include "dataport/ws/qvwsgen.h"
#include "dataport/ws/qvwslivedata.h"
#include "dataport/ws/qvwsuser.h"

#include <string>

using dataport::ws::kE_FAIL;
using dataport::ws::kE_POINTER;
using dataport::ws::kS_OK;
using dataport::ws::SoapNode;

namespace {

// Spelled as words, which SoapNode::Bool also accepts when reading.
std::string B(bool v) {
    return v ? "true" : "false";
}
std::string I(int v) {
    return std::to_string(v);
}

} // namespace

namespace qvwsuser {

// The null check comes first, so a bad call sends no request. On failure *result keeps its old
// value, so callers must look at the HRESULT before using it.
HRESULT CqvwsuserT::KeepAlive(bool* result) {
    if (!result)
        return kE_POINTER;
    SoapNode reply;
    const HRESULT hr = InvokeOperation(SoapNode("KeepAlive"), reply);
    if (hr == kS_OK)
        *result = reply.Bool("KeepAliveResult");
    return hr;
}

HRESULT CqvwsuserT::HW2(int* result) {
    if (!result)
        return kE_POINTER;
    SoapNode reply;
    const HRESULT hr = InvokeOperation(SoapNode("HW2"), reply);
    if (hr == kS_OK)
        *result = reply.Int("HW2Result");
    return hr;
}

// The service returns no value here, so the reply is dropped and the HRESULT is the whole outcome.
HRESULT CqvwsuserT::Logout(bool bRemove) {
    SoapNode req("Logout");
    req.Add("bRemove", B(bRemove));
    SoapNode reply;
    return InvokeOperation(req, reply);
}

// There are two outcomes to check: the HRESULT tells whether the call went through, and *result
// holds the service's own answer. A call can return kS_OK and still set *result to false.
HRESULT CqvwsuserT::ChangePwd(const std::string& sOld, const std::string& sNew, bool* result) {
    if (!result)
        return kE_POINTER;
    SoapNode req("ChangePwd");
    req.Add("sOld", sOld);
    req.Add("sNew", sNew);
    SoapNode reply;
    const HRESULT hr = InvokeOperation(req, reply);
    if (hr == kS_OK)
        *result = reply.Bool("ChangePwdResult");
    return hr;
}

HRESULT CqvwsuserT::Login6(const LoginInfo& info, bool* result, LoginRetInfo* ret) {
    if (!result || !ret)
        return kE_POINTER;
    SoapNode req("Login6");
    // This reference points into req. It stays valid because req gets no further children while it
    // is being filled; add any sibling of info after the last use of it.
    SoapNode& in = req.Add("info");
    in.Add("sOldSessionId", info.sOldSessionId);
    in.Add("sMachineName", info.sMachineName);
    in.Add("sUserName", info.sUserName);
    in.Add("sPwd", info.sPwd);
    in.Add("sClientType", info.sClientType);
    SoapNode reply;
    const HRESULT hr = InvokeOperation(req, reply);
    if (hr != kS_OK)
        return hr;
    *result = reply.Bool("Login6Result");
    // Filled apart from *ret and assigned as a whole, so a reply without a ret element resets the
    // caller's struct instead of leaving values from an earlier login in it.
    LoginRetInfo out;
    if (const SoapNode* r = reply.Child("ret")) {
        out.nSessionTimeout = r->Int("nSessionTimeout");
        out.nUserID = r->Int("nUserID");
        out.nUserClientType = r->Int("nUserClientType");
        out.sNewSessionID = r->Text("sNewSessionID");
        out.sSVNVersion = r->Text("sSVNVersion");
        out.bChangePassword = r->Bool("bChangePassword");
        out.bRemoveConfigFileSecurity = r->Bool("bRemoveConfigFileSecurity");
        out.sConfigFileSecurityRemoveStr = r->Text("sConfigFileSecurityRemoveStr");
    }
    *ret = out;
    return hr;
}

// Both out-values are required, and both are written together or not at all.
HRESULT CqvwsuserT::GetPreInfo(bool* result, std::string* sWorkspaceName) {
    if (!result || !sWorkspaceName)
        return kE_POINTER;
    SoapNode reply;
    const HRESULT hr = InvokeOperation(SoapNode("GetPreInfo"), reply);
    if (hr == kS_OK) {
        *result = reply.Bool("GetPreInfoResult");
        *sWorkspaceName = reply.Text("sWorkspaceName");
    }
    return hr;
}

} // namespace qvwsuser

namespace qvwsgen {
namespace {

// A row of the table; with keysOnly the text fields travel as empty elements.
SoapNode NdNode(const char* name, const ap_nd& nd, bool keysOnly) {
    SoapNode n(name);
    n.Add("id", I(nd.id));
    // The element is still added when only keys are sent, so both forms have the same children in
    // the same order. The numeric fields carry their real values either way.
    n.Add("hostnameexpression", keysOnly ? std::string() : nd.hostnameexpression);
    n.Add("isregularexpression", I(nd.isregularexpression));
    n.Add("ipranges", keysOnly ? std::string() : nd.ipranges);
    n.Add("devicetype", I(nd.devicetype));
    n.Add("driverid", keysOnly ? std::string() : nd.driverid);
    return n;
}

} // namespace

// Each stream may hold arbitrary bytes, and Write passes text on as a C string that would end at a
// zero byte; Base64 avoids that. An empty vector sends a request without any streams element.
HRESULT CqvwsgenT::UpsertDrivers(const std::vector<std::string>& streams, bool* result) {
    if (!result)
        return kE_POINTER;
    SoapNode req("UpsertDrivers");
    // An array travels as a sequence of elements carrying the array's name.
    for (const std::string& s : streams)
        req.Add("streams", dataport::ws::Base64Encode(s));
    SoapNode reply;
    const HRESULT hr = InvokeOperation(req, reply);
    if (hr == kS_OK)
        *result = reply.Bool("UpsertDriversResult");
    return hr;
}

// The ids are plain text and travel unencoded, one sDriverIds element for each, in the order
// given.
HRESULT CqvwsgenT::DeleteDrivers(const std::vector<std::string>& sDriverIds, bool* result) {
    if (!result)
        return kE_POINTER;
    SoapNode req("DeleteDrivers");
    for (const std::string& s : sDriverIds)
        req.Add("sDriverIds", s);
    SoapNode reply;
    const HRESULT hr = InvokeOperation(req, reply);
    if (hr == kS_OK)
        *result = reply.Bool("DeleteDriversResult");
    return hr;
}

// Sends the full row, text fields included. Unlike the other row operations, the answer is a
// number rather than a flag.
HRESULT CqvwsgenT::AddNd(const ap_nd& entity, int* result) {
    if (!result)
        return kE_POINTER;
    SoapNode req("AddNd");
    req.Add(NdNode("entity", entity, false));
    SoapNode reply;
    const HRESULT hr = InvokeOperation(req, reply);
    if (hr == kS_OK)
        *result = reply.Int("AddNdResult");
    return hr;
}

// Sends the whole row, not just the changed fields, so the caller must fill in every field of
// entity.
HRESULT CqvwsgenT::ModifyNd(const ap_nd& entity, bool* result) {
    if (!result)
        return kE_POINTER;
    SoapNode req("ModifyNd");
    req.Add(NdNode("entity", entity, false));
    SoapNode reply;
    const HRESULT hr = InvokeOperation(req, reply);
    if (hr == kS_OK)
        *result = reply.Bool("ModifyNdResult");
    return hr;
}

HRESULT CqvwsgenT::DeleteNd(const std::vector<ap_nd>& entites, bool* result) {
    if (!result)
        return kE_POINTER;
    SoapNode req("DeleteNd");
    // Two rows become two sibling entites elements. Their text fields are sent empty, so the rows
    // are told apart by their numeric fields.
    for (const ap_nd& nd : entites)
        req.Add(NdNode("entites", nd, true));
    SoapNode reply;
    const HRESULT hr = InvokeOperation(req, reply);
    if (hr == kS_OK)
        *result = reply.Bool("DeleteNdResult");
    return hr;
}

} // namespace qvwsgen

namespace qvwsbg {

HRESULT CqvwsbgT::GetDeviceBenchmarkDetailLog(int nBeginIndex, int nMaxEntry, bool* result,
                                              std::vector<Device_Benchmark_LogResult>* logResult,
                                              int* nEndIndex) {
    if (!result || !logResult || !nEndIndex)
        return kE_POINTER;
    SoapNode req("GetDeviceBenchmarkDetailLog");
    req.Add("nBeginIndex", I(nBeginIndex));
    req.Add("nMaxEntry", I(nMaxEntry));
    SoapNode reply;
    const HRESULT hr = InvokeOperation(req, reply);
    if (hr != kS_OK)
        return hr;
    *result = reply.Bool("GetDeviceBenchmarkDetailLogResult");
    // Cleared only after a successful call, so on failure the caller keeps the old rows, and on
    // success the new rows replace them rather than being appended.
    logResult->clear();
    for (const SoapNode* d : reply.ChildrenNamed("logResult")) {
        Device_Benchmark_LogResult row;
        row.devicename = d->Text("devicename");
        // The arrays are nested: each logResult element is one device, and its repeated BLogItem
        // children become that row's item and result pairs. A device without items still gives a
        // row.
        for (const SoapNode* it : d->ChildrenNamed("BLogItem"))
            row.BLogItem.push_back({it->Text("Item"), it->Text("Result")});
        logResult->push_back(std::move(row));
    }
    *nEndIndex = reply.Int("nEndIndex");
    return hr;
}

} // namespace qvwsbg

namespace qvwslivedata {

HRESULT CqvwslivedataT::SetConfigFile(const std::string& Name, const std::string& sDev,
                                      const std::string& byTxt, bool* result) {
    if (!result)
        return kE_POINTER;
    SoapNode req("SetConfigFile");
    req.Add("Name", Name);
    req.Add("sDev", sDev);
    // Encoded so that line breaks, zero bytes and non-text characters in the configuration survive
    // the trip through XML.
    req.Add("byTxt", dataport::ws::Base64Encode(byTxt));
    SoapNode reply;
    const HRESULT hr = InvokeOperation(req, reply);
    if (hr == kS_OK)
        *result = reply.Bool("SetConfigFileResult");
    return hr;
}

} // namespace qvwslivedata
