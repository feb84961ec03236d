// The one allocation hook behind every heap request of the framework.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zt::platform {

// A heap: allocate returns null on refusal; release gets a block and the size that was asked
// for it. Neither function may be null.
struct Heap {
  void* (*allocate)(std::size_t size, void* context);
  void (*release)(void* block, std::size_t size, void* context);
  void* context;
};

// The process heap (malloc/free).
Heap DefaultHeap() noexcept;

// Installs a heap and returns the one it replaces: the seam through which a program's tests
// make the framework's requests fail (an allocate that returns null) or watch them; nothing
// else changes it. The heap installed is handed every block released from then on, those the
// heap before it gave out included, so a test heap passes the blocks it did not give out on to
// the heap it replaced (the process heap's are malloc's). A heap with a null allocate or
// release is ignored: nothing changes, and the result is the heap in place, so that putting
// it back changes nothing either.
// Not synchronised: a heap is installed while no other thread asks the framework for memory
// or gives any back (before the threads start, after they are joined). A thread that does
// meanwhile may call a heap half installed.
Heap SetHeap(const Heap& heap) noexcept;

// What a request of `size` bytes takes from the process heap, and so what a cap is charged
// for it: glibc's malloc hands out a chunk holding the request and an 8-byte size word,
// rounded up to 16 bytes and never under 32 (malloc_usable_size plus 8), so that a request
// of 1 to 24 bytes takes 32; a chunk of 128 KiB or more (the default threshold) is mapped on
// its own, with one more size word, in whole pages. It is reckoned from the request, before
// any heap is asked: a request a cap refuses never reaches the heap, and a heap a test
// installs is charged the same. Exact for the process heap, but for a large chunk that the
// heap's arena serves after all (the threshold rises as mapped blocks are released): that is
// charged less than a page too much; and for a free chunk 16 bytes larger than the request's
// that the heap hands out whole (it splits off no piece under 32 bytes): 16 bytes too little.
constexpr uint64_t HeapCharge(std::size_t size) noexcept {
  // No heap meets a request this close to the address space; it is charged all there is.
  if (size > UINT64_MAX - 8192) return UINT64_MAX;
  const uint64_t chunk = (uint64_t{size} + 8 + 15) & ~uint64_t{15};
  if (chunk < 32) return 32;
  if (chunk < (uint64_t{128} << 10)) return chunk;
  return (chunk + 8 + 4095) & ~uint64_t{4095};
}

}  // namespace zt::platform

namespace zt::internal {

// A cap on what the heap hands out to one thread while the cap stands: every request the
// thread makes is charged what the heap takes for it (HeapCharge; what is released is not
// given back), and a request that would pass the cap is refused (null) and counted. Readers
// of untrusted bytes stand one up, so that a small input cannot make them build a large
// object. Caps nest: one made while another stands on the thread leaves the outer in charge
// and reports the refusals the outer made while the inner stood.
class HeapCap {
 public:
  explicit HeapCap(uint64_t limit) noexcept;
  ~HeapCap();
  HeapCap(const HeapCap&) = delete;
  HeapCap& operator=(const HeapCap&) = delete;

  // Whether the cap in charge refused a request since this one was set up.
  bool exceeded() const noexcept { return state_->refused != refused_before_; }
  // What is left of the cap in charge.
  uint64_t left() const noexcept { return state_->left; }
  // Whether this cap is the one in charge (no other stood when it was set up).
  bool in_charge() const noexcept { return installed_; }

  struct State {
    uint64_t left;
    uint64_t refused;
  };

 private:
  State own_;
  State* state_;
  uint64_t refused_before_;
  bool installed_;
};

// Marks what the cap in charge on the calling thread has left, so that what it is charged
// afterwards can be given back once every block charged since is about to be released (an
// attempt that is dropped and made again from the start).
class HeapCapMark {
 public:
  HeapCapMark() noexcept;
  // Gives the cap that was in charge at the mark, while it still is, what it was charged
  // since.
  void GiveBack() const noexcept;

 private:
  HeapCap::State* cap_;
  uint64_t left_;
};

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

}  // namespace zt::internal
