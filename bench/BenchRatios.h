#pragma once

#include <string>
#include <vector>

// A figure of ours set against a floor or a peer measured in the same run:
// the ratio of their times per iteration (median over repetitions).
struct BenchRatio
{
    std::string figure;
    std::string ours; // benchmark name, with its argument: "BM_Load/10000"
    std::string floor;
    // The ratio should be at most this; 0 when no goal is set.
    double goal = 0;
};

// Runs the benchmarks chosen on the command line (Google Benchmark flags;
// by default 5 repetitions, randomly interleaved, medians only), then prints
// one line per ratio whose two benchmarks ran:
//   RATIO|figure|ours|floor|ratio|goal|met
// Returns the process exit code.
int runWithRatios(int argc, char** argv, const std::vector<BenchRatio>& ratios);

// A duration in seconds as "1.23 ms".
std::string formatDuration(double seconds);
