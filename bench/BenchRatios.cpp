#include "BenchRatios.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

#include <unistd.h>

namespace {
// Keeps each benchmark's time per iteration as the console shows it: the
// median when repeated, else the single run.
class CollectingReporter : public benchmark::ConsoleReporter
{
public:
    explicit CollectingReporter(bool color)
        : ConsoleReporter(color ? OO_ColorTabular : OO_Tabular)
    {
    }

    std::map<std::string, double> seconds;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (!median && !single)
                continue;
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty())
                name += "/" + run.run_name.args;
            seconds[name] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
    }
};

bool hasFlag(int argc, char** argv, const std::string& flag)
{
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]).rfind(flag, 0) == 0)
            return true;
    }
    return false;
}
} // namespace

std::string formatDuration(double seconds)
{
    const char* unit = "s";
    double value = seconds;
    if (seconds < 1e-6) {
        value = seconds * 1e9;
        unit = "ns";
    } else if (seconds < 1e-3) {
        value = seconds * 1e6;
        unit = "µs";
    } else if (seconds < 1) {
        value = seconds * 1e3;
        unit = "ms";
    }
    char text[64];
    std::snprintf(text, sizeof text,
        value < 10        ? "%.2f %s"
            : value < 100 ? "%.1f %s"
                          : "%.0f %s",
        value, unit);
    return text;
}

int runWithRatios(int argc, char** argv, const std::vector<BenchRatio>& ratios)
{
    // The machine is shared and noisy: medians of interleaved repetitions
    // unless the caller says otherwise.
    std::vector<std::string> defaults;
    if (!hasFlag(argc, argv, "--benchmark_repetitions"))
        defaults.push_back("--benchmark_repetitions=5");
    if (!hasFlag(argc, argv, "--benchmark_enable_random_interleaving"))
        defaults.push_back("--benchmark_enable_random_interleaving=true");
    if (!hasFlag(argc, argv, "--benchmark_report_aggregates_only"))
        defaults.push_back("--benchmark_report_aggregates_only=true");
    std::vector<char*> args(argv, argv + argc);
    for (std::string& flag : defaults)
        args.push_back(flag.data());
    int count = int(args.size());
    args.push_back(nullptr);

    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    // A reporter of our own does not follow --benchmark_color by itself.
    const bool color = isatty(STDOUT_FILENO) && !hasFlag(argc, argv, "--benchmark_color=false");
    CollectingReporter reporter(color);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n");
    for (const BenchRatio& r : ratios) {
        const auto ours = reporter.seconds.find(r.ours);
        const auto floor = reporter.seconds.find(r.floor);
        if (ours == reporter.seconds.end() || floor == reporter.seconds.end() || floor->second <= 0)
            continue;
        const double ratio = ours->second / floor->second;
        char goal[32] = "none";
        if (r.goal > 0)
            std::snprintf(goal, sizeof goal, "<= %g", r.goal);
        const char* met = r.goal <= 0 ? "-" : ratio <= r.goal ? "yes" : "NO";
        std::printf("RATIO|%s|%s|%s|%.2f|%s|%s\n", r.figure.c_str(), formatDuration(ours->second).c_str(),
            formatDuration(floor->second).c_str(), ratio, goal, met);
    }
    return 0;
}
