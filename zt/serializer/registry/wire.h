// The wire vocabulary: inner-record headers {u32 length, u32 tag}, entry bounds, skipping.
#pragma once

#include <cstdint>
#include <cstring>

#include "zt/core/binary_array.h"
#include "zt/core/endian.h"
#include "zt/core/status.h"

namespace zt::internal {

inline constexpr uint32_t kInnerHeaderSize = 8;
inline constexpr uint32_t kRecordHeaderSize = 8;  // type hash, checksum

// The codecs' own steps on a buffer.

// Runs `write`, which appends to `out` and/or counts into `acc` (either may be null); when it
// fails, the buffer's content and cursor and the count are put back as they were.
template <class Write>
[[nodiscard]] Status WriteWhole(ZtBinaryArray* out, uint32_t* acc, Write&& write) {
  const uint32_t counted = acc != nullptr ? *acc : 0;
  const uint32_t size = out != nullptr ? out->size() : 0;
  const uint32_t cursor = out != nullptr ? out->cursor() : 0;
  const Status status = write();
  if (status.failed()) {
    if (acc != nullptr) *acc = counted;
    if (out != nullptr) {
      SetBufferSize(*out, size);
      out->SetCursor(cursor);
    }
  }
  return status;
}

// Writes an inner record's header with a zero length and patches the length at the end.
// The position is kept, not an address: the buffer may move while it grows.
class InnerRecordWriter {
 public:
  [[nodiscard]] Status Begin(ZtBinaryArray* out, uint32_t* acc, uint32_t tag) noexcept {
    AddWireSize(acc, kInnerHeaderSize);
    if (out == nullptr) return kStatusOk;
    ZT_TRY(out->Grow(kInnerHeaderSize));
    start_ = out->cursor();
    uint8_t* p = out->data() + start_;
    Store32LE(p, 0);
    Store32LE(p + 4, tag);
    out->Advance(kInnerHeaderSize);
    return kStatusOk;
  }
  void End(ZtBinaryArray* out) const noexcept {
    if (out != nullptr) Store32LE(out->data() + start_, out->cursor() - start_);
  }

 private:
  uint32_t start_ = 0;
};

// Appends `n` bytes at the cursor (the measuring pass only counts them).
[[nodiscard]] inline Status AppendBytes(ZtBinaryArray* out, uint32_t* acc, const void* bytes,
                                        uint32_t n) noexcept {
  AddWireSize(acc, n);
  if (out == nullptr) return kStatusOk;
  ZT_TRY(out->Grow(n));
  if (n != 0) std::memcpy(out->data() + out->cursor(), bytes, n);
  out->Advance(n);
  return kStatusOk;
}

template <class T>
[[nodiscard]] inline Status AppendLE(ZtBinaryArray* out, uint32_t* acc, T value) noexcept {
  return AppendBytes(out, acc, &value, sizeof(T));
}

// Checks the inner record at the cursor without moving it: a whole header, a length of at
// least 8 that stays within the readable bytes, and the expected tag; else kStatusBadData
// (0xC000003F). `end` is the record's end.
[[nodiscard]] inline Status CheckInnerRecord(const ZtBinaryArray* in, uint32_t tag,
                                             uint32_t* end) noexcept {
  const uint32_t remaining = in->Remaining();
  if (remaining < kInnerHeaderSize) return kStatusBadData;
  const uint8_t* p = in->data() + in->cursor();
  const uint32_t length = Load32LE(p);
  if (length < kInnerHeaderSize || length > remaining || Load32LE(p + 4) != tag) {
    return kStatusBadData;
  }
  *end = in->cursor() + length;
  return kStatusOk;
}

// The same check; on success the cursor stands after the header.
[[nodiscard]] inline Status OpenInnerRecord(ZtBinaryArray* in, uint32_t tag,
                                            uint32_t* end) noexcept {
  ZT_TRY(CheckInnerRecord(in, tag, end));
  in->Advance(kInnerHeaderSize);
  return kStatusOk;
}

// Narrows the readable bytes of a stream to the end of one inner record for its lifetime,
// so that nothing read inside the record takes bytes from what follows it.
class ReadWindow {
 public:
  ReadWindow(ZtBinaryArray* in, uint32_t end) noexcept : in_(in), size_(in->size()) {
    SetBufferSize(*in_, end);
  }
  ~ReadWindow() { SetBufferSize(*in_, size_); }
  ReadWindow(const ReadWindow&) = delete;
  ReadWindow& operator=(const ReadWindow&) = delete;

 private:
  ZtBinaryArray* in_;
  uint32_t size_;
};

// Reads one inner record with `read` inside its window, then leaves the cursor at its end.
template <class ReadValue>
[[nodiscard]] Status ReadInnerRecord(ZtBinaryArray* in, uint32_t tag, ReadValue&& read) {
  uint32_t end;
  ZT_TRY(OpenInnerRecord(in, tag, &end));
  {
    ReadWindow window(in, end);
    ZT_TRY(read());
  }
  in->SetCursor(end);
  return kStatusOk;
}

}  // namespace zt::internal
