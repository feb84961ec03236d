// What every fuzz target shares: the libFuzzer entry point, invariant checks, seeds.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "zt/core/binary_array.h"
#include "zt/core/status.h"

// libFuzzer calls this once per input; the replay program does the same for stored inputs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace zt::fuzz {

using Bytes = std::vector<uint8_t>;

// A broken invariant of the library is a finding: report it and abort, which libFuzzer
// records as a crash with the input that caused it.
[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, what);
  std::abort();
}
#define ZT_FUZZ_CHECK(cond) \
  ((cond) ? static_cast<void>(0) : ::zt::fuzz::Fail(#cond, __FILE__, __LINE__))

// The content of a buffer (its size bytes, whatever the cursor).
inline Bytes Content(const ZtBinaryArray& b) {
  return b.size() == 0 ? Bytes{} : Bytes(b.data(), b.data() + b.size());
}

// `head` followed by `tail`: the input of a target is a few bytes of choices, then a stream.
inline Bytes Join(std::initializer_list<uint8_t> head, const Bytes& tail) {
  Bytes out(head.size() + tail.size());
  std::copy(head.begin(), head.end(), out.begin());
  if (!tail.empty()) std::memcpy(out.data() + head.size(), tail.data(), tail.size());
  return out;
}

// A stream over its own copy of some bytes, cursor at 0. The copy sits in a block of
// exactly its size, so that a read past the end is an AddressSanitizer finding.
class Stream {
 public:
  explicit Stream(const uint8_t* data, size_t size) : bytes_(data, data + size) {
    buffer_.Attach(bytes_.data(), static_cast<uint32_t>(bytes_.size()));
  }
  explicit Stream(const Bytes& bytes) : Stream(bytes.data(), bytes.size()) {}
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;
  ZtBinaryArray* get() { return &buffer_; }
  uint8_t* data() { return bytes_.data(); }
  size_t size() const { return bytes_.size(); }

 private:
  Bytes bytes_;
  ZtBinaryArray buffer_;
};

// Writes `write` once measuring and once into a buffer; the two sizes must agree. Returns the
// write's status; `bytes` holds what was written.
template <class Write>
Status WriteBoth(Write&& write, Bytes* bytes) {
  uint32_t measured = 0;
  const Status counted = write(static_cast<ZtBinaryArray*>(nullptr), &measured);
  ZtBinaryArray out;
  const Status written = write(&out, static_cast<uint32_t*>(nullptr));
  ZT_FUZZ_CHECK(counted == written);
  if (written.ok()) ZT_FUZZ_CHECK(out.size() == measured);
  *bytes = Content(out);
  return written;
}

// The seed inputs of a target, each with a file name. Every target defines this; the
// replay program writes them out (libFuzzer's first corpus) and replays them as a test.
using SeedSink = std::function<void(const std::string& name, const Bytes& input)>;
void Seeds(const SeedSink& sink);

}  // namespace zt::fuzz
