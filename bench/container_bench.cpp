// The container record written and read by type name. The comparison with protobuf at its
// own boundary is zt_serializer_ratios.
#include <benchmark/benchmark.h>

#include "bench_catalog.h"

namespace zt {
namespace {

using bench::CatalogRegistry;
using bench::SampleCatalog;

void BM_ListRecordToBytes(benchmark::State& state) {
  const TypeRegistry& registry = CatalogRegistry();
  const BenchCatalog catalog = SampleCatalog();
  ZtBinaryArray out;
  for (auto _ : state) {
    // Empties the array for this pass; otherwise records would pile up and out.size() below would
    // not be the length of one record.
    out.Reset(false);
    if (registry.SerializeByName(&catalog, &out, "BenchCatalog").failed()) {
      state.SkipWithError("write");
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * out.size());
}
BENCHMARK(BM_ListRecordToBytes);

void BM_ListRecordFromBytes(benchmark::State& state) {
  const TypeRegistry& registry = CatalogRegistry();
  const BenchCatalog catalog = SampleCatalog();
  ZtBinaryArray in;
  if (registry.SerializeByName(&catalog, &in, "BenchCatalog").failed()) return;
  // Stays alive across passes, so from the second one on the read goes into a record that is
  // already filled.
  BenchCatalog back;
  for (auto _ : state) {
    // Reading starts at the cursor, so each pass has to put it back to the first byte of the
    // record.
    in.SetCursor(0);
    if (registry.DeserializeByName(&back, &in, "BenchCatalog").failed()) {
      state.SkipWithError("read");
    }
    benchmark::DoNotOptimize(back.entries.count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * in.size());
}
BENCHMARK(BM_ListRecordFromBytes);

}  // namespace
}  // namespace zt
