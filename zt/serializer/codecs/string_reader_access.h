// The string readers' way into ZTUString's measured assignment: for the readers only.
#pragma once

#include <cstdint>

#include "zt/core/status.h"
#include "zt/core/wide_string.h"

namespace zt::internal {

// For the readers only (WideStringCodec::Read and the record reader's direct path): they
// hand over the text before the first zero code unit they found, which the string takes
// without looking through it again. Any other text goes through ZTUString::Assign, which
// looks for a zero unit inside.
class StringReaderAccess {
 public:
  [[nodiscard]] static Status AssignMeasured(ZTUString& string, const char16_t* text,
                                             uint32_t byteLen) noexcept {
    return string.AssignMeasured(text, byteLen);
  }
  // ZTUString::TakeTerminated: the text's length in bytes, or kNotTaken.
  static constexpr uint32_t kNotTaken = ZTUString::kNotTaken;
  static uint32_t TakeTerminated(ZTUString& string, const uint8_t* bytes, uint32_t size) noexcept {
    return string.TakeTerminated(bytes, size);
  }
};

}  // namespace zt::internal
