// The planned and the member-by-member paths against each other: same bytes, same statuses,
// same records left behind, over every registered type and variants of its bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "support/any_record.h"
#include "support/bytes.h"
#include "support/guid_sources.h"
#include "support/heap_probe.h"
#include "zt/serializer/members/builder.h"
#include "zt/serializer/registry/crc32.h"
#include "zt/serializer/registry/serializer_access.h"
#include "zt/zt.h"

namespace zt {

using internal::Load32LE;
using internal::Store32LE;

struct PlanEntry {
  uint32_t id = 0;
  ZTUString name;
  uint8_t bytes[3] = {};
};
struct PlanBase {
  uint32_t b = 0;
  ZTUString note;
};
struct PlanRecord : PlanBase {
  uint16_t w = 0;
  int64_t t = 0;
  ZTUString s;
  ZtSecretString pin;
  PlanEntry nested;
  ZtListZtNew<PlanEntry> list;
  ZtArray<uint32_t> words;
  uint8_t tail[5] = {};
};
// Records below records at several levels, reached through descriptors (a nested record,
// a fixed array of records, a dynamic array of records) and through a base part.
struct PlanPair {
  PlanEntry first;
  PlanEntry second;
};
struct PlanDeep : PlanPair {
  PlanPair pair;
  ZtArray<PlanPair> pairs;
  PlanPair fixed[2];
  PlanRecord record;
  uint32_t last = 0;
};
// Containers of each kind the plans write and read while empty.
struct PlanNode : list_node<PlanNode, 0>, HeapAllocated {
  uint32_t id = 0;
};
using PlanNodeMap =
    ZtHashMap<PlanNode, uint32_t, 64, 0, linked_list<PlanNode, 0>, ZtNodeOwnership::kOwnsNodes>;
struct PlanContainers {
  ZtArray<uint32_t> words;
  ZtArray<PlanEntry> entries;
  ZtListZtNew<ZTUString> names;
  linked_list<PlanNode, 0> nodes;
  PlanNodeMap map;
  ZtBinaryArray blob;
  uint32_t last = 0;
};
// A record of plain bytes, which travels as them where it is not registered, and containers
// of it.
struct PlanPlain {
  uint32_t a = 0;
  uint16_t b = 0;
};
struct PlanPlainContainers {
  ZtArray<PlanPlain> array;
  ZtListZtNew<PlanPlain> list;
  uint32_t last = 0;
};
ZT_RECORD_TYPE(PlanNode);
ZT_RECORD_TYPE(PlanPlain);
ZT_RECORD_TYPE(PlanPlainContainers);
ZT_RECORD_TYPE(PlanEntry);
ZT_RECORD_TYPE(PlanBase);
ZT_RECORD_TYPE(PlanRecord);
ZT_RECORD_TYPE(PlanPair);
ZT_RECORD_TYPE(PlanDeep);
ZT_RECORD_TYPE(PlanContainers);

ZT_DESCRIBE(PlanEntry) {
  ZT_MEMBER(id, "DWORD", 9);
  ZT_MEMBER(name, "ZTUString", Text{u"entry"});
  ZT_MEMBER(bytes, "BYTE", Fill{0x5A});
}
ZT_DESCRIBE(PlanBase) {
  ZT_MEMBER(b, "DWORD", 4);
  ZT_MEMBER(note, "ZTUString");
}
ZT_DESCRIBE(PlanRecord) {
  ZT_MEMBER(w, "WORD", 2);
  ZT_MEMBER(t, "__int64");
  ZT_MEMBER(s, "ZTUString", Text{u"text"});
  ZT_MEMBER(pin, "ZTUString");
  ZT_MEMBER(nested, "PlanEntry");
  ZT_MEMBER(list, "ZtListZtNew<PlanEntry>");
  ZT_MEMBER(words, "ZtArray<unsigned long>");
  ZT_MEMBER(tail, "BYTE", Fill{1});
  ZT_BASE(PlanBase);
}
ZT_DESCRIBE(PlanPair) {
  ZT_MEMBER(first, "PlanEntry");
  ZT_MEMBER(second, "PlanEntry");
}
ZT_DESCRIBE(PlanDeep) {
  ZT_MEMBER(pair, "PlanPair");
  ZT_MEMBER(pairs, "ZtArray<PlanPair>");
  ZT_MEMBER(fixed, "PlanPair");
  ZT_MEMBER(record, "PlanRecord");
  ZT_MEMBER(last, "DWORD", 8);
  ZT_BASE(PlanPair);
}
ZT_DESCRIBE(PlanNode) { ZT_MEMBER(id, "DWORD", 6); }
ZT_DESCRIBE(PlanPlain) {
  ZT_MEMBER(a, "DWORD");
  ZT_MEMBER(b, "WORD");
}
ZT_DESCRIBE(PlanPlainContainers) {
  ZT_MEMBER(array, "ZtArray<PlanPlain>");
  ZT_MEMBER(list, "ZtListZtNew<PlanPlain>");
  ZT_MEMBER(last, "DWORD", 3);
}
ZT_DESCRIBE(PlanContainers) {
  ZT_MEMBER(words, "ZtArray<DWORD>");
  ZT_MEMBER(entries, "ZtArray<PlanEntry>");
  ZT_MEMBER(names, "ZtListZtNew<ZTUString>");
  ZT_MEMBER(nodes, "linked_list<PlanNode>");
  ZT_MEMBER(map, "PlanNodeMap");
  ZT_MEMBER(blob, "ZtBinaryArray");
  ZT_MEMBER(last, "DWORD", 3);
}

namespace {

using test::AnyRecord;
using test::Bytes;
using test::Content;

// Switches to the member-by-member path for its lifetime.
class GenericPath {
 public:
  GenericPath() { internal::SerializerAccess::UsePlans(false); }
  ~GenericPath() { internal::SerializerAccess::UsePlans(true); }
  GenericPath(const GenericPath&) = delete;
  GenericPath& operator=(const GenericPath&) = delete;
};

struct Written {
  Status status;
  Bytes bytes;
  friend bool operator==(const Written&, const Written&) = default;
};

Written Write(const ZtStructRegBase& type, const void* record) {
  ZtBinaryArray out;
  const Status status = type.registry().SerializeByName(record, &out, type.name());
  return {status, Content(out)};
}

// A read and what it left: its status, where the cursor stopped, the record written again
// (the member-by-member way) and the record's struct record written on its own after a
// prefix, with and without plans.
struct Outcome {
  Status status;
  uint32_t cursor = 0;
  Written record;
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

void PrintTo(const Outcome& o, std::ostream* os) {
  *os << std::hex << "status " << o.status.code() << ", cursor " << o.cursor << ", write "
      << o.record.status.code() << ", " << std::dec << o.record.bytes.size() << " bytes";
}

// Reads `bytes` into a new record (first given `prior` when there is one), one way.
Outcome Read(const ZtStructRegBase& type, const Bytes& bytes, const Bytes* prior, bool plans) {
  AnyRecord record(type);
  if (prior != nullptr) {
    Bytes copy = *prior;
    ZtBinaryArray in;
    in.Attach(copy.data(), static_cast<uint32_t>(copy.size()));
    EXPECT_EQ(type.ReadRecord(record.get(), &in), Status(kStatusOk));
  }
  Bytes copy = bytes;
  ZtBinaryArray in;
  in.Attach(copy.data(), static_cast<uint32_t>(copy.size()));
  Outcome outcome;
  if (plans) {
    outcome.status = type.ReadRecord(record.get(), &in);
  } else {
    GenericPath generic;
    outcome.status = type.ReadRecord(record.get(), &in);
  }
  outcome.cursor = in.cursor();
  GenericPath generic;
  outcome.record = Write(type, record.get());
  return outcome;
}

// Sets the checksum the way a reader checks it, when the struct length lets it.
void Seal(Bytes& v) {
  if (v.size() < 16) return;
  const uint32_t length = Load32LE(v.data() + 8);
  if (length < 8 || length > v.size() - 8) return;
  Store32LE(v.data() + 4, 0);
  Store32LE(v.data() + 4, Crc32(v.data(), 8 + length));
}

// Deterministic variants of one record's bytes: one whose checksum does not match, then
// others each with a valid checksum so that the struct reader sees it: truncated bodies,
// flipped bytes, top-level entries dropped or swapped with their neighbour (out of
// declaration order).
std::vector<Bytes> Variants(const Bytes& record) {
  std::vector<Bytes> out{record};
  if (record.size() >= 8) {  // a checksum that does not match
    out.push_back(record);
    out.back()[4] ^= 0x01;
  }
  const size_t size = record.size();
  for (size_t k = 16, step = std::max<size_t>(1, (size - 16) / 64); k < size; k += step) {
    Bytes v(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(k));
    Store32LE(v.data() + 8, static_cast<uint32_t>(k - 8));
    Seal(v);
    out.push_back(std::move(v));
  }
  static constexpr uint8_t kMasks[] = {0x01, 0x80, 0xFF, 0x08, 0x10};
  size_t n = 0;
  for (size_t i = 8, step = std::max<size_t>(1, (size - 8) / 160); i < size; i += step, ++n) {
    Bytes v = record;
    v[i] ^= kMasks[n % std::size(kMasks)];
    Seal(v);
    out.push_back(std::move(v));
  }
  std::vector<std::pair<size_t, size_t>> entries;  // offset, length
  for (size_t at = 16; at + 8 <= size;) {
    const uint32_t length = Load32LE(record.data() + at);
    if (length < 8 || length > size - at) break;
    entries.emplace_back(at, length);
    at += length;
  }
  const auto join = [&](const std::vector<size_t>& order) {
    Bytes v(record.begin(), record.begin() + 16);
    for (size_t j : order) {
      const auto [at, length] = entries[j];
      v.insert(v.end(), record.begin() + static_cast<std::ptrdiff_t>(at),
               record.begin() + static_cast<std::ptrdiff_t>(at + length));
    }
    Store32LE(v.data() + 8, static_cast<uint32_t>(v.size() - 8));
    Seal(v);
    return v;
  };
  for (size_t j = 0; j < entries.size(); ++j) {
    std::vector<size_t> order;
    for (size_t k = 0; k < entries.size(); ++k) {
      if (k != j) order.push_back(k);
    }
    out.push_back(join(order));
    if (j + 1 < entries.size()) {
      order.clear();
      for (size_t k = 0; k < entries.size(); ++k) order.push_back(k);
      std::swap(order[j], order[j + 1]);
      out.push_back(join(order));
    }
  }
  return out;
}

// Both paths over one record's bytes and every variant, into a constructed record and into
// one that read `over` first (the original bytes unless given).
void ExpectSameReads(const ZtStructRegBase& type, const Bytes& bytes, const Bytes* over = nullptr) {
  for (const Bytes& v : Variants(bytes)) {
    for (const Bytes* prior : {static_cast<const Bytes*>(nullptr), over ? over : &bytes}) {
      const Outcome planned = Read(type, v, prior, true);
      const Outcome generic = Read(type, v, prior, false);
      ASSERT_EQ(planned, generic) << "variant of " << v.size() << " bytes"
                                  << (prior != nullptr ? ", over a read record" : "");
    }
  }
}

// Writes `record` through the plans and member by member: the same status and bytes, the
// write succeeds, and its bytes and their variants read alike both ways.
void ExpectWritesAndReadsAlike(const ZtStructRegBase& type, const void* record) {
  const Written planned = Write(type, record);
  Written generic;
  {
    GenericPath path;
    generic = Write(type, record);
  }
  ASSERT_EQ(planned, generic);
  ASSERT_EQ(planned.status, Status(kStatusOk));
  ExpectSameReads(type, planned.bytes);
}

class SerializerPlans : public ::testing::Test {
 protected:
  SerializerPlans() {
    local_.Register<PlanEntry>();
    local_.Register<PlanBase>();
    local_.Register<PlanRecord>();
    local_.Register<PlanPair>();
    local_.Register<PlanDeep>();
    local_.Register<PlanNode>();
    local_.Register<PlanContainers>();
  }

