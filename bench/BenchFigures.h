#pragma once

// What /proc tells of a process the benchmarks watch, and the arithmetic of their figures.

#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace v5::bench {

struct ProcessFigures {
  long long cpuNs = 0;      // time run on a CPU
  long long runs = 0;       // times it was put on a CPU: its wake-ups
  long long writes = 0;     // write system calls
  long long voluntary = 0;  // context switches it asked for (waits)
  long long peakKb = 0;     // peak resident memory
};

// The number after "name:" in a /proc file of such fields; -1 where there is none.
inline long long StatusField(const std::string& status, const std::string& name) {
  const size_t at = status.find(name + ":");
  return at == std::string::npos ? -1 : std::atoll(status.c_str() + at + name.size() + 1);
}

inline ProcessFigures Figures(pid_t pid) {
  const std::string base = "/proc/" + std::to_string(pid) + "/";
  ProcessFigures figures;
  std::ifstream(base + "schedstat") >> figures.cpuNs >> figures.runs >> figures.runs;
  std::stringstream io, status;
  io << std::ifstream(base + "io").rdbuf();
  status << std::ifstream(base + "status").rdbuf();
  figures.writes = StatusField(io.str(), "syscw");
  figures.voluntary = StatusField(status.str(), "voluntary_ctxt_switches");
  figures.peakKb = StatusField(status.str(), "VmHWM");
  return figures;
}

inline double Milliseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// -1 where there are no values.
inline double Median(std::vector<double> values) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace v5::bench
