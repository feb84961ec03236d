// The process heap behind the allocation hook.
#include "platform/alloc.h"

#include <atomic>
#include <cstdlib>

namespace zt::platform {
namespace {

void* MallocAllocate(std::size_t size, void*) { return std::malloc(size); }
void MallocRelease(void* block, std::size_t, void*) { std::free(block); }

// The cap in charge on this thread, if any.
thread_local HeapCap::State* t_cap = nullptr;

// How many requests were refused on this thread.
thread_local std::uint64_t refused_on_this_thread = 0;

Heap& Current() {
  static Heap heap = DefaultHeap();
  return heap;
}

}  // namespace

Heap DefaultHeap() noexcept { return Heap{&MallocAllocate, &MallocRelease, nullptr}; }

Heap SetHeap(const Heap& heap) noexcept {
  Heap previous = Current();
  Current() = heap;
  return previous;
}

HeapCap::HeapCap(uint64_t limit) noexcept
    : own_{limit, false}, state_(t_cap != nullptr ? t_cap : &own_), installed_(t_cap == nullptr) {
  if (installed_) t_cap = &own_;
}

HeapCap::~HeapCap() {
  if (installed_) t_cap = nullptr;
}

void* HeapAllocate(std::size_t size) noexcept {
  void* block = nullptr;
  HeapCap::State* const cap = t_cap;
  if (cap == nullptr || size <= cap->left) {
    if (cap != nullptr) cap->left -= size;
    const Heap& heap = Current();
    block = heap.allocate(size == 0 ? 1 : size, heap.context);
  } else {
    cap->exceeded = true;
  }
  // A request refused by a cap is refused like one the heap itself could not meet.
  if (block == nullptr) ++refused_on_this_thread;
  return block;
}

std::uint64_t RefusedOnThisThread() noexcept { return refused_on_this_thread; }

void HeapRelease(void* block, std::size_t size) noexcept {
  if (block == nullptr) return;
  const Heap& heap = Current();
  heap.release(block, size == 0 ? 1 : size, heap.context);
}

}  // namespace zt::platform
