// The 64-bucket statistics map on the wire: {count, element type hash, typed flag, 64},
// then each element behind its bucket index, bucket by bucket.
#pragma once

#include <cstdint>
#include <type_traits>

#include "zt/core/binary_array.h"
#include "zt/core/hash_map.h"
#include "zt/core/read_budget.h"
#include "zt/core/status.h"
#include "zt/serializer/codecs/element_codec.h"
#include "zt/serializer/codecs/linked_list_codec.h"
#include "zt/serializer/registry/type_registry.h"

namespace zt {
namespace internal {

template <class T, class Key, int Flag, class List>
struct ValueCodec<ZtHashMap<T, Key, 64, Flag, List, ZtNodeOwnership::kOwnsNodes>> {
  using Map = ZtHashMap<T, Key, 64, Flag, List, ZtNodeOwnership::kOwnsNodes>;
  using Element = T;
  static constexpr uint32_t kBuckets = 64;
  static constexpr uint32_t kHeaderWords = 4;
  static constexpr uint32_t kHeaderSize = 4 * kHeaderWords;
  static constexpr uint32_t kMinSize = kHeaderSize;
  // A read builds every node anew; none it held is read over.
  static constexpr bool kReadsOver = false;

  static void Header(const Map&, uint32_t count, uint32_t hash, uint32_t flag, uint32_t* words) {
    words[0] = count;
    words[1] = hash;
    words[2] = flag;
    words[3] = kBuckets;
  }
  static bool IsEmpty(const Map& map) { return map.IsEmpty(); }
  // Reading an empty map's header into an empty map changes nothing.
  static bool TakeEmpty(Map& map, const uint32_t* words, uint32_t hash, uint32_t flag) {
    return words[0] == 0 && words[1] == hash && words[2] == flag && words[3] == kBuckets &&
           map.IsEmpty();
  }

  [[nodiscard]] static Status Write(const Map& map, ZtBinaryArray* out, uint32_t* acc, Reach reach,
                                    Room room) {
    const ElementCodec<T> element(reach);
    const uint32_t count = static_cast<uint32_t>(map.Count());
    uint32_t header[kHeaderWords];
    Header(map, count, element.hash(), element.flag(), header);
    ZT_TRY(AppendWords(out, acc, header));
    if (count == 0) return kStatusOk;  // no bucket holds anything
    for (int32_t b = 0; b < map.BucketCount(); ++b) {
      for (const T& node : *map.Bucket(b)) {
        ZT_TRY(AppendLE<uint32_t>(out, acc, static_cast<uint32_t>(b)));
        ZT_TRY(element.Write(node, out, acc, room));
      }
    }
    return kStatusOk;
  }

  // Replaces the map's elements: the nodes it held are deleted, then each element read is
  // linked at the tail of the bucket its index names (index AND 63). A failing element is
  // deleted unlinked, a node whose constructor met a refusal too (kStatusNoMemory, ReadNode);
  // the ones before it stay. A map without buckets (moved from) builds
  // them before the first element: kStatusNoMemory when the heap refuses them.
  // The read runs under the read budget (BudgetedRead).
  [[nodiscard]] static Status Read(Map& map, ZtBinaryArray* in, Reach reach) {
    if (in == nullptr) return kStatusOk;
    return BudgetedRead(in, [&] { return ReadInBudget(map, in, reach); });
  }

  [[nodiscard]] static Status ReadInBudget(Map& map, ZtBinaryArray* in, Reach reach) {
    const ElementCodec<T> element(reach);
    uint32_t header[4];  // count, hash, flag, bucket count
    ZT_TRY(TakeWords(in, header));
    const uint32_t count = header[0];
    if (!element.Accepts(header[2], header[1]) || header[3] != kBuckets) return kStatusBadData;
    if (!element.CountFits(count, in->Remaining(), sizeof(uint32_t))) return kStatusBadData;
    map.Clear();
    if (count != 0) ZT_TRY(map.BuildBuckets());
    for (uint32_t i = 0; i < count; ++i) {
      if (in->Remaining() == 0) return kStatusBadData;
      uint32_t index;
      ZT_TRY(ZtBinaryArray::ReadU32(in, &index));
      if (in->Remaining() == 0) return kStatusBadData;
      T* node;
      ZT_TRY(ReadNode(element, &node, in));
      map.Bucket(static_cast<int32_t>(index & (kBuckets - 1)))->PushBack(node);
    }
    return kStatusOk;
  }
};

}  // namespace internal

// A map on its own, through WriteValue and ReadValue: refused before anything is
// touched while its elements cannot travel whole (CheckValueCarried), whatever it holds.
template <class T, class Key, int Flag, class List>
[[nodiscard]] Status WriteHashMap(
    const TypeRegistry& registry, ZtBinaryArray* out, uint32_t* acc,
    const ZtHashMap<T, Key, 64, Flag, List, ZtNodeOwnership::kOwnsNodes>& map) {
  return WriteValue(registry, out, acc, map);
}
template <class T, class Key, int Flag, class List>
[[nodiscard]] Status ReadHashMap(
    const TypeRegistry& registry, ZtBinaryArray* in,
    ZtHashMap<T, Key, 64, Flag, List, ZtNodeOwnership::kOwnsNodes>& map) {
  return ReadValue(registry, in, map);
}
template <class T, class Key, int Flag, class List>
[[nodiscard]] Status WriteHashMap(
    ZtBinaryArray* out, uint32_t* acc,
    const ZtHashMap<T, Key, 64, Flag, List, ZtNodeOwnership::kOwnsNodes>& map) {
  return WriteHashMap(Registry(), out, acc, map);
}
template <class T, class Key, int Flag, class List>
[[nodiscard]] Status ReadHashMap(
    ZtBinaryArray* in, ZtHashMap<T, Key, 64, Flag, List, ZtNodeOwnership::kOwnsNodes>& map) {
  return ReadHashMap(Registry(), in, map);
}

}  // namespace zt
