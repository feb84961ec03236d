// How a record type is resolved where it is written and read: a type whose base is a
// placeholder, or one not registered that cannot travel as its bytes, is refused wherever it is
// met, whatever the records hold; and a record's memory is written and read only through a
// description built from its own C++ type (a second type under a taken name or hash, met as a
// base, a nested record or a held element, counts as not registered).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "support/bytes.h"
#include "support/hash_twin.h"
#include "support/plans.h"
#include "zt/core/array.h"
#include "zt/core/binary_array.h"
#include "zt/core/hash_map.h"
#include "zt/core/linked_list.h"
#include "zt/core/ptr_list.h"
#include "zt/core/refcount.h"
#include "zt/core/wide_string.h"
#include "zt/serializer/members/builder.h"

namespace zt {

using internal::NameHashAtRunTime;

// A type registered before its base, and holders that nest it, list it and keep an array of it.
struct RsPlainBase {
  uint32_t b = 0;
  bool operator==(const RsPlainBase&) const = default;
};
struct RsEarly : RsPlainBase {
  uint32_t d = 0;
  ZTUString s;
  bool operator==(const RsEarly&) const = default;  // an array of them is compared
};
struct RsEarlyNested {
  uint32_t head = 0;
  RsEarly nested;
};
struct RsEarlyList {
  uint32_t head = 0;
  ZtListZtNew<RsEarly> list;
};
struct RsEarlyArray {
  uint32_t head = 0;
  ZtArray<RsEarly> array;
};
// Holders that reach RsEarly only through a shared pointer or an array of arrays.
struct RsSharedEarly : Referenceable {
  RsEarly early;
};
struct RsEarlyShared {
  uint32_t head = 0;
  TPtr<RsSharedEarly> shared;
};
struct RsEarlyArrays {
  uint32_t head = 0;
  ZtArray<ZtArray<RsEarly>> arrays;
};
// Holders that reach RsEarly only through a fixed array of containers.
struct RsEarlyLists {
  uint32_t head = 0;
  ZtListZtNew<RsEarly> lists[2];
};
struct RsEarlyArrayPair {
  uint32_t head = 0;
  ZtArray<RsEarly> arrays[2];
};
struct RsEarlySharedPair {
  uint32_t head = 0;
  TPtr<RsSharedEarly> shared[2];
};

// A type whose base, RsEarly, is registered while RsEarly's own base is still a placeholder,
// and a holder nesting it.
struct RsMid : RsEarly {
  uint32_t m = 0;
};
struct RsMidNested {
  uint32_t head = 0;
  RsMid nested;
};
// A node of an intrusive list or a map holding RsEarly, and holders that reach RsEarly only
// through such a list or map.
struct RsEarlyNode : list_node<RsEarlyNode>, HeapAllocated {
  RsEarly early;
};
using RsEarlyMap =
    ZtHashMap<RsEarlyNode, ZTUString, 64, 0, linked_list<RsEarlyNode>, ZtNodeOwnership::kOwnsNodes>;
struct RsEarlyNodes {
  uint32_t head = 0;
  linked_list<RsEarlyNode> nodes;
};
struct RsEarlyMapHolder {
  uint32_t head = 0;
  RsEarlyMap map;
};
// A holder of a fixed array of RsEarly.
struct RsEarlyPair {
  uint32_t head = 0;
  RsEarly pair[2];
};
// A holder that reaches RsEarly through an array, beside two members of one other type: a
// type met twice is passed over, and the search goes on to RsEarly.
struct RsEarlyBesideTwins {
  uint32_t head = 0;
  ZtArray<RsEarly> array;
  RsPlainBase first;
  RsPlainBase second;
};

ZT_RECORD_TYPE(RsPlainBase);
ZT_RECORD_TYPE(RsEarly);
ZT_RECORD_TYPE(RsEarlyNested);
ZT_RECORD_TYPE(RsEarlyList);
ZT_RECORD_TYPE(RsEarlyArray);
ZT_RECORD_TYPE(RsSharedEarly);
ZT_RECORD_TYPE(RsEarlyShared);
ZT_RECORD_TYPE(RsEarlyArrays);
ZT_RECORD_TYPE(RsEarlyLists);
ZT_RECORD_TYPE(RsEarlyArrayPair);
ZT_RECORD_TYPE(RsEarlySharedPair);
ZT_RECORD_TYPE(RsMid);
ZT_RECORD_TYPE(RsMidNested);
ZT_RECORD_TYPE(RsEarlyNode);
ZT_RECORD_TYPE(RsEarlyNodes);
ZT_RECORD_TYPE(RsEarlyMapHolder);
ZT_RECORD_TYPE(RsEarlyPair);
ZT_RECORD_TYPE(RsEarlyBesideTwins);

ZT_DESCRIBE(RsPlainBase) { ZT_MEMBER(b, "DWORD", 11); }
ZT_DESCRIBE(RsEarly) {
  ZT_MEMBER(d, "DWORD", 12);
  ZT_MEMBER(s, "ZTUString");
  ZT_BASE(RsPlainBase);
}
ZT_DESCRIBE(RsEarlyNested) {
  ZT_MEMBER(head, "DWORD");
  ZT_MEMBER(nested, "RsEarly");
}
ZT_DESCRIBE(RsEarlyList) {
  ZT_MEMBER(head, "DWORD");
  ZT_MEMBER(list, "ZtListZtNew<RsEarly>");
}
ZT_DESCRIBE(RsEarlyArray) {
  ZT_MEMBER(head, "DWORD");
  ZT_MEMBER(array, "ZtArray<RsEarly>");
}
ZT_DESCRIBE(RsSharedEarly) { ZT_MEMBER(early, "RsEarly"); }
ZT_DESCRIBE(RsEarlyShared) {
  ZT_MEMBER(head, "DWORD");
  ZT_MEMBER(shared, "TPtr<RsSharedEarly>");
}
ZT_DESCRIBE(RsEarlyArrays) {
  ZT_MEMBER(head, "DWORD");
  ZT_MEMBER(arrays, "ZtArray<ZtArray<RsEarly>>");
}
ZT_DESCRIBE(RsEarlyLists) {
  ZT_MEMBER(head, "DWORD");
  ZT_MEMBER(lists, "ZtListZtNew<RsEarly>");
}
ZT_DESCRIBE(RsEarlyArrayPair) {
  ZT_MEMBER(head, "DWORD");
  ZT_MEMBER(arrays, "ZtArray<RsEarly>");
}
ZT_DESCRIBE(RsEarlySharedPair) {
  ZT_MEMBER(head, "DWORD");
  ZT_MEMBER(shared, "TPtr<RsSharedEarly>");
}
ZT_DESCRIBE(RsMid) {
  ZT_MEMBER(m, "DWORD", 13);
  ZT_BASE(RsEarly);
}
ZT_DESCRIBE(RsMidNested) {
  ZT_MEMBER(head, "DWORD");
  ZT_MEMBER(nested, "RsMid");
}
ZT_DESCRIBE(RsEarlyNode) { ZT_MEMBER(early, "RsEarly"); }
ZT_DESCRIBE(RsEarlyNodes) {
  ZT_MEMBER(head, "DWORD");
  ZT_MEMBER(nodes, "linked_list<RsEarlyNode>");
}
ZT_DESCRIBE(RsEarlyMapHolder) {
  ZT_MEMBER(head, "DWORD");
  ZT_MEMBER(map, "RsEarlyMap");
}
ZT_DESCRIBE(RsEarlyPair) {
  ZT_MEMBER(head, "DWORD");
  ZT_MEMBER(pair, "RsEarly");
}
ZT_DESCRIBE(RsEarlyBesideTwins) {
  ZT_MEMBER(head, "DWORD");
  ZT_MEMBER(array, "ZtArray<RsEarly>");
  ZT_MEMBER(first, "RsPlainBase");
  ZT_MEMBER(second, "RsPlainBase");
}

namespace {

using test::Bytes;
using test::Content;

// Writes `record` by its type after the bytes `prefix`; `out` is what the buffer then holds.
template <class T>
Status WriteAfter(const TypeRegistry& registry, const T& record, const Bytes& prefix, Bytes* out) {
  ZtBinaryArray buffer;
  EXPECT_EQ(buffer.AssignBytes(prefix.data(), static_cast<uint32_t>(prefix.size())),
            Status(kStatusOk));
  buffer.SetCursor(buffer.size());
  const Status status = registry.Serialize(record, &buffer);
  *out = Content(buffer);
  return status;
}

// Reads `record` by its type from `bytes`.
template <class T>
Status ReadFrom(const TypeRegistry& registry, Bytes bytes, T* record) {
  ZtBinaryArray in;
  in.Attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return registry.Deserialize(record, &in);
}

// The call of a container's or a shared pointer's own codec for it on its own (WriteArray,
// WriteList, WritePtr, WriteLinkedList, WriteHashMap), and its read.
template <class C>
Status WriteByCodec(const TypeRegistry& registry, ZtBinaryArray* out, uint32_t* acc, const C& c) {
  if constexpr (requires { WriteArray(registry, out, acc, c); }) {
    return WriteArray(registry, out, acc, c);
  } else if constexpr (requires { WriteList(registry, out, acc, c); }) {
    return WriteList(registry, out, acc, c);
  } else if constexpr (requires { WritePtr(registry, out, acc, c); }) {
    return WritePtr(registry, out, acc, c);
  } else if constexpr (requires { WriteLinkedList(registry, out, acc, c); }) {
    return WriteLinkedList(registry, out, acc, c);
  } else {
    return WriteHashMap(registry, out, acc, c);
  }
}
template <class C>
Status ReadByCodec(const TypeRegistry& registry, ZtBinaryArray* in, C& c) {
  if constexpr (requires { ReadArray(registry, in, c); }) {
    return ReadArray(registry, in, c);
  } else if constexpr (requires { ReadList(registry, in, c); }) {
    return ReadList(registry, in, c);
  } else if constexpr (requires { ReadPtr(registry, in, c); }) {
    return ReadPtr(registry, in, c);
  } else if constexpr (requires { ReadLinkedList(registry, in, c); }) {
    return ReadLinkedList(registry, in, c);
  } else {
    return ReadHashMap(registry, in, c);
  }
}

// What keeps RsEarly from travelling whole in the registry under test: its base registered
// after it, a placeholder meanwhile; or RsEarly never registered (it holds a string, so it
// cannot travel as its bytes).
enum class Fault { kPlaceholderBase, kNotRegistered };

// T, which is RsEarly or meets it (through the types Held, registered before T), where RsEarly
// cannot travel whole (`fault`): every write, read and reset of it gives 0xC000003F before
// touching anything. T is a record type, or a container or a shared pointer written and read on
// its own. A write leaves the buffer as it was, its content and its cursor; a read of what a
// sound registry (the base, then RsEarly) writes (a top-level record, or the value on its own)
// leaves the value read into (a new one that `prime` made) and the cursor as they were, and a
// reset leaves the value. `fill` makes the value written.
template <class T, class... Held, class Fill, class Prime>
void ExpectRefused(Fault fault, Fill fill, Prime prime) {
  constexpr bool kRecord = RegisteredRecord<T>;
  TypeRegistry sound;
  sound.Register<RsPlainBase>();
  sound.Register<RsEarly>();
  TypeRegistry early;  // the registry under test
  if (fault == Fault::kPlaceholderBase) {
    early.Register<RsEarly>();
    early.Register<RsPlainBase>();
    ASSERT_TRUE(early.HasBasePlaceholders());
  } else {
    early.Register<RsPlainBase>();
  }
  (sound.Register<Held>(), ...);
  (early.Register<Held>(), ...);
  if constexpr (kRecord && !std::is_same_v<T, RsEarly>) {
    sound.Register<T>();
    early.Register<T>();
  }

  // What a value holds, as the sound registry writes it: a record as a top-level record,
  // anything else on its own.
  const auto written = [&](const T& value) {
    ZtBinaryArray out;
    if constexpr (kRecord) {
      EXPECT_EQ(sound.Serialize(value, &out), Status(kStatusOk));
    } else {
      EXPECT_EQ(WriteValue(sound, &out, nullptr, value), Status(kStatusOk));
    }
    return Content(out);
  };
  T record;
  fill(record);
  const Bytes bytes = written(record);
  ZtBinaryArray value_out;
  ASSERT_EQ(WriteValue(sound, &value_out, nullptr, record), Status(kStatusOk));
  const Bytes value_bytes = Content(value_out);
  T primed;
  prime(primed);
  const Bytes primed_bytes = written(primed);
  ASSERT_NE(primed_bytes, bytes);

  for (const bool plans : {true, false}) {
    SCOPED_TRACE(plans ? "plans" : "member by member");
    const test::UsingPlans using_plans(plans);
    struct Write {
      const char* what;
      std::function<Status(ZtBinaryArray*)> call;
      uint32_t cursor;  // where the buffer's cursor stands before the write
    };
    std::vector<Write> writes = {
        {"the value on its own",
         [&](ZtBinaryArray* out) { return WriteValue(early, out, nullptr, record); }, 3},
        {"the value on its own, measured",
         [&](ZtBinaryArray*) {
           uint32_t size = 0;
           return WriteValue(early, nullptr, &size, record);
         },
         3},
    };
    // Each read from a stream, and the same call without one (a reset).
    struct Read {
      const char* what;
      Bytes stream;
      std::function<Status(T*, ZtBinaryArray*)> read;
      std::function<Status(T*)> reset;
    };
    std::vector<Read> reads = {
        {"the value on its own", value_bytes,
         [&](T* r, ZtBinaryArray* in) { return ReadValue(early, in, *r); },
         [&](T* r) { return ReadValue(early, nullptr, *r); }},
    };
    if constexpr (kRecord) {
      const ZtStructRegBase* const type = early.FindTypeOf<T>();
      ASSERT_NE(type, nullptr);
      const char* const name = RecordTraits<T>::kName;
      writes.insert(
          writes.end(),
          {
              {"typed", [&](ZtBinaryArray* out) { return early.Serialize(record, out); }, 3},
              {"by name",
               [&, name](ZtBinaryArray* out) { return early.SerializeByName(&record, out, name); },
               1},
              {"by name without a buffer",
               [&, name](ZtBinaryArray*) { return early.SerializeByName(&record, nullptr, name); },
               3},
              {"WriteRecord",
               [&, type](ZtBinaryArray* out) { return type->WriteRecord(&record, out, nullptr); },
               3},
              {"WritePlanned",
               [&, type](ZtBinaryArray* out) { return type->WritePlanned(&record, out); }, 3},
          });
      reads.insert(
          reads.end(),
          {
              {"typed", bytes, [&](T* r, ZtBinaryArray* in) { return early.Deserialize(r, in); },
               [&](T* r) { return early.ResetToDefaults(r); }},
              {"by name", bytes,
               [&, name](T* r, ZtBinaryArray* in) { return early.DeserializeByName(r, in, name); },
               [&, name](T* r) { return early.DeserializeByName(r, nullptr, name); }},
              {"ReadRecord", bytes,
               [type](T* r, ZtBinaryArray* in) { return type->ReadRecord(r, in); },
               [type](T* r) { return type->ReadRecord(r, nullptr); }},
          });
    } else {
      writes.push_back(
          {"its codec's own call",
           [&](ZtBinaryArray* out) { return WriteByCodec(early, out, nullptr, record); }, 3});
      writes.push_back({"its codec's own call, measured",
                        [&](ZtBinaryArray*) {
                          uint32_t size = 0;
                          return WriteByCodec(early, nullptr, &size, record);
                        },
                        3});
      reads.push_back({"its codec's own call", value_bytes,
                       [&](T* r, ZtBinaryArray* in) { return ReadByCodec(early, in, *r); },
                       [&](T* r) { return ReadByCodec(early, nullptr, *r); }});
    }
    for (const Write& w : writes) {
      SCOPED_TRACE(w.what);
      const Bytes prefix = {9, 8, 7};
      ZtBinaryArray out;
      ASSERT_EQ(out.AssignBytes(prefix.data(), static_cast<uint32_t>(prefix.size())),
                Status(kStatusOk));
      out.SetCursor(w.cursor);
      EXPECT_EQ(w.call(&out), Status(kStatusBadData));
      EXPECT_EQ(Content(out), prefix);
      EXPECT_EQ(out.cursor(), w.cursor);
    }
    for (const Read& r : reads) {
      SCOPED_TRACE(r.what);
      Bytes stream = r.stream;
      ZtBinaryArray in;
      in.Attach(stream.data(), static_cast<uint32_t>(stream.size()));
      T back;
      prime(back);
      EXPECT_EQ(r.read(&back, &in), Status(kStatusBadData));
      EXPECT_EQ(in.cursor(), 0u);
      EXPECT_EQ(written(back), primed_bytes);
      T kept;
      fill(kept);
      EXPECT_EQ(r.reset(&kept), Status(kStatusBadData));
      EXPECT_EQ(written(kept), bytes);
    }
  }
}
// The same, read into a new T.
template <class T, class... Held, class Fill>
void ExpectRefused(Fault fault, Fill fill) {
  ExpectRefused<T, Held...>(fault, fill, [](T&) {});
}

// A holder of RsEarly (its head set, so that it differs from a new one) refused whatever it
// holds: its containers empty, and holding a record made by `add`.
template <class T, class... Held, class Add>
void ExpectHolderRefused(Fault fault, Add add) {
  const auto empty = [](T& r) { r.head = 77; };
  {
    SCOPED_TRACE("empty");
    ExpectRefused<T, Held...>(fault, empty);
  }
  SCOPED_TRACE("holding a record");
  ExpectRefused<T, Held...>(fault, [&](T& r) {
    empty(r);
    add(r);
  });
}

void FillEarly(RsEarly& record) {
  record.b = 1;
  record.d = 2;
  ASSERT_EQ(record.s.Assign(u"text"), Status(kStatusOk));
}
void FillMid(RsMid& record) {
  FillEarly(record);
  record.m = 3;
}

// Every holder of RsEarly, wherever it holds it, refused empty and holding a record.
void ExpectEveryHolderRefused(Fault fault) {
  {
    SCOPED_TRACE("nested");
    ExpectHolderRefused<RsEarlyNested>(fault, [](RsEarlyNested& r) { FillEarly(r.nested); });
  }
  {
    SCOPED_TRACE("in a fixed array");
    ExpectHolderRefused<RsEarlyPair>(fault, [](RsEarlyPair& r) { FillEarly(r.pair[1]); });
  }
  {
    SCOPED_TRACE("in a pointer list");
    ExpectHolderRefused<RsEarlyList>(fault, [](RsEarlyList& r) {
      RsEarly* element = nullptr;
      ASSERT_EQ(r.list.AppendNew(&element), Status(kStatusOk));
      FillEarly(*element);
    });
  }
  {
    SCOPED_TRACE("in an array");
    ExpectHolderRefused<RsEarlyArray>(fault, [](RsEarlyArray& r) {
      RsEarly element;
      FillEarly(element);
      ASSERT_EQ(r.array.Append(element), Status(kStatusOk));
    });
  }
  {
    SCOPED_TRACE("in an array, beside a type met twice");
    ExpectHolderRefused<RsEarlyBesideTwins>(fault, [](RsEarlyBesideTwins& r) {
      RsEarly element;
      FillEarly(element);
      ASSERT_EQ(r.array.Append(element), Status(kStatusOk));
    });
  }
  {
    SCOPED_TRACE("in an intrusive list");
    ExpectHolderRefused<RsEarlyNodes, RsEarlyNode>(fault, [](RsEarlyNodes& r) {
      RsEarlyNode* const node = new (std::nothrow) RsEarlyNode;
      ASSERT_NE(node, nullptr);
      r.nodes.PushBack(node);
      FillEarly(node->early);
    });
  }
  {
    SCOPED_TRACE("in a map");
    ExpectHolderRefused<RsEarlyMapHolder, RsEarlyNode>(fault, [](RsEarlyMapHolder& r) {
      RsEarlyNode* const node = new (std::nothrow) RsEarlyNode;
      ASSERT_NE(node, nullptr);
      r.map.Bucket(9)->PushBack(node);
      FillEarly(node->early);
    });
  }
  {
    SCOPED_TRACE("behind a shared pointer");
    ExpectHolderRefused<RsEarlyShared, RsSharedEarly>(fault, [](RsEarlyShared& r) {
      r.shared = new (std::nothrow) RsSharedEarly;
      ASSERT_NE(r.shared.get(), nullptr);
      FillEarly(r.shared->early);
    });
  }
  {
    SCOPED_TRACE("in an array of arrays");
    ExpectHolderRefused<RsEarlyArrays>(fault, [](RsEarlyArrays& r) {
      RsEarly element;
      FillEarly(element);
      ZtArray<RsEarly> inner;
      ASSERT_EQ(inner.Append(element), Status(kStatusOk));
      ASSERT_EQ(r.arrays.Append(inner), Status(kStatusOk));
    });
  }
  {
    SCOPED_TRACE("in a fixed array of pointer lists");
    ExpectHolderRefused<RsEarlyLists>(fault, [](RsEarlyLists& r) {
      RsEarly* element = nullptr;
      ASSERT_EQ(r.lists[1].AppendNew(&element), Status(kStatusOk));
      FillEarly(*element);
    });
  }
  {
    SCOPED_TRACE("in a fixed array of arrays");
    ExpectHolderRefused<RsEarlyArrayPair>(fault, [](RsEarlyArrayPair& r) {
      RsEarly element;
      FillEarly(element);
      ASSERT_EQ(r.arrays[1].Append(element), Status(kStatusOk));
    });
  }
  {
    SCOPED_TRACE("behind a fixed array of shared pointers");
    ExpectHolderRefused<RsEarlySharedPair, RsSharedEarly>(fault, [](RsEarlySharedPair& r) {
      r.shared[1] = new (std::nothrow) RsSharedEarly;
      ASSERT_NE(r.shared[1].get(), nullptr);
      FillEarly(r.shared[1]->early);
    });
  }
}

TEST(PlaceholderBase, EveryWriteReadAndResetOfItsTypeIsRefused) {
  {
    SCOPED_TRACE("top-level");
    ExpectRefused<RsEarly>(Fault::kPlaceholderBase, FillEarly);
    TypeRegistry early;
    early.Register<RsEarly>();
    RsEarly reset;
    EXPECT_EQ(early.ResetToDefaults(&reset), Status(kStatusBadData));
    EXPECT_EQ(early.DeserializeByName(&reset, nullptr, "RsEarly"), Status(kStatusBadData));
  }
  ExpectEveryHolderRefused(Fault::kPlaceholderBase);
  // RsMid's base, RsEarly, is registered: the placeholder lies one base further.
  {
    SCOPED_TRACE("a type whose base has a placeholder base, top-level");
    ExpectRefused<RsMid>(Fault::kPlaceholderBase, FillMid);
  }
  {
    SCOPED_TRACE("a type whose base has a placeholder base, nested");
    ExpectHolderRefused<RsMidNested, RsMid>(Fault::kPlaceholderBase,
                                            [](RsMidNested& r) { FillMid(r.nested); });
  }
}

// A record type never registered that cannot travel as its bytes refuses its holders as a
// placeholder base does, whatever they hold: an empty container of it would otherwise be
// written untyped, and a reader that registers the type could not take it.
TEST(UnregisteredType, EveryWriteReadAndResetOfAHolderIsRefused) {
  ExpectEveryHolderRefused(Fault::kNotRegistered);
}

// A new element at the end of a container (a new pointee for a shared pointer), as the
// container makes one.
template <class E>
E& AddNew(ZtArray<E>& array) {
  EXPECT_EQ(array.Append(E()), Status(kStatusOk));
  return array[array.count() - 1];
}
template <class E>
E& AddNew(ZtListZtNew<E>& list) {
  E* element = nullptr;
  EXPECT_EQ(list.AppendNew(&element), Status(kStatusOk));
  return *element;
}
template <class E>
E& AddNew(TPtr<E>& ptr) {
  ptr = new (std::nothrow) E;
  EXPECT_NE(ptr.get(), nullptr);
  return *ptr.get();
}
template <class E, int N>
E& AddNew(linked_list<E, N>& list) {
  E* const node = new (std::nothrow) E;
  EXPECT_NE(node, nullptr);
  list.PushBack(node);
  return *node;
}
RsEarlyNode& AddNew(RsEarlyMap& map) {
  RsEarlyNode* const node = new (std::nothrow) RsEarlyNode;
  EXPECT_NE(node, nullptr);
  map.Bucket(9)->PushBack(node);
  return *node;
}
// A new record at the bottom of C: added to it, in a new container of it where C holds
// containers.
template <class C>
auto& AddRecord(C& c) {
  auto& element = AddNew(c);
  if constexpr (RegisteredRecord<std::remove_cvref_t<decltype(element)>>) {
    return element;
  } else {
    return AddRecord(element);
  }
}
void FillRecord(RsEarly& r) { FillEarly(r); }
void FillRecord(RsMid& r) { FillMid(r); }
void FillRecord(RsEarlyNested& r) { FillEarly(r.nested); }
void FillRecord(RsEarlyPair& r) { FillEarly(r.pair[0]); }
void FillRecord(RsSharedEarly& r) { FillEarly(r.early); }
void FillRecord(RsEarlyNode& r) { FillEarly(r.early); }

// C on its own (a container or a shared pointer), reaching RsEarly through the types Held,
// refused empty (a null pointer) and holding a record; read into one holding a new record.
template <class C, class... Held>
void ExpectRefusedOnItsOwn(Fault fault, const char* what) {
  SCOPED_TRACE(what);
  const auto add = [](C& c) { AddRecord(c); };
  {
    SCOPED_TRACE("empty");
    ExpectRefused<C, Held...>(
        fault, [](C&) {}, add);
  }
  SCOPED_TRACE("holding a record");
  ExpectRefused<C, Held...>(
      fault, [](C& c) { FillRecord(AddRecord(c)); }, add);
}

// Every container of RsEarly, and of the types that hold it, on its own.
void ExpectEveryContainerRefused(Fault fault) {
  ExpectRefusedOnItsOwn<ZtArray<RsEarly>>(fault, "an array");
  ExpectRefusedOnItsOwn<ZtListZtNew<RsEarly>>(fault, "a pointer list");
  ExpectRefusedOnItsOwn<ZtArray<ZtArray<RsEarly>>>(fault, "an array of arrays");
  ExpectRefusedOnItsOwn<ZtArray<RsEarlyNested>, RsEarlyNested>(fault, "an array of holders");
  ExpectRefusedOnItsOwn<ZtArray<RsEarlyPair>, RsEarlyPair>(fault,
                                                           "an array of holders of a fixed array");
  ExpectRefusedOnItsOwn<TPtr<RsSharedEarly>, RsSharedEarly>(fault, "a shared pointer");
  ExpectRefusedOnItsOwn<ZtListZtNew<TPtr<RsSharedEarly>>, RsSharedEarly>(
      fault, "a pointer list of shared pointers");
  ExpectRefusedOnItsOwn<linked_list<RsEarlyNode, 0>, RsEarlyNode>(fault, "an intrusive list");
  ExpectRefusedOnItsOwn<RsEarlyMap, RsEarlyNode>(fault, "a map");
}

// A container or a shared pointer written, measured or read on its own is refused as a record
// of the type it reaches is, whatever it holds.
TEST(PlaceholderBase, EveryContainerOfItsTypeOnItsOwnIsRefused) {
  ExpectEveryContainerRefused(Fault::kPlaceholderBase);
  ExpectRefusedOnItsOwn<ZtArray<RsMid>, RsMid>(Fault::kPlaceholderBase,
                                               "an array of a type whose base has one");
}

TEST(UnregisteredType, EveryContainerOfItOnItsOwnIsRefused) {
  ExpectEveryContainerRefused(Fault::kNotRegistered);
}

// A placeholder filled later (AddBaseStruct) makes the type whole again.
TEST(PlaceholderBase, AFilledPlaceholderWritesAndReadsAsABaseRegisteredFirst) {
  TypeRegistry sound;
  sound.Register<RsPlainBase>();
  sound.Register<RsEarly>();
  TypeRegistry early;
  ZtStructRegBase& derived = early.Register<RsEarly>();
  const ZtStructRegBase& base = early.Register<RsPlainBase>();
  ASSERT_EQ(derived.AddBaseStruct(ZtStructInfo{0, &base}), Status(kStatusOk));
  ASSERT_FALSE(early.HasBasePlaceholders());
  EXPECT_FALSE(early.HasUncarriedTypes());  // the writes and reads walk nothing more

  RsEarly record;
  record.b = 3;
  record.d = 4;
  ASSERT_EQ(record.s.Assign(u"late"), Status(kStatusOk));
  for (const bool plans : {true, false}) {
    SCOPED_TRACE(plans ? "plans" : "member by member");
    const test::UsingPlans using_plans(plans);
    Bytes expected, written;
    ASSERT_EQ(WriteAfter(sound, record, {}, &expected), Status(kStatusOk));
    ASSERT_EQ(WriteAfter(early, record, {}, &written), Status(kStatusOk));
    EXPECT_EQ(written, expected);
    RsEarly back;
    ASSERT_EQ(ReadFrom(early, written, &back), Status(kStatusOk));
    EXPECT_EQ(back.b, 3u);
    EXPECT_EQ(back.d, 4u);
    EXPECT_EQ(std::u16string(back.s.c_str()), u"late");
  }
}

}  // namespace

// Types met later under a taken name: each holds a string, so none travels as its bytes.
struct RsText {
  ZTUString text;
  uint32_t number = 0;
};
struct RsShared : Referenceable {
  ZTUString text;
  uint32_t number = 0;
};
struct RsNode : list_node<RsNode>, HeapAllocated {
  ZTUString text;
  uint32_t number = 0;
};
using RsMap = ZtHashMap<RsNode, ZTUString, 64, 0, linked_list<RsNode>, ZtNodeOwnership::kOwnsNodes>;

// One holder for each place a record type is met.
struct RsNested {
  uint32_t head = 0;
  RsText inner;
};
struct RsFixed {
  RsText inner[2];
};
struct RsArray {
  ZtArray<RsText> items;
};
struct RsList {
  ZtListZtNew<RsText> items;
};
struct RsPtr {
  TPtr<RsShared> shared;
};
struct RsNodes {
  linked_list<RsNode> nodes;
};
struct RsMapHolder {
  RsMap map;
};
struct RsDerived : RsText {
  uint32_t own = 0;
};

// A plain type met later under a taken name, and a field after it that no description names.
struct RsPlain {
  uint32_t a = 0;
};
struct RsPlainHolder {
  RsPlain plain;
  uint32_t not_member = 99;
};
struct RsPlainContainers {
  ZtListZtNew<RsPlain> list;
  ZtArray<RsPlain> array;
};

// The type registered first under the later type's name or hash: its member covers the first
// 24 bytes of whatever it is applied to (a string's buffer pointer, a node's links).
struct RsImpostor {
  uint64_t words[3] = {};
};

ZT_RECORD_TYPE(RsText);
ZT_RECORD_TYPE(RsShared);
ZT_RECORD_TYPE(RsNode);
ZT_RECORD_TYPE(RsNested);
ZT_RECORD_TYPE(RsFixed);
ZT_RECORD_TYPE(RsArray);
ZT_RECORD_TYPE(RsList);
ZT_RECORD_TYPE(RsPtr);
ZT_RECORD_TYPE(RsNodes);
ZT_RECORD_TYPE(RsMapHolder);
ZT_RECORD_TYPE(RsDerived);
ZT_RECORD_TYPE(RsPlain);
ZT_RECORD_TYPE(RsPlainHolder);
ZT_RECORD_TYPE(RsPlainContainers);

ZT_DESCRIBE(RsText) {
  ZT_MEMBER(text, "ZTUString");
  ZT_MEMBER(number, "DWORD");
}
ZT_DESCRIBE(RsShared) {
  ZT_MEMBER(text, "ZTUString");
  ZT_MEMBER(number, "DWORD");
}
ZT_DESCRIBE(RsNode) {
  ZT_MEMBER(text, "ZTUString");
  ZT_MEMBER(number, "DWORD");
}
ZT_DESCRIBE(RsNested) {
  ZT_MEMBER(head, "DWORD");
  ZT_MEMBER(inner, "RsText");
}
ZT_DESCRIBE(RsFixed) { ZT_MEMBER(inner, "RsText"); }
ZT_DESCRIBE(RsArray) { ZT_MEMBER(items, "ZtArray<RsText>"); }
ZT_DESCRIBE(RsList) { ZT_MEMBER(items, "ZtListZtNew<RsText>"); }
ZT_DESCRIBE(RsPtr) { ZT_MEMBER(shared, "TPtr<RsShared>"); }
ZT_DESCRIBE(RsNodes) { ZT_MEMBER(nodes, "linked_list<RsNode,0>"); }
ZT_DESCRIBE(RsMapHolder) { ZT_MEMBER(map, "RsMap"); }
ZT_DESCRIBE(RsDerived) {
  ZT_MEMBER(own, "DWORD");
  ZT_BASE(RsText);
}
ZT_DESCRIBE(RsPlain) { ZT_MEMBER(a, "DWORD"); }
ZT_DESCRIBE(RsPlainHolder) { ZT_MEMBER(plain, "RsPlain"); }
ZT_DESCRIBE(RsPlainContainers) {
  ZT_MEMBER(list, "ZtListZtNew<RsPlain>");
  ZT_MEMBER(array, "ZtArray<RsPlain>");
}

// Types registered under run-time names, "Point" and its hash twin "Pojlu".
struct RsPoint {
  uint32_t x = 0;
  uint32_t y = 0;
  ZTUString label;
};
struct RsByte {
  uint8_t value = 0;
};

// An 8-byte base registered after the type derived from it; descriptions of other C++ types
// that a placeholder for it must refuse: a larger one, and one that nests the derived type.
struct RsBase8 {
  uint64_t v = 0;
};
struct RsOver8 : RsBase8 {
  uint32_t own = 0;
};
struct RsBig {
  uint64_t words[16] = {};
};
struct RsNestsOver8 {
  RsOver8 inner;
};
ZT_RECORD_TYPE(RsBase8);
ZT_RECORD_TYPE(RsOver8);
ZT_RECORD_TYPE(RsBig);
ZT_RECORD_TYPE(RsNestsOver8);
ZT_DESCRIBE(RsBase8) { ZT_MEMBER(v, "ULONGLONG"); }
ZT_DESCRIBE(RsOver8) {
  ZT_MEMBER(own, "DWORD");
  ZT_BASE(RsBase8);
}
ZT_DESCRIBE(RsBig) { ZT_MEMBER(words, "ULONGLONG[16]"); }
ZT_DESCRIBE(RsNestsOver8) { ZT_MEMBER(inner, "RsOver8"); }
namespace {

using test::Bytes;

using test::HashTwin;
using test::TwinNames;

// Registers the impostor under `name`: first, so that it is the type found there.
void RegisterImpostor(TypeRegistry& registry, const char* name) {
  registry.Register<RsImpostor>(name, [](RecordBuilder<RsImpostor>& b) {
    b.Member(&RsImpostor::words, "words", "ULONGLONG");
  });
}

// With the impostor registered first under Victim's name, or under another name of its hash,
// a Holder that meets Victim is written and read as where Victim is not registered at all:
// Victim holds a string, so a write gives 0xC000003F and leaves the buffer as it was, and a
// read of the stream a registry holding Victim writes is refused; so it goes for a new Holder,
// whose containers are empty, as for one that `fill` filled.
template <class Victim, class Holder, class Fill>
void ExpectAsIfNotRegistered(Fill fill) {
  Holder filled;
  fill(filled);
  const Holder blank;
  TypeRegistry sound;
  sound.Register<Victim>();
  sound.Register<Holder>();

  const std::string same = RecordTraits<Victim>::kName;
  const std::string twin = HashTwin(same);
  ASSERT_NE(twin, same);
  ASSERT_EQ(NameHash(twin.c_str()), NameHash(same.c_str()));
  for (const Holder* record : {static_cast<const Holder*>(&filled), &blank}) {
    SCOPED_TRACE(record == &blank ? "new" : "filled");
    Bytes typed;
    ASSERT_EQ(WriteAfter(sound, *record, {}, &typed), Status(kStatusOk));
    for (const std::string& name : {same, twin}) {
      SCOPED_TRACE("impostor under " + name);
      TypeRegistry without;
      without.Register<Holder>();
      TypeRegistry clashing;
      RegisterImpostor(clashing, name.c_str());
      clashing.Register<Victim>();
      clashing.Register<Holder>();
      for (const bool plans : {true, false}) {
        SCOPED_TRACE(plans ? "plans" : "member by member");
        const test::UsingPlans using_plans(plans);
        const Bytes prefix = {1, 2, 3};
        Bytes written, unregistered;
        EXPECT_EQ(WriteAfter(clashing, *record, prefix, &written), Status(kStatusBadData));
        EXPECT_EQ(written, prefix);
        EXPECT_EQ(WriteAfter(without, *record, prefix, &unregistered), Status(kStatusBadData));
        EXPECT_EQ(unregistered, prefix);

        Holder back;
        EXPECT_EQ(ReadFrom(clashing, typed, &back), Status(kStatusBadData));
        Holder back_without;
        EXPECT_EQ(ReadFrom(without, typed, &back_without), Status(kStatusBadData));
      }
    }
  }
}

template <class T>
void FillText(T& record, const char16_t* text, uint32_t number) {
  ASSERT_EQ(record.text.Assign(text), Status(kStatusOk));
  record.number = number;
}

TEST(TypeResolution, ANestedRecordOfAClashingTypeIsNotRegistered) {
  ExpectAsIfNotRegistered<RsText, RsNested>([](RsNested& r) {
    r.head = 5;
    FillText(r.inner, u"nested", 7);
  });
}

TEST(TypeResolution, AFixedArrayOfAClashingTypeIsNotRegistered) {
  ExpectAsIfNotRegistered<RsText, RsFixed>([](RsFixed& r) {
    FillText(r.inner[0], u"first", 1);
    FillText(r.inner[1], u"second", 2);
  });
}

TEST(TypeResolution, AnArrayOfAClashingTypeIsNotRegistered) {
  ExpectAsIfNotRegistered<RsText, RsArray>([](RsArray& r) {
    RsText item;
    FillText(item, u"element", 3);
    ASSERT_EQ(r.items.Append(item), Status(kStatusOk));
  });
}

TEST(TypeResolution, APointerListOfAClashingTypeIsNotRegistered) {
  ExpectAsIfNotRegistered<RsText, RsList>([](RsList& r) {
    RsText* item = nullptr;
    ASSERT_EQ(r.items.AppendNew(&item), Status(kStatusOk));
    FillText(*item, u"element", 4);
  });
}

TEST(TypeResolution, ASharedPointeeOfAClashingTypeIsNotRegistered) {
  ExpectAsIfNotRegistered<RsShared, RsPtr>([](RsPtr& r) {
    RsShared* const shared = new (std::nothrow) RsShared;
    ASSERT_NE(shared, nullptr);
    r.shared = shared;
    FillText(*shared, u"pointee", 5);
  });
}

TEST(TypeResolution, IntrusiveListAndMapNodesOfAClashingTypeAreNotRegistered) {
  ExpectAsIfNotRegistered<RsNode, RsNodes>([](RsNodes& r) {
    RsNode* const node = new (std::nothrow) RsNode;
    ASSERT_NE(node, nullptr);
    r.nodes.PushBack(node);
    FillText(*node, u"node", 6);
  });
  ExpectAsIfNotRegistered<RsNode, RsMapHolder>([](RsMapHolder& r) {
    RsNode* const node = new (std::nothrow) RsNode;
    ASSERT_NE(node, nullptr);
    r.map.Bucket(9)->PushBack(node);
    FillText(*node, u"node", 6);
  });
}

// A base whose name another type holds leaves a placeholder, which refuses the derived type.
TEST(TypeResolution, ABaseOfAClashingTypeIsAPlaceholder) {
  ExpectAsIfNotRegistered<RsText, RsDerived>([](RsDerived& r) {
    FillText(r, u"base", 8);
    r.own = 9;
  });
  for (const std::string& name : {std::string("RsText"), HashTwin("RsText")}) {
    TypeRegistry clashing;
    RegisterImpostor(clashing, name.c_str());
    clashing.Register<RsText>();
    const ZtStructRegBase& derived = clashing.Register<RsDerived>();
    ASSERT_EQ(derived.base_count(), 1);
    EXPECT_EQ(derived.bases()[0].base, nullptr) << name;
    EXPECT_TRUE(clashing.HasBasePlaceholders());
  }
}

// A plain type that counts as not registered travels as its bytes: the field after it, which
// no description names, is neither written nor read.
TEST(TypeResolution, APlainTypeThatClashesTravelsAsItsBytes) {
  RsPlainHolder filled;
  filled.plain.a = 0x01020304;
  filled.not_member = 99;
  for (const std::string& name : {std::string("RsPlain"), HashTwin("RsPlain")}) {
    SCOPED_TRACE("impostor under " + name);
    TypeRegistry without;
    without.Register<RsPlainHolder>();
    TypeRegistry clashing;
    RegisterImpostor(clashing, name.c_str());
    clashing.Register<RsPlain>();
    clashing.Register<RsPlainHolder>();
    for (const bool plans : {true, false}) {
      SCOPED_TRACE(plans ? "plans" : "member by member");
      const test::UsingPlans using_plans(plans);
      Bytes written, unregistered;
      ASSERT_EQ(WriteAfter(clashing, filled, {}, &written), Status(kStatusOk));
      ASSERT_EQ(WriteAfter(without, filled, {}, &unregistered), Status(kStatusOk));
      EXPECT_EQ(written, unregistered);

      RsPlainHolder back;
      back.not_member = 7;
      ASSERT_EQ(ReadFrom(clashing, written, &back), Status(kStatusOk));
      EXPECT_EQ(back.plain.a, 0x01020304u);
      EXPECT_EQ(back.not_member, 7u);
    }
  }
}

// A type registered after the types that hold it travels from then on, as where it came first;
// until then its holders are refused, empty or not. A plain type never registered travels as
// its bytes in containers too: nothing is refused for it.
TEST(UnregisteredType, AHeldTypeRegisteredLaterTravelsAndAPlainOneTravelsAsItsBytes) {
  TypeRegistry sound;
  sound.Register<RsPlainBase>();
  sound.Register<RsEarly>();
  sound.Register<RsEarlyList>();
  TypeRegistry late;
  late.Register<RsPlainBase>();
  late.Register<RsEarlyList>();
  RsEarlyList empty;
  empty.head = 5;
  RsEarlyList holding;
  RsEarly* element = nullptr;
  ASSERT_EQ(holding.list.AppendNew(&element), Status(kStatusOk));
  FillEarly(*element);
  EXPECT_TRUE(late.HasUncarriedTypes());
  Bytes written;
  EXPECT_EQ(WriteAfter(late, empty, {}, &written), Status(kStatusBadData));
  late.Register<RsEarly>();
  EXPECT_FALSE(late.HasUncarriedTypes());
  for (const RsEarlyList* record : {&empty, &holding}) {
    Bytes expected;
    ASSERT_EQ(WriteAfter(sound, *record, {}, &expected), Status(kStatusOk));
    ASSERT_EQ(WriteAfter(late, *record, {}, &written), Status(kStatusOk));
    EXPECT_EQ(written, expected);
    RsEarlyList back;
    ASSERT_EQ(ReadFrom(late, written, &back), Status(kStatusOk));
    EXPECT_EQ(back.head, record->head);
    EXPECT_EQ(back.list.count(), record->list.count());
  }

  TypeRegistry plain;
  plain.Register<RsPlainContainers>();
  EXPECT_FALSE(plain.HasUncarriedTypes());
  RsPlainContainers containers;
  const RsPlain one{7};
  ASSERT_EQ(containers.list.AppendCopy(&one), Status(kStatusOk));
  ASSERT_EQ(containers.array.Append(RsPlain{8}), Status(kStatusOk));
  for (const bool plans : {true, false}) {
    SCOPED_TRACE(plans ? "plans" : "member by member");
    const test::UsingPlans using_plans(plans);
    ASSERT_EQ(WriteAfter(plain, containers, {}, &written), Status(kStatusOk));
    RsPlainContainers back;
    ASSERT_EQ(ReadFrom(plain, written, &back), Status(kStatusOk));
    ASSERT_EQ(back.list.count(), 1u);
    EXPECT_EQ(back.list.GetAt(0)->a, 7u);
    ASSERT_EQ(back.array.count(), 1);
    EXPECT_EQ(back.array[0].a, 8u);
  }
}

// Makes the type "ByHand" by hand in `registry`, with RsEarlyList's list as its one member.
Status AddListByHand(TypeRegistry& registry) {
  using List = ZtListZtNew<RsEarly>;
  return registry.AddType("ByHand").AddMember<List>(
      internal::record_decl::OffsetOf<RsEarlyList, List>(&RsEarlyList::list), "list",
      "ZtListZtNew<RsEarly>");
}

// A member added by hand to a type made by hand counts as any other: while it reaches a type
// neither registered nor its bytes, the type is refused, empty; once that type is registered,
// it travels.
TEST(UnregisteredType, AMemberAddedByHandIsCheckedAsADeclaredOne) {
  TypeRegistry registry;
  ASSERT_EQ(AddListByHand(registry), Status(kStatusOk));
  EXPECT_TRUE(registry.HasUncarriedTypes());
  const RsEarlyList record;
  const Bytes prefix = {1, 2, 3};
  ZtBinaryArray out;
  ASSERT_EQ(out.AssignBytes(prefix.data(), static_cast<uint32_t>(prefix.size())),
            Status(kStatusOk));
  out.SetCursor(out.size());
  EXPECT_EQ(registry.SerializeByName(&record, &out, "ByHand"), Status(kStatusBadData));
  EXPECT_EQ(Content(out), prefix);

  registry.Register<RsPlainBase>();
  registry.Register<RsEarly>();
  EXPECT_FALSE(registry.HasUncarriedTypes());
  EXPECT_EQ(registry.SerializeByName(&record, &out, "ByHand"), Status(kStatusOk));
}

// A member added by hand that reaches a type registered before it finds that type as it is
// added: nothing waits for a type, the plan by which its list reads over the records it holds
// is made then, as for a declared list, and the record travels and reads back whole at once.
TEST(UnregisteredType, AMemberAddedByHandFindsATypeRegisteredBeforeIt) {
  TypeRegistry registry;
  registry.Register<RsPlainBase>();
  registry.Register<RsEarly>();
  const internal::ReadOverPlan& plan =
      internal::SerializerAccess::ReadOverOf(*registry.FindTypeOf<RsEarly>());
  EXPECT_FALSE(plan.decided());
  ASSERT_EQ(AddListByHand(registry), Status(kStatusOk));
  EXPECT_FALSE(registry.HasUncarriedTypes());
  EXPECT_TRUE(plan.decided());

  RsEarlyList record;
  RsEarly* early = nullptr;
  ASSERT_EQ(record.list.AppendNew(&early), Status(kStatusOk));
  early->b = 1;
  early->d = 2;
  ASSERT_EQ(early->s.Assign(u"held"), Status(kStatusOk));
  ZtBinaryArray out;
  ASSERT_EQ(registry.SerializeByName(&record, &out, "ByHand"), Status(kStatusOk));
  RsEarlyList back;
  out.SetCursor(0);
  ASSERT_EQ(registry.DeserializeByName(&back, &out, "ByHand"), Status(kStatusOk));
  ASSERT_EQ(back.list.count(), 1u);
  EXPECT_EQ(*back.list.GetAt(0), *early);
}

// A call by name takes the record as the type registered under that very name: under a hash
// twin of it, it finds no type, and touches neither the record nor the buffer; a byte type
// under the twin would else be written and read as the point. The lookup compares the lengths
// and every character: the twins differ from the name in three characters inside it, by its
// last bytes alone (a prefix of it), and in its last byte alone. The type's own name, given as
// another copy of the text, still finds it.
TEST(TypeResolution, ACallByNameUnderAHashTwinFindsNoType) {
  const struct {
    const char* what;
    TwinNames names;
  } cases[] = {
      {"three characters inside", {"Point", "Pojlu"}},
      {"a prefix of the name", test::PrefixHashTwin()},
      {"the name but its last byte", test::LastByteHashTwin()},
  };
  ASSERT_EQ(cases[2].names.name.substr(0, cases[2].names.name.size() - 1),
            cases[2].names.twin.substr(0, cases[2].names.twin.size() - 1));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string& name = c.names.name;
    const std::string& twin = c.names.twin;
    ASSERT_NE(twin, name);
    ASSERT_EQ(NameHash(std::string_view(twin)), NameHash(std::string_view(name)));
    ASSERT_EQ(NameHashAtRunTime(twin.c_str()), NameHash(std::string_view(name)));
    ASSERT_EQ(twin.find('\0'), std::string::npos);
    ASSERT_EQ(name.find('\0'), std::string::npos);
    if (twin.size() < name.size()) {
      ASSERT_EQ(name.compare(0, twin.size(), twin), 0);
    } else {
      ASSERT_EQ(twin.size(), name.size());
    }

    TypeRegistry registry;
    registry.Register<RsPoint>(name.c_str(), [](RecordBuilder<RsPoint>& b) {
      b.Member(&RsPoint::x, "x", "DWORD");
      b.Member(&RsPoint::y, "y", "DWORD");
      b.Member(&RsPoint::label, "label", "ZTUString");
    });
    registry.Register<RsByte>(
        twin.c_str(), [](RecordBuilder<RsByte>& b) { b.Member(&RsByte::value, "value", "BYTE"); });
    // Copies of both names: neither is the pointer a description keeps.
    const std::string copy = twin;
    const std::string name_copy = name;
    // A write by the twin that found the point would crash: stop before it.
    ASSERT_EQ(registry.FindType(copy.c_str()), nullptr);
    RsPoint point;
    point.x = 1;
    point.y = 2;
    ASSERT_EQ(point.label.Assign(u"a label longer than the byte"), Status(kStatusOk));
    ZtBinaryArray by_name;
    ASSERT_EQ(registry.SerializeByName(&point, &by_name, name_copy.c_str()), Status(kStatusOk));
    const Bytes written = Content(by_name);

    for (const bool plans : {true, false}) {
      SCOPED_TRACE(plans ? "plans" : "member by member");
      const test::UsingPlans using_plans(plans);
      RsByte byte;
      byte.value = 0x5A;
      const Bytes prefix = {4, 5, 6};
      ZtBinaryArray out;
      ASSERT_EQ(out.AssignBytes(prefix.data(), static_cast<uint32_t>(prefix.size())),
                Status(kStatusOk));
      out.SetCursor(1);
      EXPECT_EQ(registry.SerializeByName(&byte, &out, copy.c_str()), Status(kStatusBadData));
      EXPECT_EQ(Content(out), prefix);
      EXPECT_EQ(out.cursor(), 1u);
      EXPECT_EQ(registry.SerializeByName(&byte, nullptr, copy.c_str()), Status(kStatusBadData));

      Bytes stream = written;
      ZtBinaryArray in;
      in.Attach(stream.data(), static_cast<uint32_t>(stream.size()));
      EXPECT_EQ(registry.DeserializeByName(&byte, &in, copy.c_str()), Status(kStatusBadData));
      EXPECT_EQ(registry.DeserializeByName(&byte, nullptr, copy.c_str()), Status(kStatusBadData));
      EXPECT_EQ(in.cursor(), 0u);
      EXPECT_EQ(byte.value, 0x5A);

      // The lookup by name answers for that name alone, so that a description found by it is
      // never applied to a record of the twin's type; the lookup by hash, for what a peer
      // sends, finds the type registered first under it.
      const ZtStructRegBase* const found = registry.FindType(name_copy.c_str());
      ASSERT_NE(found, nullptr);
      EXPECT_TRUE(found->Describes<RsPoint>());
      EXPECT_EQ(registry.FindType(copy.c_str()), nullptr);
      EXPECT_EQ(registry.FindType(NameHashAtRunTime(copy.c_str())), found);
      EXPECT_EQ(TypeRegistry::SerializeType(registry.FindType(copy.c_str()), &byte, &out),
                Status(kStatusBadData));
      EXPECT_EQ(Content(out), prefix);

      // The type's own name, right after the twin was refused and with the twin found last.
      RsPoint back;
      ASSERT_EQ(registry.DeserializeByName(&back, &in, name_copy.c_str()), Status(kStatusOk));
      EXPECT_EQ(back.y, 2u);
      EXPECT_EQ(back.label, point.label);
      ZtBinaryArray again;
      ASSERT_EQ(registry.SerializeByName(&back, &again, name_copy.c_str()), Status(kStatusOk));
      EXPECT_EQ(Content(again), written);
    }
  }
}

// A placeholder is filled only by a description of the C++ type it waits for, where that type
// lies: any other is refused with 0xC000003F and the placeholder stays, the type refused.
TEST(PlaceholderBase, OnlyADescriptionOfItsOwnTypeFillsIt) {
  TypeRegistry registry;
  ZtStructRegBase& derived = registry.Register<RsOver8>();
  const ZtStructRegBase& big = registry.Register<RsBig>();
  const ZtStructRegBase& nesting = registry.Register<RsNestsOver8>();
  const ZtStructRegBase& by_hand = registry.AddType("RsBase8");
  ASSERT_TRUE(registry.HasBasePlaceholders());
  RsOver8 record;
  record.v = 7;
  record.own = 8;

  const struct {
    const char* what;
    ZtStructInfo info;
    Status status;
  } kRefused[] = {
      {"no type", ZtStructInfo{0, nullptr}, kStatusInvalidParameter},
      {"a larger type", ZtStructInfo{0, &big}, kStatusBadData},
      {"a type nesting the derived one", ZtStructInfo{0, &nesting}, kStatusBadData},
      {"a type added by hand", ZtStructInfo{0, &by_hand}, kStatusBadData},
  };
  for (const auto& c : kRefused) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(derived.AddBaseStruct(c.info), c.status);
    ASSERT_EQ(derived.base_count(), 1);
    EXPECT_EQ(derived.bases()[0].base, nullptr);
    EXPECT_TRUE(registry.HasBasePlaceholders());
    Bytes out;
    EXPECT_EQ(WriteAfter(registry, record, {}, &out), Status(kStatusBadData));
    RsNestsOver8 holder;
    EXPECT_EQ(WriteAfter(registry, holder, {}, &out), Status(kStatusBadData));
  }

