// Timing of the ratio programs: each case runs in batches of about a millisecond (or of the
// length a program asks for), rounds interleave the cases so that a busy moment of the
// machine falls on all of them alike, and each case's median is its time.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace zt::bench {

// Keeps the compiler from dropping a value the timed code computes.
template <class T>
void Keep(const T& value) {
  asm volatile("" : : "r,m"(value) : "memory");
}

using Clock = std::chrono::steady_clock;

struct Case {
  Case(const char* case_name, std::function<void()> body) : name(case_name), run(std::move(body)) {}

  const char* name;
  std::function<void()> run;
  uint32_t batch = 1;
  std::vector<double> samples;  // ns per operation, one per round
  double Median() {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
  }
};

inline double TimeBatch(Case& c) {
  const auto t0 = Clock::now();
  for (uint32_t i = 0; i < c.batch; ++i) c.run();
  const auto t1 = Clock::now();
  return std::chrono::duration<double, std::nano>(t1 - t0).count() / c.batch;
}

// How Measure warms a case up and how long it makes a batch: by default a thousand calls,
// and batches of about a millisecond.
struct Batching {
  int warm_up = 1000;
  double batch_ns = 1e6;
};

// Warms each case up (buffers at their steady size), sizes its batches, then runs `rounds`
// interleaved rounds.
inline void Measure(std::vector<Case*>& cases, int rounds, Batching batching = {}) {
  for (Case* c : cases) {
    for (int k = 0; k < batching.warm_up; ++k) c->run();
    c->batch = 1;
    while (TimeBatch(*c) * c->batch < batching.batch_ns && c->batch < (1u << 24)) c->batch *= 2;
  }
  for (int r = 0; r < rounds; ++r) {
    for (Case* c : cases) c->samples.push_back(TimeBatch(*c));
  }
}

inline const char* Verdict(double value, double limit) { return value <= limit ? "met" : "MISSED"; }

}  // namespace zt::bench
