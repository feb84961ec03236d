// Hash map over a fixed array of intrusive bucket lists; whoever links a node picks its bucket.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <new>
#include <type_traits>

#include "zt/core/array.h"
#include "zt/core/heap.h"
#include "zt/core/linked_list.h"
#include "zt/core/status.h"

namespace zt {

// Whether a map's nodes belong to it. An owning map deletes its nodes when it is cleared,
// assigned to or destroyed, and creates the copies that CopyFrom makes; a borrowing map
// (of static nodes) only unlinks them.
enum class ZtNodeOwnership { kOwnsNodes, kBorrowsNodes };

// N buckets, each a List of nodes of type T; Key names the nodes' key and takes no part in
// the map's operations; Flag is 0 in every map. A map moved from, or one whose construction
// found no memory, holds no buckets (a move asks nothing of the heap): it is an empty map,
// and a copy or a read into it builds them first.
template <class T, class Key, int32_t N, int Flag, class List, ZtNodeOwnership Ownership>
class ZtHashMap : private internal::HoldsPointers {
  static_assert(N > 0);
  static_assert(std::is_base_of_v<list_node_base, T>);
  static constexpr bool kOwnsNodes = Ownership == ZtNodeOwnership::kOwnsNodes;
  static_assert(!kOwnsNodes || std::is_base_of_v<HeapAllocated, T>,
                "an owning map creates and deletes its nodes on the hooked heap");

  // A forward walk over the nodes of buckets [bucket, count), each bucket in list order.
  template <class V, class Bucket, class BucketIterator>
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::remove_const_t<V>;
    using difference_type = std::ptrdiff_t;
    using pointer = V*;
    using reference = V&;

    Iterator() = default;
    Iterator(Bucket* buckets, int32_t count, int32_t bucket)
        : buckets_(buckets), count_(count), bucket_(bucket) {
      if (bucket_ < count_) node_ = buckets_[bucket_].begin();
      SkipEmptyBuckets();
    }
    // A map's iterator converts to its const_iterator.
    template <class OtherV, class OtherBucket, class OtherBucketIterator>
    requires(std::is_same_v<V, const OtherV>) Iterator(
        const Iterator<OtherV, OtherBucket, OtherBucketIterator>& other)  // NOLINT: implicit
        : buckets_(other.buckets_),
          count_(other.count_),
          bucket_(other.bucket_),
          node_(other.node_) {}
    V& operator*() const { return *node_; }
    V* operator->() const { return &*node_; }
    Iterator& operator++() {
      ++node_;
      SkipEmptyBuckets();
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const Iterator&) const = default;

   private:
    template <class, class, class>
    friend class Iterator;

    // Moves past the end of each bucket to the next node; after the last node, to the end
    // position (bucket count, no node).
    void SkipEmptyBuckets() {
      while (bucket_ < count_ && node_ == buckets_[bucket_].end()) {
        ++bucket_;
        node_ = bucket_ < count_ ? buckets_[bucket_].begin() : BucketIterator();
      }
    }

    Bucket* buckets_ = nullptr;
    int32_t count_ = 0;
    int32_t bucket_ = 0;
    BucketIterator node_{};
  };

 public:
  // N empty buckets; none when the heap refuses them.
  ZtHashMap() noexcept { buckets_.Resize(N, buckets_.Position(0)).Ignore(); }
  ~ZtHashMap() { Clear(); }
  // An owning map is a value: a copy holds copies of the source's nodes in the same buckets
  // (CopyFrom, its status dropped). A borrowing map is not copied.
  // A copy that finds no memory is a map without buckets.
  ZtHashMap(const ZtHashMap& source) noexcept requires(kOwnsNodes) : ZtHashMap(WithoutBuckets{}) {
    CopyFrom(source).Ignore();
  }
  // Takes the source's buckets, nodes and all, without asking the heap (an array moves its
  // elements so); the source is left an empty map without buckets.
  ZtHashMap(ZtHashMap&& source) noexcept requires(kOwnsNodes)
      : buckets_(static_cast<ZtArray<List>&&>(source.buckets_)) {}
  ZtHashMap& operator=(const ZtHashMap& source) noexcept requires(kOwnsNodes) {
    CopyFrom(source).Ignore();
    return *this;
  }