  PlanRecord Filled() {
    PlanRecord r;
    r.b = 77;
    EXPECT_EQ(r.note.Assign(u"base"), Status(kStatusOk));
    r.w = 0xBEEF;
    r.t = -5;
    EXPECT_EQ(r.s.Assign(u"some text"), Status(kStatusOk));
    EXPECT_EQ(r.pin.Assign(u"4321"), Status(kStatusOk));
    r.nested.id = 3;
    EXPECT_EQ(r.nested.name.Assign(u"inner"), Status(kStatusOk));
    for (uint32_t i = 0; i < 3; ++i) {
      PlanEntry e;
      e.id = 100 + i;
      EXPECT_EQ(e.name.Assign(i == 1 ? u"" : u"element"), Status(kStatusOk));
      e.bytes[i] = static_cast<uint8_t>(i + 1);
      EXPECT_EQ(r.list.AppendCopy(&e), Status(kStatusOk));
    }
    for (uint32_t v : {1u, 2u}) EXPECT_EQ(r.words.Append(v), Status(kStatusOk));
    r.tail[4] = 9;
    return r;
  }

  TypeRegistry local_;
};

TEST_F(SerializerPlans, EveryRegisteredTypeWritesAndReadsAlikeBothWays) {
  const test::SameGuid same_guid;  // GUID members default to a new identifier each time
  for (const auto& type_ptr : Registry().types()) {
    const ZtStructRegBase& type = *type_ptr;
    SCOPED_TRACE(type.name());
    AnyRecord record(type);
    ASSERT_EQ(type.ReadRecord(record.get(), nullptr), Status(kStatusOk));
    ExpectWritesAndReadsAlike(type, record.get());
  }
}

TEST_F(SerializerPlans, FilledRecordsWithListsNestingBasesAndSecretsAlikeBothWays) {
  const ZtStructRegBase& type = *local_.FindTypeOf<PlanRecord>();
  const PlanRecord record = Filled();
  ExpectWritesAndReadsAlike(type, &record);
}

// Records nested at several levels, in arrays and in base parts, of differing sizes: each
// level writes what it measured, through the plans as member by member.
TEST_F(SerializerPlans, DeeplyNestedRecordsWriteAlikeBothWays) {
  const ZtStructRegBase& type = *local_.FindTypeOf<PlanDeep>();
  PlanDeep deep;
  ASSERT_EQ(type.ReadRecord(&deep, nullptr), Status(kStatusOk));
  uint32_t n = 0;
  const auto fill_pair = [&](PlanPair& p) {
    p.first.id = ++n;
    EXPECT_EQ(p.first.name.Assign(std::u16string(n % 7, u'x').c_str()), Status(kStatusOk));
    p.second.id = ++n;
  };
  fill_pair(deep);
  fill_pair(deep.pair);
  for (PlanPair& p : deep.fixed) fill_pair(p);
  for (int i = 0; i < 4; ++i) {
    PlanPair p;
    fill_pair(p);
    ASSERT_EQ(deep.pairs.Append(p), Status(kStatusOk));
  }
  static_cast<PlanRecord&>(deep.record) = Filled();
  deep.last = 99;
  ExpectWritesAndReadsAlike(type, &deep);
  const Written planned = Write(type, &deep);
  // The same record written inside another encoding, after a prefix.
  ZtBinaryArray out;
  ASSERT_EQ(out.AssignBytes("prefix", 6), Status(kStatusOk));
  out.SetCursor(6);
  uint32_t acc = 0;
  ASSERT_EQ(internal::SerializerAccess::WriteStruct(type, &deep, &out, &acc, 0x77,
                                                    internal::SerializerAccess::TopLevels(type)),
            Status(kStatusOk));
  EXPECT_EQ(acc, out.cursor() - 6);
  EXPECT_EQ(Bytes(out.data() + 14, out.data() + out.cursor()),
            Bytes(planned.bytes.begin() + 16, planned.bytes.end()));
}

// Struct records written inside other encodings (not through a measured top-level record)
// and failures of the write itself: same bytes, same status, same buffer left behind.
TEST_F(SerializerPlans, WritesInsideOtherEncodingsAndFailedWritesAlikeBothWays) {
  const ZtStructRegBase& type = *local_.FindTypeOf<PlanRecord>();
  PlanRecord record = Filled();
  const auto write_after_prefix = [&](bool plans) {
    ZtBinaryArray out;
    EXPECT_EQ(out.AssignBytes("prefix", 6), Status(kStatusOk));
    out.SetCursor(6);
    uint32_t acc = 0;
    Status status;
    if (plans) {
      status = internal::SerializerAccess::WriteStruct(type, &record, &out, &acc, 0x1234,
                                                       internal::SerializerAccess::TopLevels(type));
    } else {
      GenericPath generic;
      status = internal::SerializerAccess::WriteStruct(type, &record, &out, &acc, 0x1234,
                                                       internal::SerializerAccess::TopLevels(type));
    }
    return std::make_tuple(status, Content(out), out.cursor(), acc);
  };
  EXPECT_EQ(write_after_prefix(true), write_after_prefix(false));
  // A null list slot has no encoding.
  ASSERT_EQ(record.list.Append(nullptr), Status(kStatusOk));
  EXPECT_EQ(write_after_prefix(true), write_after_prefix(false));
  EXPECT_EQ(std::get<0>(write_after_prefix(true)), Status(kStatusInvalidParameter));
  Written generic;
  {
    GenericPath path;
    generic = Write(type, &record);
  }
  EXPECT_EQ(Write(type, &record), generic);
  EXPECT_EQ(generic.status, Status(kStatusInvalidParameter));
  EXPECT_TRUE(generic.bytes.empty());
}

// Reading over a list of records whose slots are not all elements (a null slot among the
// ones read over, or after them): both paths leave the same list.
TEST_F(SerializerPlans, ListsWithNullSlotsReadOverAlikeBothWays) {
  const ZtStructRegBase& type = *local_.FindTypeOf<PlanRecord>();
  const Written written = Write(type, &static_cast<const PlanRecord&>(Filled()));
  ASSERT_EQ(written.status, Status(kStatusOk));
  for (const uint32_t null_at : {1u, 3u}) {
    const auto read_over = [&](bool plans) {
      PlanRecord target = Filled();
      target.list.DeleteAll();
      const PlanEntry element;
      for (uint32_t k = 0; k < 4; ++k) {
        EXPECT_EQ(k == null_at ? target.list.Append(nullptr) : target.list.AppendCopy(&element),
                  Status(kStatusOk));
      }
      Bytes copy = written.bytes;
      ZtBinaryArray in;
      in.Attach(copy.data(), static_cast<uint32_t>(copy.size()));
      Outcome outcome;
      if (plans) {
        outcome.status = type.ReadRecord(&target, &in);
      } else {
        GenericPath generic;
        outcome.status = type.ReadRecord(&target, &in);
      }
      outcome.cursor = in.cursor();
      GenericPath generic;
      outcome.record = Write(type, &target);
      return std::make_pair(outcome, target.list.count());
    };
    SCOPED_TRACE(null_at);
    const auto planned = read_over(true);
    EXPECT_EQ(planned, read_over(false));
    EXPECT_EQ(planned.first.record, written);
    EXPECT_EQ(planned.second, 3u);
  }
}

// Containers written empty and full, and empty ones read over full ones: an empty container
// of every kind (a dynamic array of numbers and of records, a list with a tag, an intrusive
// list, a bucket map, a byte array) writes and reads alike both ways, variants of its header
// included.
TEST_F(SerializerPlans, EmptyAndFullContainersAlikeBothWays) {
  const ZtStructRegBase& type = *local_.FindTypeOf<PlanContainers>();
  PlanContainers full;
  for (uint32_t v : {1u, 2u}) ASSERT_EQ(full.words.Append(v), Status(kStatusOk));
  ASSERT_EQ(full.entries.Append(PlanEntry{}), Status(kStatusOk));
  ZTUString name;
  ASSERT_EQ(name.Assign(u"name"), Status(kStatusOk));
  ASSERT_EQ(full.names.AppendCopy(&name), Status(kStatusOk));
  full.names.SetTag(5);
  full.names.SetGrowStep(40);
  full.nodes.PushBack(new (std::nothrow) PlanNode);
  full.map.Bucket(3)->PushBack(new (std::nothrow) PlanNode);
  const uint8_t blob[] = {1, 2, 3, 4, 5};
  ASSERT_EQ(full.blob.AssignBytes(blob, sizeof blob), Status(kStatusOk));
  PlanContainers empty;
  empty.names.SetTag(9);
  ExpectWritesAndReadsAlike(type, &full);
  ExpectWritesAndReadsAlike(type, &empty);
  const Written full_bytes = Write(type, &full);
  const Written empty_bytes = Write(type, &empty);
  ExpectSameReads(type, empty_bytes.bytes, &full_bytes.bytes);

  // Read over the full record, and again once emptied, the empty one empties every
  // container, and the list takes its tag and starts its growth afresh.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    full.names.SetTag(5);
    full.names.SetGrowStep(40);
    Bytes copy = empty_bytes.bytes;
    ZtBinaryArray in;
    in.Attach(copy.data(), static_cast<uint32_t>(copy.size()));
    ASSERT_EQ(type.ReadRecord(&full, &in), Status(kStatusOk));
    EXPECT_EQ(full.words.count(), 0);
    EXPECT_EQ(full.entries.count(), 0);
    EXPECT_EQ(full.names.count(), 0u);
    EXPECT_EQ(full.names.tag(), 9u);
    EXPECT_EQ(full.names.growStep(), ZtList::kDefaultGrowStep);
    EXPECT_TRUE(full.nodes.IsEmpty());
    EXPECT_TRUE(full.map.IsEmpty());
    EXPECT_EQ(full.blob.size(), 0u);
  }

