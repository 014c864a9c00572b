#pragma once
// Runs the registered benchmarks with the usual console output, then prints for each
// pair how long ours takes per iteration against the reference ("ours/reference").
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

struct BenchmarkPair {
    std::string ours;
    std::string reference;
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Coloured only on a terminal.
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                seconds_[run.benchmark_name()] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios(const std::vector<BenchmarkPair>& pairs) const
    {
        std::printf("\nTime per iteration, ours/reference:\n");
        for (const BenchmarkPair& pair : pairs) {
            const auto ours = seconds_.find(pair.ours);
            const auto reference = seconds_.find(pair.reference);
            if (ours == seconds_.end() || reference == seconds_.end())
                continue; // filtered out
            std::printf("  %-36s / %-36s = %8.3f\n", pair.ours.c_str(), pair.reference.c_str(),
                        ours->second / reference->second);
        }
    }

private:
    std::map<std::string, double> seconds_;
};

inline int RunBenchmarksWithRatios(int argc, char** argv, const std::vector<BenchmarkPair>& pairs)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios(pairs);
    benchmark::Shutdown();
    return 0;
}
