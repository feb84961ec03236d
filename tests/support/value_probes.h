// Test helpers that fill and look inside values: DWORD lists and string buffers.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "core/ptr_list.h"
#include "core/status.h"
#include "core/wide_string.h"

namespace zt::test {

// Appends copies of the values in order.
inline Status AddMarks(ZtListZtNew<uint32_t>& list, std::initializer_list<uint32_t> marks) {
  for (uint32_t m : marks) ZT_TRY(list.AppendCopy(&m));
  return kStatusOk;
}

// The values of a list in slot order.
inline std::vector<uint32_t> Marks(const ZtListZtNew<uint32_t>& list) {
  std::vector<uint32_t> out;
  for (uint32_t i = 0; i < list.count(); ++i) out.push_back(*list.GetAt(i));
  return out;
}

// The bytes of a string's buffer after the text's terminator.
template <class S>  // ZTUString or ZtSecretString
std::vector<uint8_t> SpareBytes(const S& s) {
  const auto* p = reinterpret_cast<const uint8_t*>(s.c_str());
  const uint32_t used = s.length() + 2u;
  return s.capacity() > used ? std::vector<uint8_t>(p + used, p + s.capacity())
                             : std::vector<uint8_t>{};
}

inline bool AllZero(const std::vector<uint8_t>& bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; });
}

}  // namespace zt::test
