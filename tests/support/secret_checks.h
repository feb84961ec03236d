// Checks that a secret stays out of text forms. Failures never print the secret; memory that
// should have been wiped is searched with HeapProbe::AnyBlockHolds.
#pragma once

#include "support/record_io.h"
#include "zt/zt.h"

namespace zt::test {

// Whether the text form of a member that differs between two records is empty.
inline bool ShowsNoText(const char* type, const char* member, const void* reference,
                        const void* record) {
  const ZtMemberInfo* m = FindMember(type, member);
  if (m == nullptr) return false;
  ZTUString text;
  if (m->DiffMember(&text, reference, record, nullptr).failed()) return false;
  return text.size() == 0;
}

}  // namespace zt::test
