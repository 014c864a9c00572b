// Every checked-in input of every fuzz target, run once through the target: the seeds
// and each input that once found a fault.
#include "fuzztarget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

// Read by AddressSanitizer at start-up: an allocation above 512 MB ends the run, as the
// fuzzer's memory limit does.
extern "C" const char* __asan_default_options() { return "detect_leaks=1:max_allocation_size_mb=512"; }

namespace {

struct CorpusInput {
    fuzz::TargetFunction target;
    std::string targetName;
    std::filesystem::path file;
};

std::vector<CorpusInput> AllInputs()
{
    // In the order of their names.
    std::vector<fuzz::RegisteredTarget> targets = fuzz::RegisteredTargets();
    std::sort(targets.begin(), targets.end(), [](const fuzz::RegisteredTarget& a, const fuzz::RegisteredTarget& b) {
        return std::string_view(a.name) < std::string_view(b.name);
    });
    std::vector<CorpusInput> inputs;
    for (const fuzz::RegisteredTarget& target : targets) {
        const std::filesystem::path folder = std::filesystem::path(TESTS_SOURCE_DIR) / "fuzz/corpus" / target.name;
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const auto& file : files)
            inputs.push_back({target.function, target.name, file});
    }
    return inputs;
}

std::string TestName(const testing::TestParamInfo<CorpusInput>& info)
{
    std::string name = info.param.targetName + "_" + info.param.file.filename().string();
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

class FuzzCorpus : public testing::TestWithParam<CorpusInput> {};

TEST_P(FuzzCorpus, RunsWithoutFinding)
{
    std::ifstream stream(GetParam().file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(stream), {}};
    GetParam().target(fuzz::Bytes(bytes.data(), bytes.size()));
}

INSTANTIATE_TEST_SUITE_P(Replay, FuzzCorpus, testing::ValuesIn(AllInputs()), TestName);

} // namespace
