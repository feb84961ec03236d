// Circular intrusive lists with a head node; a node unlinks itself when destroyed.
#pragma once

#include <cassert>
#include <cstring>
#include <iterator>
#include <new>
#include <type_traits>
#include <utility>

#include "zt/core/array.h"
#include "zt/core/refcount.h"
#include "zt/platform/alloc.h"

namespace zt {

class linked_list_base;

// A node carries its own links and knows the list it is in; all three are null while it is
// not linked. A list deletes the nodes still linked to it when it is cleared or destroyed,
// through this virtual destructor (heap nodes derive from HeapAllocated as well), except a
// shared node that a TPtr still holds (see linked_list::Clear).
class list_node_base {
 public:
  list_node_base() noexcept = default;
  // A copy starts unlinked; assignment leaves the links alone.
  list_node_base(const list_node_base&) noexcept {}
  list_node_base& operator=(const list_node_base&) noexcept { return *this; }
  virtual ~list_node_base() { Unlink(); }

  list_node_base* prev() const { return prev_; }
  list_node_base* next() const { return next_; }
  linked_list_base* owner() const { return owner_; }

  // Takes the node out of its circle and clears its links and owner, then tells the former
  // owner. Does nothing to a node that is not linked.
  void Unlink() noexcept;

 private:
  friend class linked_list_base;

  list_node_base* prev_ = nullptr;
  list_node_base* next_ = nullptr;
  linked_list_base* owner_ = nullptr;
};

// A node of a linked_list<T, N>; every element class T derives from it.
template <class T, int N = 0>
class list_node : public list_node_base {};

// The list: a circle anchored at the head node. Empty when the head points to itself.
class linked_list_base {
 public:
  linked_list_base(const linked_list_base&) = delete;
  linked_list_base& operator=(const linked_list_base&) = delete;

  bool IsEmpty() const { return head_.next_ == &head_; }

  // Unlinks every node, first to last; deletes none.
  void UnlinkAll() noexcept {
    while (!IsEmpty()) head_.next_->Unlink();
  }

 protected:
  linked_list_base() noexcept { head_.prev_ = head_.next_ = &head_; }
  // Only the head goes; linked nodes are not touched.
  ~linked_list_base() = default;

  // Unlinks and deletes every node, first to last. Only the typed list knows whether its
  // nodes are shared, which a TPtr may still hold (linked_list::Clear).
  void Clear() noexcept {
    while (!IsEmpty()) {
      list_node_base* node = head_.next_;
      node->Unlink();
      delete node;
    }
  }

  // Links the node at the tail (a node still linked elsewhere leaves that list first), then
  // calls NodeInserted. Linking and splicing take any node and any list, so only the typed
  // list calls them, with nodes of its own type: its iterators take every node it holds for
  // one of them.
  void PushBack(list_node_base* node) noexcept {
    if (node->prev_ != nullptr) node->Unlink();
    node->owner_ = this;
    node->prev_ = head_.prev_;
    node->next_ = &head_;
    head_.prev_->next_ = node;
    head_.prev_ = node;
    NodeInserted(node);
  }

  // Moves every node of `source`, in order, to the tail of this list.
  void SpliceAll(linked_list_base& source) noexcept {
    if (&source == this) return;
    while (!source.IsEmpty()) {
      list_node_base* node = source.head_.next_;
      node->Unlink();
      PushBack(node);
    }
  }

  const list_node_base* head() const { return &head_; }
  list_node_base* head() { return &head_; }

  // Called after a node has been linked into this list.
  virtual void NodeInserted(list_node_base*) noexcept {}
  // Called after a node of this list has been unlinked (its links and owner already null).
  virtual void NodeRemoved(list_node_base*) noexcept {}

 private:
  friend class list_node_base;

  list_node_base head_;
};

inline void list_node_base::Unlink() noexcept {
  if (prev_ == nullptr || next_ == nullptr) return;
  prev_->next_ = next_;
  next_->prev_ = prev_;
  prev_ = next_ = nullptr;
  linked_list_base* const former = owner_;
  if (former != nullptr) {
    owner_ = nullptr;
    former->NodeRemoved(this);
  }
}

// The list of nodes of type T. Clearing or destroying it lets go of the nodes still linked
// (see Clear); lists of static nodes are emptied with UnlinkAll before they go.
template <class T, int N = 0>
class linked_list : public linked_list_base {
  // Walks the nodes from the head's next in either direction.
  template <class V, class Node>
  class Iterator {
   public:
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = std::remove_const_t<V>;
    using difference_type = std::ptrdiff_t;
    using pointer = V*;
    using reference = V&;

    Iterator() = default;
    explicit Iterator(Node* node) : node_(node) {}
    // A list's iterator converts to its const_iterator.
    template <class OtherV, class OtherNode>
    requires(std::is_same_v<V, const OtherV>) Iterator(const Iterator<OtherV, OtherNode>& other)
        : node_(other.node()) {}  // NOLINT: implicit
    V& operator*() const { return *Element(); }
    V* operator->() const { return Element(); }
    Iterator& operator++() {
      node_ = node_->next();
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      node_ = node_->next();
      return before;
    }
    Iterator& operator--() {
      node_ = node_->prev();
      return *this;
    }
    Iterator operator--(int) {
      Iterator before = *this;
      node_ = node_->prev();
      return before;
    }
    bool operator==(const Iterator&) const = default;
    Node* node() const { return node_; }

