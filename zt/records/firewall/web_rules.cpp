// The web filter's database of categories and MIME types, web rules and the web-rule set.
#include "zt/records/firewall/web_rules.h"

#include <cstring>

#include "zt/serializer/members/builder.h"

namespace zt {

bool FwWebRule::operator==(const FwWebRule& other) const noexcept {
  // Evaluation stops at the first difference, starting with the cheap identifier. Switches do not
  // mask their data: two rules with `m_textEnabled` 0 but different `m_textArr` are still unequal.
  // A member added to the rule must be added here too, or rules differing only in it would compare
  // equal.
  return m_id == other.m_id && m_desc == other.m_desc && m_action == other.m_action &&
         std::memcmp(&m_schedule, &other.m_schedule, sizeof(m_schedule)) == 0 &&
         m_timeRange == other.m_timeRange && m_cmdLine == other.m_cmdLine &&
         m_appPathArr == other.m_appPathArr && m_enabled == other.m_enabled &&
         m_categoryIdxArr == other.m_categoryIdxArr && m_urlArr == other.m_urlArr &&
         m_mimeIdxArr == other.m_mimeIdxArr && m_textEnabled == other.m_textEnabled &&
         m_textArr == other.m_textArr && m_textIgnoreCase == other.m_textIgnoreCase &&
         m_usePromoDelete == other.m_usePromoDelete && m_promoArr == other.m_promoArr &&
         m_userArr == other.m_userArr && m_mandat == other.m_mandat &&
         m_netAdapterArr == other.m_netAdapterArr && m_netProfile == other.m_netProfile;
}

}  // namespace zt

// These six records are the ones held as ZtArray elements by the database, the rule and the rule
// set.
ZT_ARRAY_INSTANCE(zt::FwWebCategoryData);
ZT_ARRAY_INSTANCE(zt::FwWebUrl);
ZT_ARRAY_INSTANCE(zt::FwWebMimeData);
ZT_ARRAY_INSTANCE(zt::FwWebText);
ZT_ARRAY_INSTANCE(zt::FwWebPromo);
ZT_ARRAY_INSTANCE(zt::FwWebRule);

ZT_DESCRIBE(zt::FwWebCategoryData) {
  ZT_MEMBER(m_name, "ZTUString");
  // Carried but left out of equality: categories with the same name and indexes 3 and 5 compare
  // equal.
  ZT_MEMBER(m_apiIdx, "int");
}

ZT_DESCRIBE(zt::FwWebUrl) { ZT_MEMBER(m_mask, "ZTUString"); }

ZT_DESCRIBE(zt::FwWebMimeData) {
  ZT_MEMBER(m_name, "ZTUString");
  ZT_MEMBER(m_strBeginArr, "ZtArray<ZTUString>");
}

ZT_DESCRIBE(zt::FwWebText) { ZT_MEMBER(m_text, "ZTUString"); }

ZT_DESCRIBE(zt::FwWebPromo) {
  ZT_MEMBER(m_imageX, "DWORD");
  ZT_MEMBER(m_imageY, "DWORD");
}

// The reference-counted bases are neither registered nor carried.
ZT_DESCRIBE(zt::FwWebDatabase) {
  ZT_MEMBER(m_categoryArr, "ZtArray<FwWebCategoryData>");
  ZT_MEMBER(m_mimeArr, "ZtArray<FwWebMimeData>");
}

ZT_DESCRIBE(zt::FwWebRule) {
  ZT_MEMBER(m_id, "DWORD");
  ZT_MEMBER(m_desc, "ZTUString");
  ZT_MEMBER(m_action, "FwWebAct");
  // No default is given, so the registered one is all zero while the constructor writes `kOpenDay`
  // into each day. The byte comparison in `operator==` therefore tells a defaulted rule from a
  // constructed one.
  ZT_MEMBER(m_schedule, "ZtScheduleUser");
  ZT_MEMBER(m_timeRange, "ZtTimeRange");
  ZT_MEMBER(m_cmdLine, "ZTUString");
  ZT_MEMBER(m_appPathArr, "ZtArray<ZTUPath>");
  ZT_MEMBER(m_enabled, "bool", 1);
  ZT_MEMBER(m_categoryIdxArr, "ZtArray<DWORD>");
  ZT_MEMBER(m_urlArr, "ZtArray<FwWebUrl>");
  ZT_MEMBER(m_mimeIdxArr, "ZtArray<DWORD>");
  ZT_MEMBER(m_textEnabled, "bool", 1);
  ZT_MEMBER(m_textArr, "ZtArray<FwWebText>");
  ZT_MEMBER(m_textIgnoreCase, "bool");
  ZT_MEMBER(m_usePromoDelete, "bool");
  ZT_MEMBER(m_promoArr, "ZtArray<FwWebPromo>");
  ZT_MEMBER(m_userArr, "ZtArray<TZtAccessSubject>");
  ZT_MEMBER(m_mandat, "ZtBitMask", 0xFFFFFFFFu);
  ZT_MEMBER(m_netAdapterArr, "ZtArray<ZtNetAdapter>");
  // Only the low eight bits are set, whereas `m_mandat` starts with 32; both values repeat the
  // struct's initializers.
  ZT_MEMBER(m_netProfile, "ZtBitMask", 0xFF);
}

// Members are described one by one, so their registered defaults need no driver, unlike
// `FwWebRules()`.
ZT_DESCRIBE(zt::FwWebRules) {
  ZT_MEMBER(m_ruleArr, "ZtArray<FwWebRule>");
  ZT_MEMBER(m_defRuleAct, "FwWebAct");
}

namespace zt {

void RegisterWebRuleRecords(TypeRegistry& registry) {
  // Element records come before the records that hold them, with FwWebRules last.
  RegisterRecords<FwWebCategoryData, FwWebUrl, FwWebMimeData, FwWebText, FwWebPromo, FwWebDatabase,
                  FwWebRule, FwWebRules>(registry);
}

}  // namespace zt
