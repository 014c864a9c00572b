// The cipher's throughput and key schedule against OpenSSL's plain RC4. The stream
// pairs do the same work (after the timing both ciphers are started from one state and
// must give the same bytes). The key-schedule pairs do not: ours runs the key pass 256
// times in a row, OpenSSL's once, so their ratio is about 256 by design, not a defect.
#include "Strevan/Common/rc4cipher.h"

#include "ratioreporter.h"

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/rc4.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t cryptSize = 64 << 10;
const std::int64_t entryCounts[] = {1000, 10000};

std::vector<std::uint8_t> Data(std::size_t size)
{
    std::vector<std::uint8_t> data(size);
    for (std::size_t k = 0; k < size; ++k)
        data[k] = static_cast<std::uint8_t>(k * 29 + 1);
    return data;
}

// The key of entry n, shaped like a file name inside the archive.
std::string EntryKey(std::int64_t n)
{
    char key[48];
    const int length = std::snprintf(key, sizeof key, "media\\scenes\\scene%05lld.png", static_cast<long long>(n));
    return std::string(key, static_cast<std::size_t>(length));
}

const std::uint8_t* Bytes(const std::string& text) { return reinterpret_cast<const std::uint8_t*>(text.data()); }

// Both sides encipher in place from the same keyed state.
void OursCrypt(benchmark::State& state)
{
    std::vector<std::uint8_t> data = Data(static_cast<std::size_t>(state.range(0)));
    Rc4Cipher cipher;
    cipher.SetKey(data.data(), 16, 0);
    for (auto _ : state) {
        cipher.Crypt(data.data(), static_cast<std::uint32_t>(data.size()));
        benchmark::DoNotOptimize(data.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Separate input and output, as the start-up code uses it.
void OursCrypt2(benchmark::State& state)
{
    const std::vector<std::uint8_t> in = Data(static_cast<std::size_t>(state.range(0)));
    std::vector<std::uint8_t> out(in.size());
    Rc4Cipher cipher;
    cipher.SetKey(in.data(), 16, 0);
    for (auto _ : state) {
        cipher.Crypt2(in.data(), out.data(), static_cast<std::uint32_t>(in.size()));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void OpenSslRc4(benchmark::State& state)
{
    std::vector<std::uint8_t> data = Data(static_cast<std::size_t>(state.range(0)));
    RC4_KEY key;
    RC4_set_key(&key, 16, data.data());
    for (auto _ : state) {
        RC4(&key, data.size(), data.data(), data.data());
        benchmark::DoNotOptimize(data.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Both ciphers from our keyed state must write the same stream.
bool SameStream()
{
    const std::vector<std::uint8_t> in = Data(static_cast<std::size_t>(cryptSize));
    Rc4Cipher ours;
    ours.SetKey(in.data(), 16, 255);
    RC4_KEY reference;
    reference.x = ours.i;
    reference.y = ours.j;
    for (int k = 0; k < 256; ++k)
        reference.data[k] = static_cast<RC4_INT>(ours.S[k]);
    std::vector<std::uint8_t> oursOut(in.size()), referenceOut(in.size());
    ours.Crypt2(in.data(), oursOut.data(), static_cast<std::uint32_t>(in.size()));
    RC4(&reference, in.size(), in.data(), referenceOut.data());
    return oursOut == referenceOut;
}

// One SetKey (256 key passes); the argument is the drop.
void OursSetKey(benchmark::State& state)
{
    const std::string key = EntryKey(1);
    Rc4Cipher cipher;
    for (auto _ : state) {
        cipher.SetKey(Bytes(key), static_cast<std::uint32_t>(key.size()), static_cast<std::uint32_t>(state.range(0)));
        benchmark::DoNotOptimize(cipher.S);
    }
}

// One plain RC4 key pass.
void OpenSslSetKey(benchmark::State& state)
{
    const std::string key = EntryKey(1);
    RC4_KEY schedule;
    for (auto _ : state) {
        RC4_set_key(&schedule, static_cast<int>(key.size()), Bytes(key));
        benchmark::DoNotOptimize(schedule);
    }
}

// Keys one cipher per entry, as reading every entry of an archive does; drop 255
// (256 passes against OpenSSL's one).
void OursKeyEntries(benchmark::State& state)
{
    std::vector<std::string> keys;
    for (std::int64_t n = 0; n < state.range(0); ++n)
        keys.push_back(EntryKey(n));
    Rc4Cipher cipher;
    for (auto _ : state)
        for (const std::string& key : keys) {
            cipher.SetKey(Bytes(key), static_cast<std::uint32_t>(key.size()), 255);
            benchmark::DoNotOptimize(cipher.S);
        }
}

void OpenSslKeyEntries(benchmark::State& state)
{
    std::vector<std::string> keys;
    for (std::int64_t n = 0; n < state.range(0); ++n)
        keys.push_back(EntryKey(n));
    RC4_KEY schedule;
    for (auto _ : state)
        for (const std::string& key : keys) {
            RC4_set_key(&schedule, static_cast<int>(key.size()), Bytes(key));
            benchmark::DoNotOptimize(schedule);
        }
}

BENCHMARK(OursCrypt)->Arg(cryptSize);
BENCHMARK(OursCrypt2)->Arg(cryptSize);
BENCHMARK(OpenSslRc4)->Arg(cryptSize);
BENCHMARK(OursSetKey)->Arg(0)->Arg(255)->Unit(benchmark::kMicrosecond);
BENCHMARK(OpenSslSetKey)->Unit(benchmark::kMicrosecond);
BENCHMARK(OursKeyEntries)->Arg(entryCounts[0])->Arg(entryCounts[1])->Unit(benchmark::kMillisecond);
BENCHMARK(OpenSslKeyEntries)->Arg(entryCounts[0])->Arg(entryCounts[1])->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const std::string crypt = "/" + std::to_string(cryptSize);
    const std::string passes = "256 key passes against 1: about 256 by design";
    std::vector<BenchmarkPair> pairs = {
        {"OursCrypt" + crypt, "OpenSslRc4" + crypt},
        {"OursCrypt2" + crypt, "OpenSslRc4" + crypt},
        {"OursSetKey/0", "OpenSslSetKey", passes},
        {"OursSetKey/255", "OpenSslSetKey", passes},
    };
    for (std::int64_t count : entryCounts)
        pairs.push_back({"OursKeyEntries/" + std::to_string(count), "OpenSslKeyEntries/" + std::to_string(count), passes});
    return RunBenchmarksWithRatios(argc, argv, pairs, SameStream);
}
