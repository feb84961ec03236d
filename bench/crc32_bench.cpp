// The checksum alone, at the sizes records come in: most are under 64 bytes, the largest
// tens of kilobytes. Targets: at least 10 GiB/s from 256 bytes on; at 8, 16 and 40 bytes no
// more than a 64-byte run costs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "zt/serializer/registry/crc32.h"

namespace zt {
namespace {

// Each pass starts one byte further into the buffer (of 8 places), as records do not all
// start on the same boundary.
void BM_Crc32Update(benchmark::State& state) {
  const auto length = static_cast<uint32_t>(state.range(0));
  std::vector<uint8_t> data(length + 8);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 131 + 7);
  uint32_t shift = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(internal::Crc32Update(data.data() + (shift++ & 7), length, ~0u));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Crc32Update)->Arg(8)->Arg(16)->Arg(40)->Arg(64)->Arg(256)->Arg(64 << 10);

}  // namespace
}  // namespace zt
