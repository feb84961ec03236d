// Group-policy rule-state entries: the state of one rule or setting, and arrays of them.
#pragma once

#include <cstdint>

#include "zt/core/array.h"
#include "zt/core/binary_array.h"
#include "zt/core/status.h"
#include "zt/core/wide_string.h"
#include "zt/serializer/elements/instances.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// The state of one rule or setting: which one, whether it is active (non-zero) and inherited,
// and a payload for a value an on/off state cannot carry (a 32-bit number, a string, or a
// whole serialized record). Readers set the payload's cursor to 0 before reading it.
struct TSSFWGroupPolicy {
  uint32_t m_rid = 0;
  uint32_t m_bRuleActive = 0;
  uint32_t m_bInherited = 0;
  ZtBinaryArray m_binArray;

  // Stores the text as the payload: its UTF-16LE characters before the first zero
  // character, then one zero character, the cursor at the end. The payload's block is
  // reused. A failure of the buffer's growth is returned and leaves the payload empty.
  [[nodiscard]] Status PutString(const ZTUString& text) noexcept;

  // The rule, its state and its inheritance; the payload takes no part.
  bool operator==(const TSSFWGroupPolicy& other) const noexcept {
    return m_rid == other.m_rid && m_bRuleActive == other.m_bRuleActive &&
           m_bInherited == other.m_bInherited;
  }
};

// One array of rule-state entries as a record of its own.
struct TSSFWGroupPolicyArray {
  ZtArray<TSSFWGroupPolicy> ztRuleGroupPolicy;
};

ZT_RECORD_TYPE(TSSFWGroupPolicy);
ZT_RECORD_TYPE(TSSFWGroupPolicyArray);

// Registers this file's record types in declaration order.
void RegisterRuleStateRecords(TypeRegistry& registry);

}  // namespace zt
