/*
 * Formats and prints table rows, runs Google Benchmark with a reporter that gathers figures
 * instead of printing them, and reads the process's memory use from Linux. RunMain picks the path:
 * with "--rows" first, control goes to the caller's rows function, which can get medians from
 * RunBenchmarksQuietly and print them through Format and PrintRow; otherwise the library reports
 * as usual.
 */
#include "bench_common.h"
#include <cstring>

#include <benchmark/benchmark.h>

#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace bench {

void PrintRow(std::string_view name, std::string_view measure, std::string_view value, std::string_view goal,
              std::string_view holds) {
    std::cout << name << '\t' << measure << '\t' << value << '\t' << goal << '\t' << holds << std::endl;
}

std::string Format(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    // The analyzer loses va_start's effect on the way into std::vsnprintf.
    std::vsnprintf(buffer, sizeof buffer, format, args); // NOLINT(clang-analyzer-valist.Uninitialized)
    va_end(args);
    return buffer;
}

// The unit is chosen before rounding: 0.0025 s prints as "2.50 ms", while 999.7 ns prints as "1000
// ns".
std::string Duration(double seconds) {
    if (seconds < 1e-6) return Format("%.0f ns", seconds * 1e9);
    if (seconds < 1e-3) return Format("%.2f us", seconds * 1e6);
    if (seconds < 1) return Format("%.2f ms", seconds * 1e3);
    return Format("%.2f s", seconds);
}

std::string Bytes(double bytes) {
    if (bytes < 1024 * 1024) return Format("%.1f KiB", bytes / 1024);
    return Format("%.2f MiB", bytes / (1024 * 1024));
}

namespace {

double ToSeconds(double value, benchmark::TimeUnit unit) {
    switch (unit) {
    case benchmark::kNanosecond: return value * 1e-9;
    case benchmark::kMicrosecond: return value * 1e-6;
    case benchmark::kMillisecond: return value * 1e-3;
    case benchmark::kSecond: return value;
    }
    return value;
}

// Keeps the median of every benchmark, or its only run when there is no repetition.
class CollectingReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                std::cerr << run.benchmark_name() << ": " << run.error_message << "\n";
                continue;
            }
            // With five repetitions the single runs fail both tests and only the "median"
            // aggregate is kept, so mean and deviation never overwrite it.
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (!median && !single) continue;
            // The key leaves out suffixes such as the minimum time, so callers look results up by
            // the registered name. Arguments follow without a slash, and runs with equal keys
            // overwrite each other.
            BenchmarkResult& r = results[run.run_name.function_name + run.run_name.args];
            r.cpuSeconds = ToSeconds(run.GetAdjustedCPUTime(), run.time_unit);
            r.realSeconds = ToSeconds(run.GetAdjustedRealTime(), run.time_unit);
            for (const auto& [name, counter] : run.counters)
                r.counters[name] = counter.value;
        }
    }
    std::map<std::string, BenchmarkResult> results;
};

} // namespace

std::map<std::string, BenchmarkResult> RunBenchmarksQuietly(int argc, char** argv) {
    // Takes the flags it knows out of the caller's argv array, but only this function's copy of
    // argc shrinks.
    benchmark::Initialize(&argc, argv);
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return reporter.results;
}

void MeasuredFrames(int frames, void (*frame)(void*), void* context) {
    for (int i = 0; i < frames; ++i)
        frame(context);
}

double ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    // The file counts pages: 2560 pages of 4096 bytes give 10 MiB. If it can't be read, the result
    // is 0.
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

double PeakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024; // Linux counts it in KiB
}

int RunMain(int argc, char** argv, int (*rows)(int argc, char** argv)) {
    if (argc >= 2 && std::strcmp(argv[1], "--rows") == 0) {
        // Moves the program name over "--rows", so {prog, --rows, --x} reaches rows as {prog, --x}
        // with argc 2.
        argv[1] = argv[0];
        return rows(argc - 1, argv + 1);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