  const ZtStructRegBase& base = registry.Register<RsBase8>();
  EXPECT_EQ(derived.AddBaseStruct(ZtStructInfo{8, &base}), Status(kStatusBadData));
  EXPECT_EQ(derived.bases()[0].base, nullptr);
  EXPECT_EQ(derived.AddBaseStruct(ZtStructInfo{0, &base}), Status(kStatusOk));
  EXPECT_EQ(derived.bases()[0].base, &base);
  EXPECT_FALSE(registry.HasBasePlaceholders());
  TypeRegistry sound;
  sound.Register<RsBase8>();
  sound.Register<RsOver8>();
  Bytes expected, written;
  ASSERT_EQ(WriteAfter(sound, record, {}, &expected), Status(kStatusOk));
  ASSERT_EQ(WriteAfter(registry, record, {}, &written), Status(kStatusOk));
  EXPECT_EQ(written, expected);
}

// A placeholder is filled only by a description its own registry owns: one of the base's own
// C++ type that another registry owns is refused, the placeholder left as it was, so that no
// write reaches that description once its registry is gone.
TEST(PlaceholderBase, ADescriptionOfAnotherRegistryDoesNotFillIt) {
  TypeRegistry registry;
  ZtStructRegBase& derived = registry.Register<RsOver8>();
  {
    TypeRegistry other;
    const ZtStructRegBase& foreign = other.Register<RsBase8>();
    EXPECT_EQ(derived.AddBaseStruct(ZtStructInfo{0, &foreign}), Status(kStatusBadData));
    ASSERT_EQ(derived.base_count(), 1);
    EXPECT_EQ(derived.bases()[0].base, nullptr);
    EXPECT_TRUE(registry.HasBasePlaceholders());
  }
  RsOver8 record;
  record.v = 7;
  record.own = 8;
  Bytes out;
  EXPECT_EQ(WriteAfter(registry, record, {}, &out), Status(kStatusBadData));

  const ZtStructRegBase& base = registry.Register<RsBase8>();
  EXPECT_EQ(derived.AddBaseStruct(ZtStructInfo{0, &base}), Status(kStatusOk));
  EXPECT_FALSE(registry.HasBasePlaceholders());
  EXPECT_EQ(WriteAfter(registry, record, {}, &out), Status(kStatusOk));
}

}  // namespace
}  // namespace zt
