/*
 * Times one 64-byte guarded allocation together with its release, freeing only when the allocation
 * succeeded.
 */
#include <benchmark/benchmark.h>

#include "zt/core/guarded.h"

static void BM_GuardedAllocFree(benchmark::State& state) {
  for (auto _ : state) {
    void* p = nullptr;
    if (zt::internal::GuardedAllocBytes(64, &p).ok()) zt::internal::GuardedFree(p);
    benchmark::DoNotOptimize(p);
  }
}
BENCHMARK(BM_GuardedAllocFree);
