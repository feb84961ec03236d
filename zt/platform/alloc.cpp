// The process heap behind the allocation hook.
#include "zt/platform/alloc.h"

#include <atomic>
#include <cstdlib>

namespace zt {
namespace {

// Passes the framework's heap requests to the installed heap, after charging them to the cap
// standing on the calling thread. The outermost HeapCap sets t_cap and clears it again, and
// HeapAllocate refuses what that cap cannot cover. The heap is shared by all threads, while the
// cap and the refusal count belong to one.
void* MallocAllocate(std::size_t size, void*) { return std::malloc(size); }
void MallocRelease(void* block, std::size_t, void*) { std::free(block); }

// The cap in charge on this thread, if any.
thread_local internal::HeapCap::State* t_cap = nullptr;

// How many requests were refused on this thread.
thread_local std::uint64_t refused_on_this_thread = 0;

platform::Heap& CurrentHeap() {
  // Built on first use, so a request made during static initialization finds it ready.
  static platform::Heap heap = platform::DefaultHeap();
  return heap;
}

}  // namespace

namespace platform {

Heap DefaultHeap() noexcept { return Heap{&MallocAllocate, &MallocRelease, nullptr}; }

Heap SetHeap(const Heap& heap) noexcept {
  const Heap previous = CurrentHeap();
  if (heap.allocate == nullptr || heap.release == nullptr) return previous;
  CurrentHeap() = heap;
  return previous;
}

}  // namespace platform

namespace internal {

HeapCap::HeapCap(uint64_t limit) noexcept
    : own_{limit, 0},
      state_(t_cap != nullptr ? t_cap : &own_),
      refused_before_(state_->refused),
      installed_(t_cap == nullptr) {
  if (installed_) t_cap = &own_;
}

HeapCap::~HeapCap() {
  // A nested cap leaves the outer one in charge.
  if (installed_) t_cap = nullptr;
}

HeapCapMark::HeapCapMark() noexcept : cap_(t_cap), left_(t_cap != nullptr ? t_cap->left : 0) {}

void HeapCapMark::GiveBack() const noexcept {
  // Comparing with t_cap first means a cap that is gone is not read. Marked at 1000 and charged
  // down to 600, the cap returns to 1000.
  if (cap_ != nullptr && t_cap == cap_ && cap_->left < left_) cap_->left = left_;
}

void* HeapAllocate(std::size_t size) noexcept {
  HeapCap::State* const cap = t_cap;
  if (cap != nullptr) {
    // A request of 100 bytes is charged 112.
    const uint64_t charge = platform::HeapCharge(size);
    if (charge > cap->left) [[unlikely]] {
      // Refused like a request the heap itself could not meet.
      ++cap->refused;
      ++refused_on_this_thread;
      return nullptr;
    }
    cap->left -= charge;
  }
  const platform::Heap& heap = CurrentHeap();
  // Zero becomes one byte, so null can only mean refusal; HeapRelease reports the same size.
  void* const block = heap.allocate(size == 0 ? 1 : size, heap.context);
  if (block == nullptr) ++refused_on_this_thread;
  return block;
}

std::uint64_t RefusedOnThisThread() noexcept { return refused_on_this_thread; }

void HeapRelease(void* block, std::size_t size) noexcept {
  if (block == nullptr) return;
  const platform::Heap& heap = CurrentHeap();
  heap.release(block, size == 0 ? 1 : size, heap.context);
}

}  // namespace internal
}  // namespace zt
