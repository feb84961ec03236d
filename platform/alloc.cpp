// The process heap behind the allocation hook.
#include "platform/alloc.h"

#include <atomic>
#include <cstdlib>

namespace zt::platform {
namespace {

void* MallocAllocate(std::size_t size, void*) { return std::malloc(size); }
void MallocRelease(void* block, std::size_t, void*) { std::free(block); }

Heap& Current() {
  static Heap heap = DefaultHeap();
  return heap;
}

thread_local std::uint64_t refused_on_this_thread = 0;

}  // namespace

Heap DefaultHeap() noexcept { return Heap{&MallocAllocate, &MallocRelease, nullptr}; }

Heap SetHeap(const Heap& heap) noexcept {
  Heap previous = Current();
  Current() = heap;
  return previous;
}

void* HeapAllocate(std::size_t size) noexcept {
  const Heap& heap = Current();
  void* const block = heap.allocate(size == 0 ? 1 : size, heap.context);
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
