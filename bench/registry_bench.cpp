// Start-up: a fresh registry built through the real start-up sequence, every record group
// of the catalogue as it stands. Target: under 1 ms for about 1,300 types (3,300 members).
#include <benchmark/benchmark.h>

#include "zt/serializer/registry/type_registry.h"

namespace zt {
namespace {

void BM_RegistryStartUp(benchmark::State& state) {
  size_t types = 0;
  size_t members = 0;
  for (auto _ : state) {
    auto* registry = new TypeRegistry;
    RegisterRecordGroups(*registry);
    benchmark::DoNotOptimize(registry);
    state.PauseTiming();
    types = registry->types().size();
    members = 0;
    for (const auto& t : registry->types()) members += t->members().size();
    delete registry;
    state.ResumeTiming();
  }
  state.counters["types"] = static_cast<double>(types);
  state.counters["members"] = static_cast<double>(members);
}
BENCHMARK(BM_RegistryStartUp);

}  // namespace
}  // namespace zt
