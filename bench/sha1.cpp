// SHA-1 digests against OpenSSL's one-shot SHA1 (both on the processor's SHA instructions
// where it has them); both sides keep the digest of their last timed run, which must be
// the same.
#include "Strevan/Common/sha1.h"

#include "ratioreporter.h"

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// OpenSSL's sha.h declares a function named SHA1 too.
using Sha1 = class SHA1;

// 1 KiB, 64 KiB and 16 MiB. The registrations and the pairs in main both read this array, so a
// further size needs its own Arg on both benchmarks.
const std::int64_t messageSizes[] = {1 << 10, 64 << 10, 16 << 20};

std::vector<std::uint8_t> Message(std::int64_t size)
{
    std::vector<std::uint8_t> message(static_cast<std::size_t>(size));
    // The cast keeps the low eight bits, so the bytes run 7, 138, then 269 - 256 = 13, and repeat
    // after 256. With nothing random in it, both sides hash the same message.
    for (std::size_t k = 0; k < message.size(); ++k)
        message[k] = static_cast<std::uint8_t>(k * 131 + 7);
    return message;
}

void OursSha1(benchmark::State& state)
{
    // Filled before the loop, so the timing leaves it out.
    const std::vector<std::uint8_t> message = Message(state.range(0));
    std::uint8_t digest[Sha1::digestSize] = {};
    for (auto _ : state) {
        // A new object each iteration keeps a digest to one message; its set-up is timed too.
        Sha1 hash;
        hash.Update(message.data(), static_cast<std::uint32_t>(message.size()));
        hash.Final();
        hash.GetDigest(digest);
        benchmark::DoNotOptimize(digest);
    }
    KeepWork(state, WorkDigest().Add(digest));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void OpenSslSha1(benchmark::State& state)
{
    const std::vector<std::uint8_t> message = Message(state.range(0));
    std::uint8_t digest[SHA_DIGEST_LENGTH] = {};
    for (auto _ : state) {
        ::SHA1(message.data(), message.size(), digest);
        benchmark::DoNotOptimize(digest);
    }
    KeepWork(state, WorkDigest().Add(digest));
    // Message bytes times iterations, as on the other side, so the two throughputs compare
    // directly.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

BENCHMARK(OursSha1)->Arg(messageSizes[0])->Arg(messageSizes[1])->Arg(messageSizes[2]);
BENCHMARK(OpenSslSha1)->Arg(messageSizes[0])->Arg(messageSizes[1])->Arg(messageSizes[2]);

} // namespace

int main(int argc, char** argv)
{
    std::vector<BenchmarkPair> pairs;
    // Google Benchmark appends the Arg to the function's name, so 1 << 10 must be spelled
    // "OursSha1/1024" here.
    for (std::int64_t size : messageSizes)
        pairs.push_back({"OursSha1/" + std::to_string(size), "OpenSslSha1/" + std::to_string(size)});
    std::printf("SHA instructions: %s\n", Sha1::ShaInstructionCompression() ? "used" : "absent");
    return RunBenchmarksWithRatios(argc, argv, pairs);
}
