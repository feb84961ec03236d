// Encodings of the framework's own value types.
#include "zt/serializer/codecs/core_codecs.h"

#include <cstring>

#include "zt/core/endian.h"
#include "zt/serializer/codecs/string_reader_access.h"

namespace zt::internal {

// Reads strings that end in a terminating zero, and reads and writes byte blocks that follow a
// 32-bit little-endian count. Reads check lengths against the remaining bytes before assigning,
// and move the cursor only once the value has taken the data.
Status WideStringCodec::Read(ZTUString& value, ZtBinaryArray* in, Reach) {
  if (in == nullptr) return kStatusOk;
  const uint32_t remaining = in->Remaining();
  if (remaining < kTerminatorSize) return kStatusBadData;
  const uint8_t* p = in->data() + in->cursor();
  const uint32_t length = TextLength(p, remaining);  // bytes before the terminating zero
  if (length + kTerminatorSize > remaining) return kStatusBadData;
  ZT_TRY(StringReaderAccess::AssignMeasured(value, reinterpret_cast<const char16_t*>(p), length));
  in->Advance(length + kTerminatorSize);
  return kStatusOk;
}

Status ValueCodec<ZtBinaryArray>::Write(const ZtBinaryArray& value, ZtBinaryArray* out,
                                        uint32_t* acc, Reach, Room) {
  const uint64_t size = EncodedSize(value);
  // The size is added before the test for a null output, so a call without a buffer still
  // measures.
  AddWireSize(acc, size);
  if (out == nullptr) return kStatusOk;
  // Checked while still 64 bits wide, before the casts to 32 bits below.
  ZT_TRY(CheckWireSize(size));
  ZT_TRY(out->Grow(static_cast<uint32_t>(size)));
  Store(out->data() + out->cursor(), value, size);
  out->Advance(static_cast<uint32_t>(size));
  return kStatusOk;
}

Status ValueCodec<ZtBinaryArray>::Read(ZtBinaryArray& value, ZtBinaryArray* in, Reach) {
  if (in == nullptr) return kStatusOk;
  const uint32_t remaining = in->Remaining();
  if (remaining < kCountSize) return kStatusBadData;
  const uint8_t* p = in->data() + in->cursor();
  const uint32_t n = Load32LE(p);
  // Subtracting avoids overflow: a count of 0xFFFFFFFF plus kCountSize would wrap to a small
  // number and pass.
  if (n > remaining - kCountSize) return kStatusBadData;
  ZT_TRY(value.AssignBytes(p + kCountSize, n));
  in->Advance(kCountSize + n);
  return kStatusOk;
}

}  // namespace zt::internal
