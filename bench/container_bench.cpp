// A record holding a list of nested records, written and read by type name; with
// ZT_BENCH_PROTOBUF, the same content through protobuf with an arena, from and to the same
// plain record.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "registry/builder.h"
#include "zt.h"

#if ZT_BENCH_PROTOBUF
#include <google/protobuf/arena.h>

#include "container_bench.pb.h"
#endif

namespace zt {

struct BenchEntry {
  uint32_t id = 0;
  uint32_t flags = 0;
  int64_t size = 0;
  int64_t modified = 0;
  ZTUString path;
  ZTUString owner;
};
struct BenchCatalog {
  uint32_t version = 0;
  int64_t created = 0;
  ZTUString name;
  ZtListZtNew<BenchEntry> entries;
};
ZT_RECORD_TYPE(BenchEntry);
ZT_RECORD_TYPE(BenchCatalog);

ZT_DESCRIBE(BenchEntry) {
  ZT_MEMBER(id, "DWORD");
  ZT_MEMBER(flags, "DWORD");
  ZT_MEMBER(size, "__int64");
  ZT_MEMBER(modified, "__int64");
  ZT_MEMBER(path, "ZTUString");
  ZT_MEMBER(owner, "ZTUString");
}
ZT_DESCRIBE(BenchCatalog) {
  ZT_MEMBER(version, "DWORD");
  ZT_MEMBER(created, "__int64");
  ZT_MEMBER(name, "ZTUString");
  ZT_MEMBER(entries, "ZtListZtNew<BenchEntry>");
}

namespace {

constexpr int kEntries = 10;

const TypeRegistry& CatalogRegistry() {
  static TypeRegistry* registry = [] {
    auto* r = new TypeRegistry;
    r->Register<BenchEntry>();
    r->Register<BenchCatalog>();
    return r;
  }();
  return *registry;
}

BenchCatalog SampleCatalog() {
  BenchCatalog c;
  c.version = 3;
  c.created = 133500000000000000;
  c.name.Assign(u"Workstation inventory").Ignore();
  const char16_t* paths[] = {u"C:\\Windows\\System32\\drivers\\etc\\hosts",
                             u"C:\\Program Files\\Zemtar\\agent.exe",
                             u"C:\\Users\\Public\\Documents\\report.docx"};
  for (int i = 0; i < kEntries; ++i) {
    BenchEntry e;
    e.id = 1000 + i;
    e.flags = 0x10 | i;
    e.size = 4096LL * (i + 1);
    e.modified = 133500000000000000 + i;
    e.path.Assign(paths[i % 3]).Ignore();
    e.owner.Assign(u"BUILTIN\\Administrators").Ignore();
    c.entries.AppendCopy(&e).Ignore();
  }
  return c;
}

void BM_ListRecordToBytes(benchmark::State& state) {
  const TypeRegistry& registry = CatalogRegistry();
  const BenchCatalog catalog = SampleCatalog();
  ZtBinaryArray out;
  for (auto _ : state) {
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
  BenchCatalog back;
  for (auto _ : state) {
    in.SetCursor(0);
    if (registry.DeserializeByName(&back, &in, "BenchCatalog").failed()) {
      state.SkipWithError("read");
    }
    benchmark::DoNotOptimize(back.entries.count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * in.size());
}
BENCHMARK(BM_ListRecordFromBytes);

#if ZT_BENCH_PROTOBUF

// The arena starts in a block of its own, reused by every iteration.
class ProtoArena {
 public:
  ProtoArena() : arena_(Options(block_)) {}
  google::protobuf::Arena* get() { return &arena_; }
  void Reset() { arena_.Reset(); }

 private:
  static google::protobuf::ArenaOptions Options(char* block) {
    google::protobuf::ArenaOptions options;
    options.initial_block = block;
    options.initial_block_size = kBlockSize;
    return options;
  }
  static constexpr size_t kBlockSize = 16 << 10;
  alignas(16) char block_[kBlockSize];
  google::protobuf::Arena arena_;
};

void SetText(const ZTUString& text, std::string* bytes) {
  bytes->assign(reinterpret_cast<const char*>(text.c_str()), text.length());
}
void GetText(const std::string& bytes, ZTUString* text) {
  text->Assign(reinterpret_cast<const char16_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()))
      .Ignore();
}

void ToMessage(const BenchCatalog& c, bench::Catalog* m) {
  m->set_version(c.version);
  m->set_created(c.created);
  SetText(c.name, m->mutable_name());
  for (uint32_t i = 0; i < c.entries.count(); ++i) {
    const BenchEntry& e = *c.entries.GetAt(i);
    bench::Entry* pe = m->add_entries();
    pe->set_id(e.id);
    pe->set_flags(e.flags);
    pe->set_size(e.size);
    pe->set_modified(e.modified);
    SetText(e.path, pe->mutable_path());
    SetText(e.owner, pe->mutable_owner());
  }
}

bool FromMessage(const bench::Catalog& m, BenchCatalog* c) {
  c->version = m.version();
  c->created = m.created();
  GetText(m.name(), &c->name);
  c->entries.DeleteAll();
  for (const bench::Entry& pe : m.entries()) {
    BenchEntry* e = ZtListElement<BenchEntry>::NewDefault();
    if (e == nullptr) return false;
    e->id = pe.id();
    e->flags = pe.flags();
    e->size = pe.size();
    e->modified = pe.modified();
    GetText(pe.path(), &e->path);
    GetText(pe.owner(), &e->owner);
    if (c->entries.Append(e).failed()) {
      ZtListElement<BenchEntry>::Release(e);
      return false;
    }
  }
  return true;
}

void BM_ListRecordToBytesProtobuf(benchmark::State& state) {
  const BenchCatalog catalog = SampleCatalog();
  auto* arena = new ProtoArena;
  std::string out;
  for (auto _ : state) {
    auto* m = google::protobuf::Arena::CreateMessage<bench::Catalog>(arena->get());
    ToMessage(catalog, m);
    out.resize(m->ByteSizeLong());
    m->SerializeWithCachedSizesToArray(reinterpret_cast<uint8_t*>(out.data()));
    benchmark::DoNotOptimize(out.data());
    arena->Reset();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * out.size());
  delete arena;
}
BENCHMARK(BM_ListRecordToBytesProtobuf);

void BM_ListRecordFromBytesProtobuf(benchmark::State& state) {
  const BenchCatalog catalog = SampleCatalog();
  auto* arena = new ProtoArena;
  std::string in;
  {
    auto* m = google::protobuf::Arena::CreateMessage<bench::Catalog>(arena->get());
    ToMessage(catalog, m);
    m->SerializeToString(&in);
    arena->Reset();
  }
  BenchCatalog back;
  for (auto _ : state) {
    auto* m = google::protobuf::Arena::CreateMessage<bench::Catalog>(arena->get());
    if (!m->ParseFromArray(in.data(), static_cast<int>(in.size())) || !FromMessage(*m, &back)) {
      state.SkipWithError("read");
    }
    benchmark::DoNotOptimize(back.entries.count());
    arena->Reset();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * in.size());
  delete arena;
}
BENCHMARK(BM_ListRecordFromBytesProtobuf);

#endif  // ZT_BENCH_PROTOBUF

}  // namespace
}  // namespace zt