  // Where element types that hold pointers are not registered, the record cannot travel:
  // both ways refuse it, its containers empty, and write nothing.
  TypeRegistry lacking;
  lacking.Register<PlanContainers>();
  const ZtStructRegBase& refused = *lacking.FindTypeOf<PlanContainers>();
  const Written planned = Write(refused, &empty);
  Written generic;
  {
    GenericPath path;
    generic = Write(refused, &empty);
  }
  EXPECT_EQ(planned, generic);
  EXPECT_EQ(planned.status, Status(kStatusBadData));
  EXPECT_TRUE(planned.bytes.empty());

  // Elements that are their bytes travel untyped where their type is not registered.
  TypeRegistry untyped;
  untyped.Register<PlanPlainContainers>();
  const ZtStructRegBase& plain = *untyped.FindTypeOf<PlanPlainContainers>();
  PlanPlainContainers plain_empty;
  plain_empty.list.SetTag(4);
  PlanPlainContainers plain_full;
  ASSERT_EQ(plain_full.array.Append(PlanPlain{1, 2}), Status(kStatusOk));
  const PlanPlain element{3, 4};
  ASSERT_EQ(plain_full.list.AppendCopy(&element), Status(kStatusOk));
  ExpectWritesAndReadsAlike(plain, &plain_empty);
  ExpectWritesAndReadsAlike(plain, &plain_full);
  const Written plain_bytes = Write(plain, &plain_full);
  ExpectSameReads(plain, Write(plain, &plain_empty).bytes, &plain_bytes.bytes);
}

// A steady stream of reads of a record with a list of records and strings asks the heap
// for nothing once the record has its elements and buffers.
TEST_F(SerializerPlans, RepeatedReadsAllocateNothing) {
  const ZtStructRegBase& type = *local_.FindTypeOf<PlanRecord>();
  const Written written = Write(type, &static_cast<const PlanRecord&>(Filled()));
  ASSERT_EQ(written.status, Status(kStatusOk));
  Bytes bytes = written.bytes;
  PlanRecord back;
  for (int round = 0; round < 3; ++round) {
    ZtBinaryArray in;
    in.Attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
    test::HeapProbe heap;
    ASSERT_EQ(type.ReadRecord(&back, &in), Status(kStatusOk));
    // Only the first read makes elements, strings and array storage; the secret takes a
    // fresh buffer every time, never one that held another text.
    if (round > 0) {
      EXPECT_EQ(heap.requests(), 1u) << round;
    }
  }
  EXPECT_EQ(Write(type, &back), written);
}

}  // namespace
}  // namespace zt
