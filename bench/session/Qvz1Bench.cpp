// Throughput of the "qvz1" body encoding on a 1 MiB SOAP envelope, beside a
// plain one-shot zlib deflate and inflate of the same bytes.
#include "dataport/ws/SoapEnvelope.h"
#include "dataport/ws/zlibpoc.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <string>

namespace {

// Built once, on the first call, and then shared. The benchmarks fetch it before their timed
// loops, so building it is in no figure.
const std::string& Envelope() {
    static const std::string text = [] {
        dataport::ws::SoapNode op("UpsertDrivers");
        dataport::ws::SoapNode& arr = op.Add("streams");
        std::string envelope;
        // The size is only refreshed on every 512th row, because writing the envelope serializes
        // all rows so far; doing that per row would make the cost grow with the square of the row
        // count.
        for (int i = 0; envelope.size() < (1u << 20); ++i) {
            arr.Add("row", "interface GigabitEthernet0/" + std::to_string(i % 48) + " ip address 10." +
                               std::to_string(i % 250) + ".0.1 255.255.255.0 description uplink-" +
                               std::to_string(i));
            if (i % 512 == 0)
                envelope = dataport::ws::WriteEnvelope(op, "urn:bench");
        }
        envelope = dataport::ws::WriteEnvelope(op, "urn:bench");
        // Cut to exactly 1,048,576 bytes, usually in the middle of the markup; nothing here parses
        // it as XML afterwards.
        envelope.resize(1u << 20);
        return envelope;
    }();
    return text;
}

// `in` is the plain size for decoding as well, so the throughput of both directions compares
// directly. The ratio is packed over plain: 0.1 means a tenth of the size.
void Report(benchmark::State& state, std::size_t in, std::size_t out) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(in));
    state.counters["ratio"] = static_cast<double>(out) / static_cast<double>(in);
}

void BM_Qvz1Encode(benchmark::State& state) {
    const std::string& text = Envelope();
    std::size_t out = 0;
    for (auto _ : state) {
        auto packed = dataport::ws::Qvz1Encode(text);
        out = packed->size();
        benchmark::DoNotOptimize(packed);
    }
    Report(state, text.size(), out);
}

void BM_Qvz1Decode(benchmark::State& state) {
    const std::string& text = Envelope();
    // Packed once outside the loop, so only decoding is timed.
    const std::string packed = *dataport::ws::Qvz1Encode(text);
    for (auto _ : state) {
        auto plain = dataport::ws::Qvz1Decode(packed);
        benchmark::DoNotOptimize(plain);
    }
    Report(state, text.size(), packed.size());
}

void BM_ZlibCompress(benchmark::State& state) {
    const std::string& text = Envelope();
    // compressBound gives the worst-case size, so the output always fits. The buffer is allocated
    // once and reused by every iteration.
    std::string out(compressBound(text.size()), '\0');
    uLongf len = 0;
    for (auto _ : state) {
        // compress2 takes the capacity in `len` and leaves the packed size there. Without this
        // reset, the second iteration would offer only the size of the first result as room.
        len = out.size();
        compress2(reinterpret_cast<Bytef*>(out.data()), &len, reinterpret_cast<const Bytef*>(text.data()),
                  text.size(), Z_DEFAULT_COMPRESSION);
        benchmark::DoNotOptimize(out.data());
    }
    Report(state, text.size(), len);
}

void BM_ZlibUncompress(benchmark::State& state) {
    const std::string& text = Envelope();
    std::string packed(compressBound(text.size()), '\0');
    uLongf len = packed.size();
    compress2(reinterpret_cast<Bytef*>(packed.data()), &len, reinterpret_cast<const Bytef*>(text.data()),
              text.size(), Z_DEFAULT_COMPRESSION);
    // Trimmed to the bytes really written, because packed.size() is the input length for
    // uncompress and also feeds the ratio.
    packed.resize(len);
    std::string out(text.size(), '\0');
    for (auto _ : state) {
        // Also capacity in, size out, so it is set anew for each iteration; the plain size is
        // known, so the buffer fits exactly.
        uLongf outLen = out.size();
        uncompress(reinterpret_cast<Bytef*>(out.data()), &outLen,
                   reinterpret_cast<const Bytef*>(packed.data()), packed.size());
        benchmark::DoNotOptimize(out.data());
    }
    Report(state, text.size(), packed.size());
}

} // namespace

BENCHMARK(BM_Qvz1Encode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Qvz1Decode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibCompress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibUncompress)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
