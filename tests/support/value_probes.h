// Test helpers that fill and look inside values: lists, string buffers and fixed wide fields.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "zt/core/array.h"
#include "zt/core/ptr_list.h"
#include "zt/core/status.h"
#include "zt/core/wide_string.h"

namespace zt::test {

// The text of a string, all of its characters.
template <class S>  // ZTUString or ZtSecretString
std::u16string Text(const S& s) {
  return std::u16string(s.c_str(), s.size());
}

// The elements of an array in order.
template <class T>
std::vector<T> Items(const ZtArray<T>& array) {
  return std::vector<T>(array.begin(), array.end());
}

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

// Appends a copy of `element` to an owning list.
template <class T>
Status AddCopy(ZtListZtNew<T>& list, const T& element) {
  return list.AppendCopy(&element);
}

// All N characters of a fixed wide field, zeros included. Fields of byte-packed records may
// lie unaligned, so they move as bytes.
template <size_t N>
std::u16string WideField(const char16_t (&field)[N]) {
  std::u16string out(N, u'\0');
  std::memcpy(out.data(), field, sizeof(field));
  return out;
}

// The text of a fixed wide field: up to its first zero, or all of it.
template <size_t N>
std::u16string WideText(const char16_t (&field)[N]) {
  std::u16string chars = WideField(field);
  return chars.substr(0, chars.find(u'\0'));
}

// Puts at most N characters of `text` into a fixed wide field, zero-padded.
template <size_t N>
void SetWideField(char16_t (&field)[N], std::u16string_view text) {
  char16_t value[N] = {};
  std::copy_n(text.begin(), std::min(text.size(), N), value);
  std::memcpy(field, value, sizeof(value));
}

// Sets `chars` characters at `field` to c, wherever the field lies.
inline void FillChars(void* field, size_t chars, char16_t c) {
  for (size_t i = 0; i < chars; ++i) std::memcpy(static_cast<char16_t*>(field) + i, &c, 2);
}

// All characters of the carrier type of a hardware identifier, wherever the identifier lies
// (inside byte-packed records it may be unaligned).
template <class HwId>  // TZtHwId
std::u16string CarrierType(const HwId& id) {
  std::u16string chars(HwId::kCarrierChars, u'\0');
  std::memcpy(chars.data(), reinterpret_cast<const char*>(&id) + offsetof(HwId, theCarrierType),
              sizeof(id.theCarrierType));
  return chars;
}

// Whether every byte of the string's buffer is zero.
template <class S>  // ZTUString or ZtSecretString
bool BufferAllZero(const S& s) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(s.c_str());
  for (uint32_t i = 0; i < s.capacity(); ++i) {
    if (bytes[i] != 0) return false;
  }
  return true;
}

inline bool AllZero(const std::vector<uint8_t>& bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; });
}

}  // namespace zt::test
