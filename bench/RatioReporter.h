#pragma once
// Console reporter of the benchmarks that pit a side of the program against plain SQL: runs are
// named "<case>/<side>"; each case keeps the fastest run of a side (the least disturbed by
// whatever else the machine runs), or the sum of its runs for the cases `somados` names, and
// printRatios ends with a table of the case, both times and their ratio, marking the ratios above
// the benchmark's goal; printLessWidgets, the ratio of a list's keystrokes less what its widgets
// alone take. A run that reports an error (a side that miscounted) makes failed() true, so that the
// program ends with a failure.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

namespace plexon::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // `lado`: the program's side ("engine", "editor"); the other is "plain".
    RatioReporter(std::string lado, std::string nota, std::function<bool(const std::string&)> somados = {},
                  double meta = 1.5)
        : lado_(std::move(lado)), nota_(std::move(nota)), somados_(std::move(somados)), meta_(meta)
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            failed_ = failed_ || r.error_occurred;
            if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
            const std::string& name = r.run_name.function_name;
            const size_t slash = name.rfind('/');
            const std::string caso = name.substr(0, slash);
            const double ms = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e3;
            double& total = (name.substr(slash + 1) == lado_ ? programa_ : plain_)[caso];
            if (somados_ && somados_(caso))
                total += ms;
            else
                total = total > 0 ? std::min(total, ms) : ms;
        }
    }

    bool failed() const { return failed_; }

    void printRatios() const
    {
        int largura = 26;  // the longest case name, at least
        for (const auto& [caso, ms] : plain_) largura = std::max(largura, int(caso.size()));
        std::printf("\n%-*s %12s %12s %8s   (%s)\n", largura, (lado_ + " / plain SQL").c_str(), (lado_ + " ms").c_str(),
                    "plain ms", "ratio", nota_.c_str());
        for (const auto& [caso, plainMs] : plain_) {
            const auto it = programa_.find(caso);
            if (it == programa_.end()) continue;
            const double ratio = it->second / plainMs;
            std::printf("%-*s %12.2f %12.2f %7.2fx", largura, caso.c_str(), it->second, plainMs, ratio);
            if (ratio > meta_)
                std::printf("  (above %.1fx)\n", meta_);
            else
                std::printf("\n");
        }
    }

    // For each case "<c>" timed also as "<c>, widgets only" (see WidgetFloor.h): the program's
    // time less its widgets' time, against the plain time, marked above `meta`.
    void printLessWidgets(double meta) const
    {
        static const std::string widgets = ", widgets only";
        std::printf("\n%-32s %12s %12s %8s   (goal %.1fx)\n", (lado_ + " less widgets / plain").c_str(),
                    (lado_ + " ms").c_str(), "widgets ms", "ratio", meta);
        for (const auto& [caso, plainMs] : plain_) {
            const auto it = programa_.find(caso);
            const auto alone = programa_.find(caso + widgets);
            if (it == programa_.end() || alone == programa_.end()) continue;
            const double ratio = (it->second - alone->second) / plainMs;
            std::printf("%-32s %12.2f %12.2f %7.2fx%s\n", caso.c_str(), it->second, alone->second, ratio,
                        ratio > meta ? "  (above goal)" : "");
        }
    }

private:
    std::string lado_, nota_;
    std::function<bool(const std::string&)> somados_;
    double meta_;
    bool failed_ = false;
    std::map<std::string, double> programa_, plain_;
};

// Registers one run of a case, timed once in milliseconds of wall time; a case registered several
// times is run as often, and the reporter keeps its fastest run.
inline void registra(const std::string& nome, std::function<void(benchmark::State&)> f)
{
    benchmark::RegisterBenchmark(nome.c_str(), std::move(f))
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

}  // namespace plexon::bench
