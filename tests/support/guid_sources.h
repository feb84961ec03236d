// GUID generators for tests: a known sequence, or one identifier over and over.
#pragma once

#include <cstdint>

#include "zt/platform/guid.h"
#include "zt/serializer/registry/type_registry.h"

namespace zt::test {

// Hands out {1}, {2}, ... as new identifiers while it lives.
class GuidSequence {
 public:
  // The process registry is built first: the records it keeps for the process's life draw
  // identifiers of their own, which are not the sequence's.
  GuidSequence() {
    static_cast<void>(Registry());
    previous_ = platform::SetGuidSource({&Next, this});
  }
  ~GuidSequence() { platform::SetGuidSource(previous_); }
  GuidSequence(const GuidSequence&) = delete;
  GuidSequence& operator=(const GuidSequence&) = delete;
  uint32_t issued() const { return issued_; }

 private:
  static void Next(GUID* out, void* self) {
    *out = GUID{++static_cast<GuidSequence*>(self)->issued_, 0, 0, {}};
  }
  platform::GuidSource previous_{};
  uint32_t issued_ = 0;
};

// Hands out one and the same identifier while it lives: two defaultings of a record whose
// GUID members take a new identifier each time then give the same bytes.
class SameGuid {
 public:
  SameGuid() { previous_ = platform::SetGuidSource({&Same, nullptr}); }
  ~SameGuid() { platform::SetGuidSource(previous_); }
  SameGuid(const SameGuid&) = delete;
  SameGuid& operator=(const SameGuid&) = delete;

 private:
  static void Same(GUID* out, void*) { *out = GUID{0x5A17C0DE, 0x1234, 0x5678, {1, 2, 3, 4}}; }
  platform::GuidSource previous_{};
};

}  // namespace zt::test
