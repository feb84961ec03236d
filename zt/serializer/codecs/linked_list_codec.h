// Intrusive lists on the wire: {count, element type hash, typed flag}, then the nodes from
// first to last.
#pragma once

#include <cstdint>
#include <new>
#include <type_traits>

#include "zt/core/binary_array.h"
#include "zt/core/heap.h"
#include "zt/core/linked_list.h"
#include "zt/core/read_budget.h"
#include "zt/core/status.h"
#include "zt/platform/alloc.h"
#include "zt/serializer/codecs/element_codec.h"
#include "zt/serializer/registry/type_registry.h"

namespace zt {
namespace internal {

// The nodes of one intrusive list and the elements of the bucket lists of a map are heap
// objects made here with new (std::nothrow) and deleted through their virtual destructor.
// kStatusNoMemory when the heap refuses the node or a request of its constructor (which
// drops what the heap refuses: such a node is deleted unread).
template <class T>
[[nodiscard]] Status ReadNode(const ElementCodec<T>& element, T** node, ZtBinaryArray* in) {
  static_assert(std::is_base_of_v<HeapAllocated, T>, "list nodes live on the hooked heap");
  const internal::RefusalWatch watch;
  T* const fresh = new (std::nothrow) T;
  if (fresh == nullptr) return kStatusNoMemory;
  if (watch.refused()) {
    delete fresh;  // never linked
    return kStatusNoMemory;
  }
  const Status status = element.Read(*fresh, in);
  if (status.failed()) {
    delete fresh;  // never linked
    return status;
  }
  *node = fresh;
  return kStatusOk;
}

template <class T, int N>
struct ValueCodec<linked_list<T, N>> {
  using Element = T;
  static constexpr uint32_t kHeaderWords = 3;
  static constexpr uint32_t kHeaderSize = 4 * kHeaderWords;
  static constexpr uint32_t kMinSize = kHeaderSize;
  // A read builds every node anew; none it held is read over.
  static constexpr bool kReadsOver = false;

  static void Header(const linked_list<T, N>&, uint32_t count, uint32_t hash, uint32_t flag,
                     uint32_t* words) {
    words[0] = count;
    words[1] = hash;
    words[2] = flag;
  }
  static bool IsEmpty(const linked_list<T, N>& list) { return list.IsEmpty(); }
  // Reading an empty list's header into an empty list changes nothing.
  static bool TakeEmpty(linked_list<T, N>& list, const uint32_t* words, uint32_t hash,
                        uint32_t flag) {
    return list.IsEmpty() && words[0] == 0 && words[1] == hash && words[2] == flag;
  }

  [[nodiscard]] static Status Write(const linked_list<T, N>& list, ZtBinaryArray* out,
                                    uint32_t* acc, Reach reach, Room room) {
    const ElementCodec<T> element(reach);
    uint32_t count = 0;
    for (auto it = list.begin(); it != list.end(); ++it) ++count;
    uint32_t header[kHeaderWords];
    Header(list, count, element.hash(), element.flag(), header);
    ZT_TRY(AppendWords(out, acc, header));
    for (const T& node : list) ZT_TRY(element.Write(node, out, acc, room));
    return kStatusOk;
  }

  // Replaces the list's nodes: the nodes it held are let go (linked_list::Clear: unlinked and
  // deleted, but a shared node a TPtr holds is left to it), then each element read is linked
  // at the tail. A failing element is deleted unlinked; the ones before it stay. A node whose
  // constructor met a refusal fails with kStatusNoMemory (ReadNode).
  // The read runs under the read budget (BudgetedRead).
  [[nodiscard]] static Status Read(linked_list<T, N>& list, ZtBinaryArray* in, Reach reach) {
    if (in == nullptr) return kStatusOk;
    return BudgetedRead(in, [&] { return ReadInBudget(list, in, reach); });
  }

  [[nodiscard]] static Status ReadInBudget(linked_list<T, N>& list, ZtBinaryArray* in,
                                           Reach reach) {
    const ElementCodec<T> element(reach);
    uint32_t header[3];  // count, hash, flag
    ZT_TRY(TakeWords(in, header));
    const uint32_t count = header[0];
    if (!element.Accepts(header[2], header[1])) return kStatusBadData;
    if (!element.CountFits(count, in->Remaining())) return kStatusBadData;
    list.Clear();
    for (uint32_t i = 0; i < count; ++i) {
      if (in->Remaining() == 0) return kStatusBadData;
      T* node;
      ZT_TRY(ReadNode(element, &node, in));
      list.PushBack(node);
    }
    return kStatusOk;
  }
};

}  // namespace internal

// An intrusive list on its own, through WriteValue and ReadValue: refused before anything is
// touched while its elements cannot travel whole (CheckValueCarried), whatever it holds.
template <class T, int N>
[[nodiscard]] Status WriteLinkedList(const TypeRegistry& registry, ZtBinaryArray* out,
                                     uint32_t* acc, const linked_list<T, N>& list) {
  return WriteValue(registry, out, acc, list);
}
template <class T, int N>
[[nodiscard]] Status ReadLinkedList(const TypeRegistry& registry, ZtBinaryArray* in,
                                    linked_list<T, N>& list) {
  return ReadValue(registry, in, list);
}
template <class T, int N>
[[nodiscard]] Status WriteLinkedList(ZtBinaryArray* out, uint32_t* acc,
                                     const linked_list<T, N>& list) {
  return WriteLinkedList(Registry(), out, acc, list);
}
template <class T, int N>
[[nodiscard]] Status ReadLinkedList(ZtBinaryArray* in, linked_list<T, N>& list) {
  return ReadLinkedList(Registry(), in, list);
}

}  // namespace zt
