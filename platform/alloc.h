// The one allocation hook behind every heap request of the framework.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zt::platform {

// A heap: allocate returns null on refusal; release gets the size that was asked for.
struct Heap {
  void* (*allocate)(std::size_t size, void* context);
  void (*release)(void* block, std::size_t size, void* context);
  void* context;
};

// The process heap (malloc/free).
Heap DefaultHeap() noexcept;

// Installs a heap and returns the one it replaces. Tests use it to refuse requests and to
// look at released blocks; nothing else changes it.
Heap SetHeap(const Heap& heap) noexcept;

// Non-throwing allocation through the installed heap: null when refused.
[[nodiscard]] void* HeapAllocate(std::size_t size) noexcept;
void HeapRelease(void* block, std::size_t size) noexcept;

// How many requests the heap has refused on the calling thread so far.
[[nodiscard]] std::uint64_t RefusedOnThisThread() noexcept;

// Tells whether any request of the calling thread was refused since it was made: a copy
// built by operations that drop what the heap refuses is whole exactly when none was.
class RefusalWatch {
 public:
  RefusalWatch() noexcept : start_(RefusedOnThisThread()) {}
  RefusalWatch(const RefusalWatch&) = delete;
  RefusalWatch& operator=(const RefusalWatch&) = delete;

  [[nodiscard]] bool refused() const noexcept { return RefusedOnThisThread() != start_; }

 private:
  std::uint64_t start_;
};

}  // namespace zt::platform
