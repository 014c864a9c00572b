#pragma once
// Runs the registered benchmarks with the usual console output, then prints for each
// pair the median time per iteration of ours against the reference's
// ("ours/reference"), over all repetitions, and the spread: the least and greatest
// ratio of the repetitions taken in order (the n-th of ours against the n-th of the
// reference, which ran close together). Unless the command line says otherwise the
// benchmarks run five times each, in random order, so that a busy machine slows both
// sides alike. After the timing it checks what every run kept (keptwork.h) and makes
// the program fail, naming the benchmark, when one kept the wrong work or none, when
// nothing checked it, or when it stopped with an error.
#include "keptwork.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

struct BenchmarkPair {
    std::string ours;
    std::string reference;
    std::string note = {}; // printed behind the ratio, such as what makes the work differ
    bool mainThread = false; // compares the main thread's processor time, not the time that passed
    bool sameWork = true;    // both sides must keep the same work; otherwise ExpectedWork says what each keeps
    double tolerance = 0;    // how far apart, relative, the two sides' kept amounts may lie
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Coloured only on a terminal.
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        std::vector<Run> shown = runs;
        for (Run& run : shown) {
            if (run.run_type == Run::RT_Iteration)
                Record(run);
            run.counters.erase(keptWorkCounter);
        }
        ConsoleReporter::ReportRuns(shown);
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

    // The least and greatest ratio of the repetitions paired in order.
    std::pair<double, double> Spread(const std::string& ours, const std::string& reference) const
    {
        const std::vector<double>& a = seconds_.at(ours);
        const std::vector<double>& b = seconds_.at(reference);
        double least = a[0] / b[0], greatest = least;
        for (std::size_t i = 1; i < std::min(a.size(), b.size()); ++i) {
            least = std::min(least, a[i] / b[i]);
            greatest = std::max(greatest, a[i] / b[i]);
        }
        return {least, greatest};
    }

    void PrintRatios(const std::vector<BenchmarkPair>& pairs) const
    {
        std::printf("\nMedian time per iteration, ours/reference, and the spread over repetitions:\n");
        for (const BenchmarkPair& pair : pairs) {
            const std::string ours = pair.mainThread ? MainThread(pair.ours) : pair.ours;
            const std::string reference = pair.mainThread ? MainThread(pair.reference) : pair.reference;
            const double oursMedian = Median(ours);
            const double referenceMedian = Median(reference);
            if (oursMedian == 0 || referenceMedian == 0)
                continue; // filtered out
            const auto [least, greatest] = Spread(ours, reference);
            std::printf("  %-36s / %-32s = %8.3f  (%.3f-%.3f, %zu runs)%s%s\n", ours.c_str(), reference.c_str(),
                        oursMedian / referenceMedian, least, greatest, seconds_.at(ours).size(),
                        pair.note.empty() ? "" : "  ", pair.note.c_str());
        }
    }

    // Every benchmark that ran without error kept, in each repetition, work that was not
    // nothing and the same as the other side of its pair kept (within the pair's
    // tolerance) or what it was expected to keep; prints each failure with the names.
    bool CheckWork(const std::vector<BenchmarkPair>& pairs, const std::vector<ExpectedWork>& expected) const
    {
        bool passed = true;
        const auto fail = [&passed](const std::string& names, const std::string& why) {
            std::printf("FAILED %s: %s\n", names.c_str(), why.c_str());
            passed = false;
        };
        // Whether every repetition of the benchmark kept work within tolerance of work.
        const auto keptNear = [this](const std::string& name, double work, double tolerance) {
            const std::vector<double>& works = kept_.at(name);
            return std::all_of(works.begin(), works.end(), [&](double kept) {
                return std::fabs(kept - work) <= tolerance * std::fabs(work);
            });
        };
        for (const auto& [name, message] : errors_)
            fail(name, "stopped with an error: " + message);
        std::set<std::string> madeNothing, checked;
        for (const auto& [name, works] : kept_)
            if (std::find(works.begin(), works.end(), 0.0) != works.end()) {
                fail(name, "its timed run made nothing");
                madeNothing.insert(name);
            }
        std::set<std::pair<std::string, std::string>> compared;
        for (const BenchmarkPair& pair : pairs) {
            if (!pair.sameWork || !kept_.contains(pair.ours) || !kept_.contains(pair.reference))
                continue;
            checked.insert(pair.ours);
            checked.insert(pair.reference);
            if (madeNothing.contains(pair.ours) || madeNothing.contains(pair.reference) ||
                !compared.insert({pair.ours, pair.reference}).second)
                continue;
            const double reference = kept_.at(pair.reference).front();
            if (!keptNear(pair.reference, reference, pair.tolerance) || !keptNear(pair.ours, reference, pair.tolerance))
                fail(pair.ours + " / " + pair.reference, "the two sides' timed runs made different work (" +
                                                             Text(kept_.at(pair.ours).front()) + " and " +
                                                             Text(reference) + ")");
        }
        for (const ExpectedWork& work : expected) {
            if (!kept_.contains(work.benchmark))
                continue;
            checked.insert(work.benchmark);
            if (!madeNothing.contains(work.benchmark) && !keptNear(work.benchmark, work.work, work.tolerance))
                fail(work.benchmark, "its timed run made " + Text(kept_.at(work.benchmark).front()) + ", not " +
                                         Text(work.work));
        }
        for (const auto& [name, works] : kept_)
            if (!checked.contains(name) && !madeNothing.contains(name))
                fail(name, "nothing checked what it made (did the other side of its pair run?)");
        return passed;
    }

private:
    static std::string MainThread(const std::string& name) { return name + " (main thread)"; }

    static std::string Text(double work)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.17g", work);
        return text;
    }

    void Record(const Run& run)
    {
        if (run.error_occurred) {
            errors_[run.benchmark_name()] = run.error_message;
            return;
        }
        const double unit = benchmark::GetTimeUnitMultiplier(run.time_unit);
        seconds_[run.benchmark_name()].push_back(run.GetAdjustedRealTime() / unit);
        seconds_[MainThread(run.benchmark_name())].push_back(run.GetAdjustedCPUTime() / unit);
        const auto found = run.counters.find(keptWorkCounter);
        kept_[run.benchmark_name()].push_back(found == run.counters.end() ? 0.0 : found->second.value);
    }

    std::map<std::string, std::vector<double>> seconds_;
    std::map<std::string, std::vector<double>> kept_;      // what each repetition kept; 0: nothing
    std::map<std::string, std::string> errors_;            // the benchmarks that stopped, with why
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

// After the timing the kept work is checked, then check (if any), which compares the
// two sides afresh where that says more; any failure makes the program fail.
inline int RunBenchmarksWithRatios(int argc, char** argv, const std::vector<BenchmarkPair>& pairs,
                                   const std::vector<ExpectedWork>& expected = {},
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
    const bool kept = reporter.CheckWork(pairs, expected);
    const bool same = !check || check();
    if (!same)
        std::printf("FAILED: the two sides did not do the same work\n");
    if (!kept || !same) {
        std::printf("CHECK FAILED\n");
        return 1;
    }
    return 0;
}