   private:
    V* Element() const {
      using ListNode =
          std::conditional_t<std::is_const_v<V>, const list_node<T, N>, list_node<T, N>>;
      return static_cast<V*>(static_cast<ListNode*>(node_));
    }
    Node* node_ = nullptr;
  };

 public:
  using iterator = Iterator<T, list_node_base>;
  using const_iterator = Iterator<const T, const list_node_base>;

  linked_list() noexcept = default;
  // Takes over every node of `source`, in order; `source` is left empty.
  linked_list(linked_list&& source) noexcept { SpliceAll(source); }
  // Lets go of this list's nodes (see Clear), then takes over every node of `source`, in
  // order; `source` is left empty. A list is moved, never copied.
  linked_list& operator=(linked_list&& source) noexcept {
    if (&source != this) {
      Clear();
      SpliceAll(source);
    }
    return *this;
  }
  ~linked_list() { Clear(); }

  // Unlinks every node, first to last, and deletes it. A shared node (T is Referenceable) is
  // let go as a TPtr lets go: it is deleted only when no TPtr holds it, and one that a TPtr
  // holds lives on, unlinked, until the last TPtr lets it go.
  void Clear() noexcept {
    if constexpr (std::is_base_of_v<Referenceable, T>) {
      while (!IsEmpty()) {
        T* const node = static_cast<T*>(static_cast<list_node<T, N>*>(head()->next()));
        head()->next()->Unlink();
        // The list's hold, taken and dropped as a TPtr's: whoever drops the last one deletes
        // the node.
        TPtr<T> hold;
        hold = node;
      }
    } else {
      linked_list_base::Clear();
    }
  }

  // Links the node at the tail (a node still linked elsewhere leaves that list first), then
  // calls NodeInserted.
  void PushBack(T* node) noexcept {
    linked_list_base::PushBack(static_cast<list_node<T, N>*>(node));
  }

  // Moves every node of `source`, a list of the same type, in order, to the tail of this list.
  void SpliceAll(linked_list& source) noexcept { linked_list_base::SpliceAll(source); }

  iterator begin() { return iterator(head()->next()); }
  iterator end() { return iterator(head()); }
  const_iterator begin() const { return const_iterator(head()->next()); }
  const_iterator end() const { return const_iterator(head()); }

  // Unlinks the node at `position` (it is not deleted) and returns the position after it.
  // `position` is a node of this list, never end(): that would unlink the head.
  iterator Erase(iterator position) noexcept {
    assert(position.node() != head());
    list_node_base* const following = position.node()->next();
    position.node()->Unlink();
    return iterator(following);
  }
};

// A new node built by T's constructor from `args`, unlinked; null when the heap refuses it or
// a request its constructor makes (a constructor that drops what the heap refuses leaves a
// node that is not whole, which is deleted).
template <class T, class... Args>
T* NewNode(Args&&... args) noexcept {
  const internal::RefusalWatch watch;
  T* const node = new (std::nothrow) T(std::forward<Args>(args)...);
  if (node != nullptr && watch.refused()) {
    delete node;
    return nullptr;
  }
  return node;
}

// A new node copied from `node` by T's copy constructor, as NewNode makes it.
template <class T>
T* NewNodeCopy(const T& node) noexcept {
  return NewNode<T>(node);
}

namespace internal {

// A list as an array element moves its nodes and is never copied: construction gives an
// empty list, copy construction takes over the source's nodes, assignment appends them, and
// equality compares the list objects' bytes (two distinct lists are never equal).
template <class T, int N>
class TypeTraitsExtNonPOD<linked_list<T, N>> : public TypeTraitsNonPOD {
  using List = linked_list<T, N>;

 public:
  bool IsEqual(const void* a, const void* b) const noexcept override {
    return std::memcmp(a, b, sizeof(List)) == 0;
  }
  void Destroy(void* element) const noexcept override {
    static_cast<List*>(element)->List::~List();
  }
  void Assign(void* dest, const void* source) const noexcept override {
    static_cast<List*>(dest)->SpliceAll(*static_cast<List*>(const_cast<void*>(source)));
  }
  void Construct(void* element) const noexcept override { ::new (element) List; }
  void CopyConstruct(void* dest, const void* source) const noexcept override {
    if (dest != nullptr) {
      ::new (dest) List(std::move(*static_cast<List*>(const_cast<void*>(source))));
    }
  }
  void Destruct(void* element) const noexcept override { Destroy(element); }

 protected:
  constexpr TypeTraitsExtNonPOD() = default;
  ~TypeTraitsExtNonPOD() = default;
};

}  // namespace internal
}  // namespace zt
