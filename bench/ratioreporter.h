#pragma once
// Runs the registered benchmarks with the usual console output, then prints for each
// pair the median time per iteration of ours against the reference's
// ("ours/reference"), over all repetitions. Unless the command line says otherwise the
// benchmarks run five times each, in random order, so that a busy machine slows both
// sides alike. A check given to the runner is made after the timing: it tells whether
// both sides did the same work.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

struct BenchmarkPair {
    std::string ours;
    std::string reference;
    std::string note = {}; // printed behind the ratio, such as what makes the work differ
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Coloured only on a terminal.
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                seconds_[run.benchmark_name()].push_back(run.GetAdjustedRealTime() /
                                                         benchmark::GetTimeUnitMultiplier(run.time_unit));
        ConsoleReporter::ReportRuns(runs);
    }

    // Median seconds per iteration over the repetitions; 0 when the benchmark did not run.
    double Median(const std::string& name) const
    {
        const auto found = seconds_.find(name);
        if (found == seconds_.end() || found->second.empty())
            return 0;
        std::vector<double> times = found->second;
        std::sort(times.begin(), times.end());
        const std::size_t middle = times.size() / 2;
        return times.size() % 2 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
    }

    void PrintRatios(const std::vector<BenchmarkPair>& pairs) const
    {
        std::printf("\nMedian time per iteration, ours/reference:\n");
        for (const BenchmarkPair& pair : pairs) {
            const double ours = Median(pair.ours);
            const double reference = Median(pair.reference);
            if (ours == 0 || reference == 0)
                continue; // filtered out
            std::printf("  %-36s / %-32s = %8.3f  (%zu runs)%s%s\n", pair.ours.c_str(), pair.reference.c_str(),
                        ours / reference, seconds_.at(pair.ours).size(), pair.note.empty() ? "" : "  ",
                        pair.note.c_str());
        }
    }

private:
    std::map<std::string, std::vector<double>> seconds_;
};

// The arguments with five interleaved repetitions added unless they choose their own.
inline std::vector<char*> WithRepetitions(int argc, char** argv)
{
    static char repetitions[] = "--benchmark_repetitions=5";
    static char interleaving[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> arguments(argv, argv + argc);
    const bool chosen = std::any_of(arguments.begin(), arguments.end(), [](const char* argument) {
        return std::strncmp(argument, "--benchmark_repetitions", 23) == 0;
    });
    if (!chosen) {
        arguments.push_back(repetitions);
        arguments.push_back(interleaving);
    }
    arguments.push_back(nullptr);
    return arguments;
}

// check (if any) runs after the timing; a false result is reported and makes the
// program fail.
inline int RunBenchmarksWithRatios(int argc, char** argv, const std::vector<BenchmarkPair>& pairs,
                                   const std::function<bool()>& check = {})
{
    std::vector<char*> arguments = WithRepetitions(argc, argv);
    int count = static_cast<int>(arguments.size()) - 1;
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios(pairs);
    benchmark::Shutdown();
    if (check && !check()) {
        std::printf("CHECK FAILED: the two sides did not do the same work\n");
        return 1;
    }
    return 0;
}
