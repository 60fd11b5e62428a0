#pragma once
// How much data a benchmark makes and how many times it times each case. By default a benchmark
// runs at its full size. With PLEXON_BENCH_SMOKE set it makes a small size and times each case
// once: CI runs every benchmark so, in seconds, to see that each still runs and that its two sides
// still agree. A size's own variable (PLEXON_BENCH_ROWS...) wins over both.
#include <QtGlobal>

namespace plexon::bench {

inline bool smokeRun()
{
    return qEnvironmentVariableIsSet("PLEXON_BENCH_SMOKE");
}

// `variable`'s value when it is set to a positive number; else `smoke` in a smoke run, `full` in
// any other.
inline int sizeOf(const char* variable, int full, int smoke)
{
    bool ok = false;
    const int value = variable ? qEnvironmentVariableIntValue(variable, &ok) : 0;
    if (ok && value > 0) return value;
    return smokeRun() ? smoke : full;
}

// How many times each case is timed: once in a smoke run.
inline int runsOf(int full)
{
    return smokeRun() ? 1 : full;
}

}  // namespace plexon::bench