  // N, or 0 for a map without buckets (moved from, or constructed without memory) that no
  // copy or BuildBuckets has built them in since.
  int32_t BucketCount() const { return buckets_.count(); }
  // Gives a map without buckets its N empty buckets; kStatusNoMemory (0xC0000017) when the
  // heap refuses them. A map that has them keeps them.
  [[nodiscard]] Status BuildBuckets() noexcept {
    if (buckets_.count() != 0) return kStatusOk;
    return buckets_.Resize(N, buckets_.Position(0));
  }
  // Bucket i, or null when there is no such bucket.
  List* Bucket(int32_t i) { return i >= 0 && i < buckets_.count() ? &buckets_[i] : nullptr; }
  const List* Bucket(int32_t i) const {
    return i >= 0 && i < buckets_.count() ? &buckets_[i] : nullptr;
  }

  // Every node, bucket by bucket from bucket 0, each bucket in list order.
  using iterator = Iterator<T, List, typename List::iterator>;
  using const_iterator = Iterator<const T, const List, typename List::const_iterator>;
  iterator begin() { return iterator(buckets_.Data(), buckets_.count(), 0); }
  iterator end() { return iterator(buckets_.Data(), buckets_.count(), buckets_.count()); }
  const_iterator begin() const { return const_iterator(buckets_.Data(), buckets_.count(), 0); }
  const_iterator end() const {
    return const_iterator(buckets_.Data(), buckets_.count(), buckets_.count());
  }

  // Empties every bucket, first to last: an owning map deletes the nodes, a borrowing map
  // unlinks them.
  void Clear() noexcept {
    for (List& bucket : buckets_) {
      if constexpr (kOwnsNodes) {
        bucket.Clear();
      } else {
        bucket.UnlinkAll();
      }
    }
  }

  // Whether no bucket holds a node. Every bucket is looked at, without a branch on each;
  // the answers are gathered four ways, so that the looks do not wait on one another.
  bool IsEmpty() const {
    const List* const buckets = buckets_.Data();
    const int32_t n = buckets_.count();
    bool e0 = true, e1 = true, e2 = true, e3 = true;
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
      e0 &= buckets[i].IsEmpty();
      e1 &= buckets[i + 1].IsEmpty();
      e2 &= buckets[i + 2].IsEmpty();
      e3 &= buckets[i + 3].IsEmpty();
    }
    for (; i < n; ++i) e0 &= buckets[i].IsEmpty();
    return e0 & e1 & e2 & e3;
  }

  // Number of nodes in all buckets.
  int32_t Count() const {
    int32_t n = 0;
    for (const List& bucket : buckets_) {
      for (auto it = bucket.begin(); it != bucket.end(); ++it) ++n;
    }
    return n;
  }

  // Makes this map hold copies of the source's nodes, bucket by bucket in list order. The
  // copies are made in buckets of their own before this map's nodes are deleted, so the
  // source may lie inside one of them. kStatusNoMemory (0xC0000017) when the buckets or a
  // node's copy cannot be allocated (a copy during which the heap refused a request is not
  // whole, and is deleted): this map is then as it was.
  Status CopyFrom(const ZtHashMap& source) noexcept requires(kOwnsNodes) {
    if (&source == this) return kStatusOk;
    if (source.IsEmpty()) {
      // Nothing to copy: the buckets are emptied, and built where the source has them.
      Clear();
      return BucketCount() < source.BucketCount() ? BuildBuckets() : Status(kStatusOk);
    }
    ZtHashMap copies{WithoutBuckets{}};
    ZT_TRY(copies.BuildBuckets());
    const int32_t buckets = std::min(copies.BucketCount(), source.BucketCount());
    for (int32_t i = 0; i < buckets; ++i) {
      for (const T& node : source.buckets_[i]) {
        T* const copy = NewNodeCopy(node);
        if (copy == nullptr) return kStatusNoMemory;
        copies.buckets_[i].PushBack(copy);
      }
    }
    buckets_.Swap(copies.buckets_);  // `copies` now deletes this map's nodes
    return kStatusOk;
  }

 private:
  // A map without buckets, which asks nothing of the heap.
  struct WithoutBuckets {};
  explicit ZtHashMap(WithoutBuckets) noexcept {}

  ZtArray<List> buckets_;
};

}  // namespace zt
