// What the benchmark programs share: the rows of the table that scripts/bench prints, a Google
// Benchmark run whose medians come back to the caller, and the process's memory figures.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace bench {

// A 60 Hz frame, and the share of it a frame of game logic may take.
inline constexpr double kFrameBudgetMicroseconds = 1e6 / 60;
inline constexpr double kLogicBudgetMicroseconds = kFrameBudgetMicroseconds / 100;
inline constexpr const char* kLogicBudgetGoal = "< 166 us (1% of 60 Hz)";

// One row of the table, as one tab-separated line on standard output: name, measure, value, goal,
// and whether the goal holds ("yes", "no", or "-" for a figure without a goal).
void PrintRow(std::string_view name, std::string_view measure, std::string_view value, std::string_view goal,
              std::string_view holds);
inline const char* YesNo(bool holds) { return holds ? "yes" : "no"; }

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// "12.34 us", "1.20 ms", "850 ns": a duration in seconds, in the unit that reads best.
std::string Duration(double seconds);
// "3.25 MiB": a size in bytes.
std::string Bytes(double bytes);

struct BenchmarkResult {
    double cpuSeconds = 0; // per iteration, the median of the repetitions
    double realSeconds = 0;
    std::map<std::string, double> counters; // medians too
};

// Runs the registered Google Benchmarks with the given command-line flags (the program's own, in
// argv form) and hands back each benchmark's medians by name, printing nothing.
std::map<std::string, BenchmarkResult> RunBenchmarksQuietly(int argc, char** argv);

// The end of every benchmark's main(): `--rows` prints the table rows through `rows` (given the
// arguments with `--rows` taken out), anything else runs Google Benchmark as usual.
int RunMain(int argc, char** argv, int (*rows)(int argc, char** argv));

// The frames a callgrind run measures. Kept out of line under this name, so that a profile can
// collect inside it alone (valgrind --collect-atstart=no --toggle-collect='*MeasuredFrames*').
[[gnu::noinline]] void MeasuredFrames(int frames, void (*frame)(void*), void* context);

// Resident memory now, and the most it has been since the process started, in bytes.
double ResidentBytes();
double PeakResidentBytes();

} // namespace bench
