// Group-policy rule-state entries.
#include "zt/records/firewall/rule_states.h"

#include <cstring>

#include "zt/serializer/members/builder.h"

namespace zt {

Status TSSFWGroupPolicy::PutString(const ZTUString& text) noexcept {
  m_binArray.Reset(false);
  // The text before its first zero code unit, then that unit. c_str() is u"" for a string
  // without a buffer: its two zero bytes are the whole payload.
  const uint32_t n = text.LengthBeforeZero() + 2u;
  ZT_TRY(m_binArray.Grow(n));
  std::memcpy(m_binArray.data(), text.c_str(), n);
  m_binArray.Advance(n);
  return kStatusOk;
}

}  // namespace zt

ZT_ARRAY_INSTANCE(zt::TSSFWGroupPolicy);

ZT_DESCRIBE(zt::TSSFWGroupPolicy) {
  ZT_MEMBER(m_rid, "DWORD");
  ZT_MEMBER(m_bRuleActive, "DWORD");
  ZT_MEMBER(m_bInherited, "DWORD");
  ZT_MEMBER(m_binArray, "ZtBinaryArray");
}

ZT_DESCRIBE(zt::TSSFWGroupPolicyArray) {
  ZT_MEMBER(ztRuleGroupPolicy, "ZtArray< TSSFWGroupPolicy >");
}

namespace zt {

void RegisterRuleStateRecords(TypeRegistry& registry) {
  RegisterRecords<TSSFWGroupPolicy, TSSFWGroupPolicyArray>(registry);
}

}  // namespace zt
