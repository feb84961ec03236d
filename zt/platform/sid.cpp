// Security identifiers in their published binary form.
#include "zt/platform/sid.h"

namespace zt::internal {

using platform::kSidHeaderSize;
using platform::kSidMaxSubAuthorities;
using platform::kSidRevision;

uint32_t GetLengthSid(const void* sid, std::size_t available) noexcept {
  if (sid == nullptr || available < 2) return 0;
  // The count byte is taken as it stands, so the result may exceed `available`: a count of 255
  // gives 1028.
  return kSidHeaderSize + 4u * static_cast<const uint8_t*>(sid)[1];
}

bool IsValidSid(const void* sid, std::size_t available) noexcept {
  if (sid == nullptr || available < kSidHeaderSize) return false;
  const auto* bytes = static_cast<const uint8_t*>(sid);
  // A whole header is not enough: a count of 2 needs 16 bytes, so 12 available ones fail.
  return bytes[0] == kSidRevision && bytes[1] <= kSidMaxSubAuthorities &&
         GetLengthSid(sid, available) <= available;
}

}  // namespace zt::internal
