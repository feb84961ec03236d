// One new GUID from CreateGuid against one getrandom call of 16 bytes, in one run: both in
// interleaved rounds of batches of about a millisecond, each case's median, the ratio and
// its target.
//
//   taskset -c 7 build/default/bench/zt_guid_ratios [rounds]
#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

#include "zt/platform/guid.h"

namespace zt::bench {
namespace {

template <class T>
void Keep(const T& value) {
  asm volatile("" : : "r,m"(value) : "memory");
}

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "zt_guid_ratios: %s\n", what);
  std::exit(1);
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

double TimeBatch(Case& c) {
  const auto t0 = Clock::now();
  for (uint32_t i = 0; i < c.batch; ++i) c.run();
  const auto t1 = Clock::now();
  return std::chrono::duration<double, std::nano>(t1 - t0).count() / c.batch;
}

// Batches of about a millisecond, so that a batch of GUIDs spans many refills of the
// generator's block; rounds interleave the cases so that a busy moment of the machine falls
// on both alike.
void Measure(std::vector<Case*>& cases, int rounds) {
  for (Case* c : cases) {
    for (int k = 0; k < 1000; ++k) c->run();
    c->batch = 1;
    while (TimeBatch(*c) * c->batch < 1e6 && c->batch < (1u << 24)) c->batch *= 2;
  }
  for (int r = 0; r < rounds; ++r) {
    for (Case* c : cases) c->samples.push_back(TimeBatch(*c));
  }
}

int Run(int rounds) {
  Case create_guid{"CreateGuid", [] { Keep(platform::CreateGuid()); }};
  Case system_call{"getrandom, 16 bytes", [] {
                     uint8_t bytes[16];
                     if (getrandom(bytes, sizeof bytes, 0) != sizeof bytes && errno != EINTR) {
                       Fail("getrandom");
                     }
                   }};
  std::vector<Case*> cases{&create_guid, &system_call};
  Measure(cases, rounds);

  std::printf("Medians of %d interleaved rounds, ns per operation.\n\n", rounds);
  std::printf("%-44s %10s\n", "case", "ns");
  for (Case* c : cases) std::printf("%-44s %10.1f\n", c->name, c->Median());

  const double ratio = create_guid.Median() / system_call.Median();
  std::printf("\n%-44s %8s %8s  %s\n", "ratio", "value", "target", "");
  std::printf("%-44s %8.3f %8s  %s\n", "CreateGuid / getrandom of 16 bytes", ratio, "< 0.10",
              ratio < 0.10 ? "met" : "MISSED");
  return 0;
}

}  // namespace
}  // namespace zt::bench

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 31;
  return zt::bench::Run(rounds < 1 ? 1 : rounds);
}
