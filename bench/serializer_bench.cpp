// Write and read by type name.
#include <benchmark/benchmark.h>

#include "zt/serializer/members/builder.h"
#include "zt/zt.h"

namespace zt {

// Held by value inside BenchRecord, so the benchmarks also cover a record nested in a record.
struct BenchInner {
  uint32_t id = 0;
  ZTUString label;
  int64_t stamp = 0;
};
struct BenchRecord {
  uint32_t flags = 0;
  uint32_t count = 0;
  int32_t level = 0;
  int64_t created = 0;
  uint16_t port = 0;
  WireBool enabled = 0;
  ZTUString user;
  ZTUString domain;
  ZTUString comment;
  uint8_t digest[16] = {};
  BenchInner inner;
};
ZT_RECORD_TYPE(BenchInner);
ZT_RECORD_TYPE(BenchRecord);

ZT_DESCRIBE(BenchInner) {
  ZT_MEMBER(id, "DWORD");
  ZT_MEMBER(label, "ZTUString");
  ZT_MEMBER(stamp, "__int64");
}
// The text names the described type, which need not be the C++ one: the WireBool is given as bool,
// and the digest array by its element, BYTE.
ZT_DESCRIBE(BenchRecord) {
  ZT_MEMBER(flags, "DWORD");
  ZT_MEMBER(count, "DWORD", 1);
  ZT_MEMBER(level, "LONG");
  ZT_MEMBER(created, "__int64");
  ZT_MEMBER(port, "WORD");
  ZT_MEMBER(enabled, "bool");
  ZT_MEMBER(user, "ZTUString");
  ZT_MEMBER(domain, "ZTUString");
  ZT_MEMBER(comment, "ZTUString");
  ZT_MEMBER(digest, "BYTE");
  ZT_MEMBER(inner, "BenchInner");
}

namespace {

// Built on the first call and kept until the process ends. Both benchmarks fetch it before their
// loops, so registration is not timed. BenchInner is registered too because BenchRecord's
// description refers to it by name.
const TypeRegistry& BenchRegistry() {
  static TypeRegistry* registry = [] {
    auto* r = new TypeRegistry;
    r->Register<BenchInner>();
    r->Register<BenchRecord>();
    return r;
  }();
  return *registry;
}

// Gives the members values other than their defaults, except digest, which stays zero. The three
// outer texts run from 9 to 45 characters.
BenchRecord Sample() {
  BenchRecord r;
  r.flags = 0x11;
  r.count = 42;
  r.level = -3;
  r.created = 132000000000000000;
  r.port = 443;
  r.enabled = 1;
  r.user.Assign(u"Administrator").Ignore();
  r.domain.Assign(u"WORKGROUP").Ignore();
  r.comment.Assign(u"created by the nightly policy synchronisation").Ignore();
  r.inner.id = 7;
  r.inner.label.Assign(u"nested").Ignore();
  r.inner.stamp = 99;
  return r;
}

void BM_SerializeByName(benchmark::State& state) {
  const TypeRegistry& registry = BenchRegistry();
  const BenchRecord record = Sample();
  ZtBinaryArray out;
  for (auto _ : state) {
    // Each pass writes from an empty array, so out.size() after the loop is one record's length.
    out.Reset(false);
    if (registry.SerializeByName(&record, &out, "BenchRecord").failed())
      state.SkipWithError("write");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * out.size());
}
BENCHMARK(BM_SerializeByName);

void BM_DeserializeByName(benchmark::State& state) {
  const TypeRegistry& registry = BenchRegistry();
  const BenchRecord record = Sample();
  ZtBinaryArray in;
  if (registry.SerializeByName(&record, &in, "BenchRecord").failed()) return;
  BenchRecord back;
  for (auto _ : state) {
    // The read begins at the cursor, so it goes back to the record's start each time.
    in.SetCursor(0);
    if (registry.DeserializeByName(&back, &in, "BenchRecord").failed()) state.SkipWithError("read");
    benchmark::DoNotOptimize(back.count);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * in.size());
}
BENCHMARK(BM_DeserializeByName);

}  // namespace
}  // namespace zt
