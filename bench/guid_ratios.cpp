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

#include "ratio_timing.h"
#include "zt/platform/guid.h"

namespace zt::bench {
namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "zt_guid_ratios: %s\n", what);
  std::exit(1);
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
