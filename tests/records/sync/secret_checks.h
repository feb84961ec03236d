// Checks that a secret stays out of text forms and out of released memory. Failures never
// print the secret.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/heap_probe.h"
#include "zt.h"

namespace zt::test {

inline const ZtMemberInfo* FindMember(const char* type, const char* name) {
  const ZtStructRegBase* t = Registry().FindType(NameHash(type));
  if (t == nullptr) return nullptr;
  for (const ZtMemberInfo& m : t->members()) {
    if (std::strcmp(m.name(), name) == 0) return &m;
  }
  return nullptr;
}

// Whether the text form of a member that differs between two records is empty.
inline bool ShowsNoText(const char* type, const char* member, const void* reference,
                        const void* record) {
  const ZtMemberInfo* m = FindMember(type, member);
  if (m == nullptr) return false;
  ZTUString text;
  if (m->DiffMember(&text, reference, record, nullptr).failed()) return false;
  return text.size() == 0;
}

// Whether any block released under `heap` still holds the UTF-16 text.
inline bool AnyReleasedBlockHolds(const HeapProbe& heap, const char16_t* secret) {
  const std::u16string text(secret);
  for (const std::vector<uint8_t>& block : heap.released()) {
    for (size_t shift = 0; shift < 2 && shift < block.size(); ++shift) {
      std::u16string units((block.size() - shift) / 2, u'\0');
      std::memcpy(units.data(), block.data() + shift, units.size() * 2);
      if (units.find(text) != std::u16string::npos) return true;
    }
  }
  return false;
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

}  // namespace zt::test
