// Fuzzes the container codecs and the value codecs (strings, byte buffers, SIDs) directly.
//
// Input: one byte choosing the value type (modulo the number of types below), one byte whose
// lowest bit chooses the registry (1: the element records are registered, so containers
// travel typed; 0: none is, so they travel untyped), then the encoded value. The registry of
// typed elements nests at most kTypedLevels levels, which the records that hold records of
// their own type reach with short inputs.
//
// A value read successfully is written (measured and written, the sizes agreeing), read
// into a fresh value and written again: the two byte strings must be equal. The input is
// then read again into the value that holds it, and must give the same bytes. A value a
// read refused must still be written without harm and released.
#include <cstdint>
#include <iterator>
#include <new>
#include <string>

#include "harness.h"
#include "zt/core/array.h"
#include "zt/core/binary_array.h"
#include "zt/core/hash_map.h"
#include "zt/core/linked_list.h"
#include "zt/core/ptr_list.h"
#include "zt/core/refcount.h"
#include "zt/core/sid.h"
#include "zt/core/wide_string.h"
#include "zt/serializer/members/builder.h"

namespace zt {

// Element records of every shape a container holds: a record with a string, a packed plain
// record, a reference-counted record and a list node.
struct FzItem {
  uint32_t id = 0;
  ZTUString name;
};
#pragma pack(push, 1)
struct FzPlain {
  uint32_t v = 0;
  uint16_t w = 0;
};
#pragma pack(pop)
struct FzShared : Referenceable {
  uint32_t v = 0;
  ZTUString s;
};
// A record that holds records of its own type: lists of them nest as deep as the input goes.
struct FzTree {
  ZtListZtNew<FzTree> kids;
  uint32_t id = 0;
};
struct FzNode : list_node<FzNode>, HeapAllocated {
  FzNode() = default;
  FzNode(const FzNode& other) : list_node<FzNode>(other), HeapAllocated(), v(other.v) {
    static_cast<void>(name.Assign(other.name.c_str()));
  }
  FzNode& operator=(const FzNode&) = default;
  uint32_t v = 0;
  ZTUString name;
};

ZT_RECORD_TYPE(FzItem);
ZT_RECORD_TYPE(FzPlain);
ZT_RECORD_TYPE(FzShared);
ZT_RECORD_TYPE(FzNode);
ZT_RECORD_TYPE(FzTree);

ZT_DESCRIBE(FzItem) {
  ZT_MEMBER(id, "DWORD");
  ZT_MEMBER(name, "ZTUString");
}
ZT_DESCRIBE(FzPlain) {
  ZT_MEMBER(v, "DWORD");
  ZT_MEMBER(w, "WORD");
}
ZT_DESCRIBE(FzShared) {
  ZT_MEMBER(v, "DWORD");
  ZT_MEMBER(s, "ZTUString");
}
ZT_DESCRIBE(FzNode) {
  ZT_MEMBER(v, "DWORD");
  ZT_MEMBER(name, "ZTUString");
}
ZT_DESCRIBE(FzTree) {
  ZT_MEMBER(kids, "ZtListZtNew<FzTree>");
  ZT_MEMBER(id, "DWORD");
}

namespace fuzz {
namespace {

using FzList = linked_list<FzNode>;
using FzMap = ZtHashMap<FzNode, ZTUString, 64, 0, FzList, ZtNodeOwnership::kOwnsNodes>;

constexpr uint32_t kTypedLevels = 8;

// The element records in a registry nesting at most `levels` levels.
void RegisterElements(TypeRegistry& registry, uint32_t levels) {
  RegisterRecords<FzItem, FzPlain, FzShared, FzNode, FzTree>(registry);
  ZT_FUZZ_CHECK(registry.SetNestingLimit(levels).ok());
}

struct Registries {
  Registries() { RegisterElements(typed, kTypedLevels); }
  TypeRegistry typed;
  TypeRegistry untyped;
};

const Registries& Both() {
  static const Registries registries;
  return registries;
}

template <class T>
Status Write(const TypeRegistry& registry, const T& value, Bytes* bytes) {
  return WriteBoth(
      [&](ZtBinaryArray* out, uint32_t* acc) { return WriteValue(registry, out, acc, value); },
      bytes);
}

template <class T>
void RoundTrip(const TypeRegistry& registry, const uint8_t* data, size_t size) {
  Stream input(data, size);
  T first;
  const Status read = ReadValue(registry, input.get(), first);
  ZT_FUZZ_CHECK(input.get()->cursor() <= input.size());
  Bytes written;
  if (read.failed()) {
    Write(registry, first, &written).Ignore();
    return;
  }
  ZT_FUZZ_CHECK(Write(registry, first, &written).ok());
  {
    Stream again(written);
    T second;
    ZT_FUZZ_CHECK(ReadValue(registry, again.get(), second).ok());
    ZT_FUZZ_CHECK(again.get()->cursor() == again.size());
    Bytes rewritten;
    ZT_FUZZ_CHECK(Write(registry, second, &rewritten).ok());
    ZT_FUZZ_CHECK(rewritten == written);
  }
  // Replacement: the same input read into the value that already holds it.
  input.get()->SetCursor(0);
  ZT_FUZZ_CHECK(ReadValue(registry, input.get(), first).ok());
  Bytes replaced;
  ZT_FUZZ_CHECK(Write(registry, first, &replaced).ok());
  ZT_FUZZ_CHECK(replaced == written);
}

// One entry per value type: its name (for the seeds), its round trip, and a sample value's
// encoding beside the empty one's.
struct Codec {
  const char* name;
  void (*round_trip)(const TypeRegistry&, const uint8_t*, size_t);
  void (*sample)(const TypeRegistry&, Bytes*);
};

// A small populated value of each type, so that the seeds hold elements.
void Fill(ZtArray<uint32_t>& a) { static_cast<void>(a.Append(7)); }
void Fill(ZtArray<bool>& a) { static_cast<void>(a.Append(true)); }
void Fill(ZtArray<FzItem>& a) {
  FzItem item;
  item.id = 1;
  static_cast<void>(item.name.Assign(u"a"));
  static_cast<void>(a.Append(item));
}
void Fill(ZtArray<FzPlain>& a) { static_cast<void>(a.Append(FzPlain{1, 2})); }
void Fill(ZtArray<ZTUString>& a) {
  ZTUString s;
  static_cast<void>(s.Assign(u"ab"));
  static_cast<void>(a.Append(s));
}
void Fill(ZtListZtNew<FzItem>& l) {
  FzItem item;
  item.id = 2;
  static_cast<void>(l.AppendCopy(&item));
}
void Fill(ZtStringList& l) {
  ZTUString s;
  static_cast<void>(s.Assign(u"x"));
  static_cast<void>(l.AppendCopy(&s));
}
void Fill(TPtr<FzShared>& p) { p = new (std::nothrow) FzShared; }
// A list of one tree whose records hold one another `levels` deep.
void Grow(ZtListZtNew<FzTree>& l, uint32_t levels) {
  ZtListZtNew<FzTree>* kids = &l;
  for (uint32_t k = 0; k < levels; ++k) {
    FzTree* tree;
    if (kids->AppendNew(&tree).failed()) return;
    tree->id = k;
    kids = &tree->kids;
  }
}
void Fill(ZtListZtNew<FzTree>& l) { Grow(l, 2); }
void Fill(FzList& l) { l.PushBack(new (std::nothrow) FzNode); }
void Fill(FzMap& m) { m.Bucket(3)->PushBack(new (std::nothrow) FzNode); }
void Fill(ZtArray<FzList>& a) {
  static_cast<void>(a.Resize(1, a.Position(0)));
  a[0].PushBack(new (std::nothrow) FzNode);
}
void Fill(ZtListZtNew<TPtr<FzShared>>& l) {
  TPtr<FzShared>* holder = New<TPtr<FzShared>>();
  if (holder == nullptr) return;
  *holder = new (std::nothrow) FzShared;
  static_cast<void>(l.Append(holder));
}
// S-1-5-32-544: revision 1, two sub-authorities, authority 5.
constexpr uint8_t kSid[] = {1, 2, 0, 0, 0, 0, 0, 5, 32, 0, 0, 0, 0x20, 2, 0, 0};
void Fill(TZtSID& s) { static_cast<void>(s.Assign(kSid, sizeof(kSid))); }
void Fill(ZtArray<TZtSID>& a) {
  static_cast<void>(a.Resize(1, a.Position(0)));
  Fill(a[0]);
}
void Fill(TZtSIDList& l) {
  // The list is filled only by reading: read the sample of one SID.
  Stream in(Join({1, 0, 0, 0, sizeof(kSid), 0, 0, 0, sizeof(kSid), 0, 0, 0},
                 Bytes(std::begin(kSid), std::end(kSid))));
  static_cast<void>(ReadValue(in.get(), &l));
}
void Fill(ZTUString& s) { static_cast<void>(s.Assign(u"text")); }
void Fill(ZtBinaryArray& b) {
  const uint8_t bytes[] = {1, 2, 3};
  static_cast<void>(b.AssignBytes(bytes, sizeof(bytes)));
}

template <class T>
void Sample(const TypeRegistry& registry, Bytes* bytes) {
  T value;
  Fill(value);
  static_cast<void>(Write(registry, value, bytes));
}

template <class T>
constexpr Codec Of(const char* name) {
  return Codec{name, &RoundTrip<T>, &Sample<T>};
}

constexpr Codec kCodecs[] = {
    Of<ZtArray<uint32_t>>("array-dword"),
    Of<ZtArray<bool>>("array-bool"),
    Of<ZtArray<FzItem>>("array-record"),
    Of<ZtArray<FzPlain>>("array-plain"),
    Of<ZtArray<ZTUString>>("array-string"),
    Of<ZtListZtNew<FzItem>>("list-record"),
    Of<ZtStringList>("string-list"),
    Of<TPtr<FzShared>>("shared-pointer"),
    Of<FzList>("linked-list"),
    Of<FzMap>("hash-map"),
    Of<ZtArray<FzList>>("array-linked-list"),
    Of<ZtListZtNew<TPtr<FzShared>>>("list-shared-pointer"),
    Of<ZtListZtNew<FzTree>>("list-tree"),
    Of<TZtSID>("sid"),
    Of<ZtArray<TZtSID>>("array-sid"),
    Of<TZtSIDList>("sid-list"),
    Of<ZTUString>("string"),
    Of<ZtBinaryArray>("byte-buffer"),
};
constexpr size_t kCodecCount = sizeof(kCodecs) / sizeof(kCodecs[0]);

}  // namespace

void Seeds(const SeedSink& sink) {
  for (size_t i = 0; i < kCodecCount; ++i) {
    for (uint8_t form : {0, 1}) {
      const TypeRegistry& registry = form != 0 ? Both().typed : Both().untyped;
      Bytes sample;
      kCodecs[i].sample(registry, &sample);
      sink(std::string(kCodecs[i].name) + (form != 0 ? "-typed" : "-untyped"),
           Join({static_cast<uint8_t>(i), form}, sample));
    }
  }
  // Trees as deep as the typed registry goes, and one level deeper.
  TypeRegistry deeper;
  RegisterElements(deeper, kTypedLevels + 1);
  for (const uint32_t levels : {kTypedLevels, kTypedLevels + 1}) {
    ZtListZtNew<FzTree> trees;
    Grow(trees, levels);
    Bytes bytes;
    ZT_FUZZ_CHECK(Write(deeper, trees, &bytes).ok());
    for (size_t i = 0; i < kCodecCount; ++i) {
      if (std::string(kCodecs[i].name) != "list-tree") continue;
      sink("list-tree-" + std::to_string(levels) + "-levels",
           Join({static_cast<uint8_t>(i), 1}, bytes));
    }
  }
}

}  // namespace fuzz
}  // namespace zt

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zt::fuzz;
  if (size < 2) return 0;
  const Codec& codec = kCodecs[data[0] % kCodecCount];
  const zt::TypeRegistry& registry = (data[1] & 1) != 0 ? Both().typed : Both().untyped;
  codec.round_trip(registry, data + 2, size - 2);
  return 0;
}
