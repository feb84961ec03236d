// Test heap: refuses chosen requests and keeps copies of released blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "zt/platform/alloc.h"

namespace zt::test {

// Whether the process heap is glibc's malloc, whose chunks the chunk figures below and the
// budget's charge describe: AddressSanitizer puts an allocator of its own in its place.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kGlibcHeap = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kGlibcHeap = false;
#else
inline constexpr bool kGlibcHeap = true;
#endif
#else
inline constexpr bool kGlibcHeap = true;
#endif

// Installs itself for its lifetime. Requests are numbered from 1 in the order they arrive.
class HeapProbe {
 public:
  HeapProbe();
  ~HeapProbe();
  HeapProbe(const HeapProbe&) = delete;
  HeapProbe& operator=(const HeapProbe&) = delete;

  // Refuse request number k (counted from now, 1-based) and every one after it when
  // `sticky`; 0 turns refusal off.
  void FailRequest(uint32_t k, bool sticky = false);
  // Refuse every request from now on.
  void FailAll() { FailRequest(1, true); }
  // Refuse any single request larger than `bytes`.
  void FailAbove(std::size_t bytes) { fail_above_ = bytes; }

  uint32_t requests() const { return requests_; }
  uint32_t refusals() const { return refusals_; }
  std::size_t live_blocks() const { return live_; }
  // Bytes handed out and not yet released; the most of them at any time; all handed out.
  std::size_t live_bytes() const { return live_bytes_; }
  std::size_t peak_bytes() const { return peak_bytes_; }
  std::size_t total_bytes() const { return total_bytes_; }
  // The largest single request, refused or not.
  std::size_t largest_request() const { return largest_request_; }
  // The same blocks as the process heap holds them: each block's chunk, its usable size and
  // the heap's 8-byte header, whatever was asked for. The most of them at any time; all
  // handed out.
  std::size_t live_chunk_bytes() const { return live_chunk_bytes_; }
  std::size_t peak_chunk_bytes() const { return peak_chunk_bytes_; }
  std::size_t total_chunk_bytes() const { return total_chunk_bytes_; }
  // What a cap is charged for all the blocks handed out: platform::HeapCharge of each
  // request. It follows from the requests alone, where the chunk figures depend on what the
  // heap holds free as well: glibc hands out a free chunk whole when less than 32 bytes would
  // be left of it, 16 bytes more than the charge, and maps or not a large one by the history.
  uint64_t total_charged_bytes() const { return total_charged_bytes_; }
  // Bytes of each block at the moment it was released, header included.
  const std::vector<std::vector<uint8_t>>& released() const { return released_; }
  void KeepReleased(bool keep) { keep_released_ = keep; }
  // Every block handed out and not yet released: its address and the size asked for.
  const std::unordered_map<const void*, std::size_t>& live() const { return live_map_; }
  // Whether some released block, or some block still in use, holds `bytes` (a secret that
  // should have been wiped).
  bool AnyBlockHolds(const uint8_t* bytes, std::size_t n) const;
  // The same for UTF-16 text, as its code units lie in memory, at any byte offset.
  bool AnyBlockHolds(std::u16string_view text) const {
    return AnyBlockHolds(reinterpret_cast<const uint8_t*>(text.data()),
                         text.size() * sizeof(char16_t));
  }

 private:
  static void* Allocate(std::size_t size, void* self);
  static void Release(void* block, std::size_t size, void* self);

  platform::Heap previous_;
  uint32_t requests_ = 0;
  uint32_t refusals_ = 0;
  uint32_t fail_at_ = 0;
  bool sticky_ = false;
  std::size_t fail_above_ = SIZE_MAX;
  std::size_t live_ = 0;
  std::size_t live_bytes_ = 0;
  std::size_t peak_bytes_ = 0;
  std::size_t total_bytes_ = 0;
  std::size_t largest_request_ = 0;
  std::size_t live_chunk_bytes_ = 0;
  std::size_t peak_chunk_bytes_ = 0;
  std::size_t total_chunk_bytes_ = 0;
  uint64_t total_charged_bytes_ = 0;
  bool keep_released_ = true;
  std::vector<std::vector<uint8_t>> released_;
  std::unordered_map<const void*, std::size_t> live_map_;
};

}  // namespace zt::test
