// The cipher's throughput and key schedule against OpenSSL's plain RC4. The stream
// pairs do the same work: each run enciphers from one keyed state of ours, and both
// sides keep the state their last run left, which must be the same (and after the
// timing both ciphers, started from that state, must give the same bytes). The
// key-schedule pairs do not: ours runs the key pass 256 times in a row, OpenSSL's once,
// so their ratio is about 256 by design, not a defect; each side keeps the state its last
// keying left, which must be the one a keying made beforehand leaves.
#include "Strevan/Common/rc4cipher.h"

#include "cipherstate.h"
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

// OpenSSL's state as ours would hold it.
WorkDigest CipherState(const RC4_KEY& key)
{
    Rc4Cipher same;
    for (int k = 0; k < 256; ++k)
        same.S[k] = static_cast<std::uint32_t>(key.data[k]);
    same.i = static_cast<std::uint32_t>(key.x);
    same.j = static_cast<std::uint32_t>(key.y);
    return CipherState(same);
}

// Ours keyed from the first 16 bytes of the data.
Rc4Cipher KeyedCipher(const std::vector<std::uint8_t>& data)
{
    Rc4Cipher cipher;
    cipher.SetKey(data.data(), 16, 0);
    return cipher;
}

// OpenSSL's cipher in the state of ours.
RC4_KEY SameKey(const Rc4Cipher& cipher)
{
    RC4_KEY key;
    key.x = cipher.i;
    key.y = cipher.j;
    for (int k = 0; k < 256; ++k)
        key.data[k] = static_cast<RC4_INT>(cipher.S[k]);
    return key;
}

// Both sides encipher in place, each run from the same keyed state.
void OursCrypt(benchmark::State& state)
{
    std::vector<std::uint8_t> data = Data(static_cast<std::size_t>(state.range(0)));
    const Rc4Cipher keyed = KeyedCipher(data);
    Rc4Cipher cipher = keyed;
    for (auto _ : state) {
        cipher = keyed;
        cipher.Crypt(data.data(), static_cast<std::uint32_t>(data.size()));
        benchmark::DoNotOptimize(data.data());
    }
    KeepWork(state, CipherState(cipher));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Separate input and output, as the start-up code uses it.
void OursCrypt2(benchmark::State& state)
{
    const std::vector<std::uint8_t> in = Data(static_cast<std::size_t>(state.range(0)));
    std::vector<std::uint8_t> out(in.size());
    const Rc4Cipher keyed = KeyedCipher(in);
    Rc4Cipher cipher = keyed;
    for (auto _ : state) {
        cipher = keyed;
        cipher.Crypt2(in.data(), out.data(), static_cast<std::uint32_t>(in.size()));
        benchmark::DoNotOptimize(out.data());
    }
    KeepWork(state, CipherState(cipher));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void OpenSslRc4(benchmark::State& state)
{
    std::vector<std::uint8_t> data = Data(static_cast<std::size_t>(state.range(0)));
    const RC4_KEY keyed = SameKey(KeyedCipher(data));
    RC4_KEY key = keyed;
    for (auto _ : state) {
        key = keyed;
        RC4(&key, data.size(), data.data(), data.data());
        benchmark::DoNotOptimize(data.data());
    }
    KeepWork(state, CipherState(key));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Both ciphers from our keyed state must write the same stream.
bool SameStream()
{
    const std::vector<std::uint8_t> in = Data(static_cast<std::size_t>(cryptSize));
    Rc4Cipher ours;
    ours.SetKey(in.data(), 16, 255);
    RC4_KEY reference = SameKey(ours);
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
    KeepWork(state, CipherState(cipher));
}

// One plain RC4 key pass.
void OpenSslSetKey(benchmark::State& state)
{
    const std::string key = EntryKey(1);
    RC4_KEY schedule{};
    for (auto _ : state) {
        RC4_set_key(&schedule, static_cast<int>(key.size()), Bytes(key));
        benchmark::DoNotOptimize(schedule);
    }
    KeepWork(state, CipherState(schedule));
}

// Keys one cipher per entry, as reading every entry of an archive does; drop 255
// (256 passes against OpenSSL's one). Each side keeps the state of the last entry's key.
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
    KeepWork(state, CipherState(cipher));
}

void OpenSslKeyEntries(benchmark::State& state)
{
    std::vector<std::string> keys;
    for (std::int64_t n = 0; n < state.range(0); ++n)
        keys.push_back(EntryKey(n));
    RC4_KEY schedule{};
    for (auto _ : state)
        for (const std::string& key : keys) {
            RC4_set_key(&schedule, static_cast<int>(key.size()), Bytes(key));
            benchmark::DoNotOptimize(schedule);
        }
    KeepWork(state, CipherState(schedule));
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
        {.ours = "OursSetKey/0", .reference = "OpenSslSetKey", .note = passes, .sameWork = false},
        {.ours = "OursSetKey/255", .reference = "OpenSslSetKey", .note = passes, .sameWork = false},
    };
    // The states a keying made beforehand leaves.
    const auto ours = [](std::int64_t entry, std::uint32_t drop) {
        const std::string key = EntryKey(entry);
        Rc4Cipher cipher;
        cipher.SetKey(Bytes(key), static_cast<std::uint32_t>(key.size()), drop);
        return CipherState(cipher).Value();
    };
    const auto openSsl = [](std::int64_t entry) {
        const std::string key = EntryKey(entry);
        RC4_KEY schedule{};
        RC4_set_key(&schedule, static_cast<int>(key.size()), Bytes(key));
        return CipherState(schedule).Value();
    };
    std::vector<ExpectedWork> expected = {
        {"OursSetKey/0", ours(1, 0)}, {"OursSetKey/255", ours(1, 255)}, {"OpenSslSetKey", openSsl(1)}};
    for (std::int64_t count : entryCounts) {
        const std::string oursName = "OursKeyEntries/" + std::to_string(count);
        const std::string openSslName = "OpenSslKeyEntries/" + std::to_string(count);
        pairs.push_back({.ours = oursName, .reference = openSslName, .note = passes, .sameWork = false});
        expected.push_back({oursName, ours(count - 1, 255)});
        expected.push_back({openSslName, openSsl(count - 1)});
    }
    return RunBenchmarksWithRatios(argc, argv, pairs, expected, SameStream);
}
