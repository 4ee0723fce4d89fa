#pragma once

#include <vector>

// The clock of the benchmarks: the performance counter, the one clipput and chainviewer report,
// so that counters taken in different processes can be subtracted. (Under Wine it runs on
// CLOCK_MONOTONIC; the processor-time clocks only tick every 10 ms there, too coarse to use.)
namespace bench {

long long PerformanceCounter();
long long CounterFrequency();

class Stopwatch {
 public:
  Stopwatch() : start_(PerformanceCounter()) {}
  double ElapsedMs() const;

 private:
  long long start_;
};

double Median(std::vector<double> values);
double Lowest(const std::vector<double>& values);

}  // namespace bench
