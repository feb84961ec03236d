// Test heap.
#include "support/heap_probe.h"

#include <algorithm>
#include <cstdlib>

#include <malloc.h>

#include "zt/serializer/registry/type_registry.h"

namespace zt::test {
namespace {

// What the process heap holds for a block it handed out: usable bytes and the size word.
std::size_t ChunkBytes(void* block) { return malloc_usable_size(block) + sizeof(std::size_t); }

}  // namespace

// The process registry is built first: the records it keeps for the process's life (to read
// held records over with) are not what the code a probe watches takes.
HeapProbe::HeapProbe() {
  static_cast<void>(Registry());
  previous_ = platform::SetHeap(platform::Heap{&Allocate, &Release, this});
}

HeapProbe::~HeapProbe() { platform::SetHeap(previous_); }

void HeapProbe::FailRequest(uint32_t k, bool sticky) {
  fail_at_ = k == 0 ? 0 : requests_ + k;
  sticky_ = sticky;
}

void* HeapProbe::Allocate(std::size_t size, void* context) {
  auto* self = static_cast<HeapProbe*>(context);
  const uint32_t n = ++self->requests_;
  self->largest_request_ = std::max(self->largest_request_, size);
  const bool refuse =
      size > self->fail_above_ ||
      (self->fail_at_ != 0 && (n == self->fail_at_ || (self->sticky_ && n > self->fail_at_)));
  if (refuse) {
    ++self->refusals_;
    return nullptr;
  }
  void* p = std::malloc(size);
  if (p != nullptr) {
    ++self->live_;
    self->live_bytes_ += size;
    self->total_bytes_ += size;
    if (self->live_bytes_ > self->peak_bytes_) self->peak_bytes_ = self->live_bytes_;
    self->live_chunk_bytes_ += ChunkBytes(p);
    self->total_chunk_bytes_ += ChunkBytes(p);
    self->total_charged_bytes_ += platform::HeapCharge(size);
    if (self->live_chunk_bytes_ > self->peak_chunk_bytes_) {
      self->peak_chunk_bytes_ = self->live_chunk_bytes_;
    }
    self->live_map_.emplace(p, size);
  }
  return p;
}

void HeapProbe::Release(void* block, std::size_t size, void* context) {
  auto* self = static_cast<HeapProbe*>(context);
  if (self->keep_released_) {
    const auto* bytes = static_cast<const uint8_t*>(block);
    self->released_.emplace_back(bytes, bytes + size);
  }
  --self->live_;
  self->live_bytes_ -= size < self->live_bytes_ ? size : self->live_bytes_;
  // A block handed out before the probe stood was never counted.
  if (self->live_map_.erase(block) != 0) self->live_chunk_bytes_ -= ChunkBytes(block);
  std::free(block);
}

bool HeapProbe::AnyBlockHolds(const uint8_t* bytes, std::size_t n) const {
  const auto holds = [&](const uint8_t* first, const uint8_t* last) {
    return std::search(first, last, bytes, bytes + n) != last;
  };
  for (const std::vector<uint8_t>& block : released_) {
    if (holds(block.data(), block.data() + block.size())) return true;
  }
  for (const auto& [block, size] : live_map_) {
    const auto* first = static_cast<const uint8_t*>(block);
    if (holds(first, first + size)) return true;
  }
  return false;
}

}  // namespace zt::test
