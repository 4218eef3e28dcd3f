// SOAP reply and fault parsing as a web-service call meets them, over a
// transport that hands the client bytes (no sockets): the status, the
// "qvz1" encoding, the envelope or fault, the error number and the error
// text. Input form: see WireInputs.h.
// Seeds: fuzz/wire/seeds/soap (replies and faults of the transport tests'
// peer, libs/dataport/ws/tests/peer) and fuzz/regressions/soap.
#include "WireInputs.h"

#include "dataport/ws/SoapEnvelope.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    wirefuzz::InstallRuntime(wirefuzz::kFuzzInflateLimit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const wirefuzz::SoapOutcome outcome = wirefuzz::FeedSoapReply(data, size);
    // A failure always leaves a text to show.
    if ((outcome.taken != dataport::ws::kS_OK || outcome.read != dataport::ws::kS_OK) &&
        outcome.errorText.empty())
        std::abort();
    // The envelope readers on the plain text as well.
    if (size > 1) {
        const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
        dataport::ws::ReplyFault why;
        if (!dataport::ws::ReadEnvelopeBody(text, wirefuzz::kFuzzDepth, &why) && why.text.empty())
            std::abort();
        why = {};
        if (!dataport::ws::ReadFault(text, &why) && why.text.empty())
            std::abort();
    }
    return 0;
}
