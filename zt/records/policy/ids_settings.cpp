// IDS switches and the signature-update settings.
#include "zt/records/policy/ids_settings.h"

#include <cstring>
#include <utility>

#include "zt/serializer/members/builder.h"
#include "zt/serializer/registry/name_hash.h"

namespace zt {

// Compares IDS and update settings, finds the update entry for a given kind, and describes these
// records to the serializer. A kind is a position in a table of name hashes; the lookup turns it
// into a hash and searches the settings for an entry whose `m_TypeID` equals it. Equality is
// nested: an update entry compares its current database through that record's own operator.
const uint32_t* UpdateKindIds() noexcept {
  // The order gives the kinds their numbers: kind 0 is "JournalSignatureUpdate" and kind 4 is
  // "IDSHrsParamUpdate". Renaming a string changes its hash, so entries holding the old one are no
  // longer found.
  static constexpr uint32_t kIds[kUpdateKindCount] = {
      NameHash("JournalSignatureUpdate"), NameHash("NetRuleUpdate"),
      NameHash("NetVariablesUpdate"),     NameHash("IDSHrsAttackUpdate"),
      NameHash("IDSHrsParamUpdate"),
  };
  // The table is static, so the pointer stays valid after the return.
  return kIds;
}

bool ZT_IDS_Settings::operator==(const ZT_IDS_Settings& other) const noexcept {
  return m_IDSGlobalisOn == other.m_IDSGlobalisOn && m_isLogWatchOn == other.m_isLogWatchOn &&
         m_isNetworkWatchOn == other.m_isNetworkWatchOn &&
         m_isAttackScansWatchOn == other.m_isAttackScansWatchOn &&
         m_isProcessRightsWatchOn == other.m_isProcessRightsWatchOn &&
         m_isNotVisibleAppRepeat == other.m_isNotVisibleAppRepeat &&
         m_isPrintScreenLock == other.m_isPrintScreenLock &&
         m_isExtIpSpoof == other.m_isExtIpSpoof && m_isLastOffByFW == other.m_isLastOffByFW &&
         m_isHiddenFromUser == other.m_isHiddenFromUser && bIsDelta == other.bIsDelta;
}

bool ZtIpsUpdateDB::operator==(const ZtIpsUpdateDB& other) const noexcept {
  // The date is compared as raw bytes, so each of its fields counts.
  return std::memcmp(&Date, &other.Date, sizeof(Date)) == 0 && ztVers == other.ztVers &&
         ztBuild == other.ztBuild && ztUpdate == other.ztUpdate &&
         UpdateNumber == other.UpdateNumber && Comment == other.Comment;
}

bool CIDSUpdateData::operator==(const CIDSUpdateData& other) const noexcept {
  return m_TypeID == other.m_TypeID && m_Enable == other.m_Enable && m_Current == other.m_Current;
}

bool CIDSUpdateSettings::operator==(const CIDSUpdateSettings& other) const noexcept {
  return Url == other.Url && FreqUpdateHour == other.FreqUpdateHour &&
         EnableUpdateLog == other.EnableUpdateLog && Settings == other.Settings;
}

const CIDSUpdateData* CIDSUpdateSettings::FindUpdateData(uint32_t kind) const noexcept {
  const uint32_t* ids = UpdateKindIds();
  // The range test must stay first, as it guards the index in the second. A hash of 0 counts as no
  // kind, so entries whose `m_TypeID` is 0 are never matched.
  if (kind >= static_cast<uint32_t>(kUpdateKindCount) || ids[kind] == 0) return nullptr;
  for (const CIDSUpdateData& entry : Settings) {
    // With duplicate types the first entry wins. The result points into `Settings` and is usable
    // only while that entry stays in place.
    if (entry.m_TypeID == ids[kind]) return &entry;
  }
  return nullptr;
}

CIDSUpdateData* CIDSUpdateSettings::FindUpdateData(uint32_t kind) noexcept {
  // `std::as_const` selects the const overload; without it this function would call itself without
  // end. Casting const away is allowed because this object is not const here.
  return const_cast<CIDSUpdateData*>(std::as_const(*this).FindUpdateData(kind));
}

}  // namespace zt

ZT_ARRAY_INSTANCE(zt::CIDSUpdateData);

// The reference-counted base is neither registered nor carried.
ZT_DESCRIBE(zt::ZT_IDS_Settings) {
  ZT_MEMBER(m_IDSGlobalisOn, "BOOL", 1);
  ZT_MEMBER(m_isLogWatchOn, "BOOL", 1);
  ZT_MEMBER(m_isNetworkWatchOn, "BOOL", 1);
  ZT_MEMBER(m_isAttackScansWatchOn, "BOOL", 1);
  ZT_MEMBER(m_isProcessRightsWatchOn, "BOOL", 1);
  ZT_MEMBER(m_isNotVisibleAppRepeat, "BOOL", 1);
  ZT_MEMBER(m_isPrintScreenLock, "BOOL");
  ZT_MEMBER(m_isExtIpSpoof, "BOOL");
  ZT_MEMBER(m_isLastOffByFW, "BOOL");
  ZT_MEMBER(m_isHiddenFromUser, "BOOL");
  ZT_MEMBER(bIsDelta, "bool");
}

ZT_DESCRIBE(zt::ZtIpsUpdateDB) {
  ZT_MEMBER(Date, "ZtSystemTime");
  ZT_MEMBER(ztVers, "WORD");
  ZT_MEMBER(ztBuild, "DWORD");
  ZT_MEMBER(ztUpdate, "DWORD");
  ZT_MEMBER(UpdateNumber, "DWORD");
  ZT_MEMBER(Comment, "ZTUString");
}

ZT_DESCRIBE(zt::CIDSUpdateData) {
  ZT_MEMBER(m_TypeID, "DWORD");
  ZT_MEMBER(m_Enable, "bool");
  ZT_MEMBER(m_Current, "ZtIpsUpdateDB");
}

ZT_DESCRIBE(zt::CIDSUpdateSettings) {
  ZT_MEMBER(Url, "ZTUString", zt::Text{zt::kIdsUpdateUrl});
  ZT_MEMBER(FreqUpdateHour, "DWORD");
  ZT_MEMBER(EnableUpdateLog, "bool");
  ZT_MEMBER(Settings, "ZtArray<CIDSUpdateData>");
}

namespace zt {

void RegisterIdsSettingsRecords(TypeRegistry& registry) {
  // Each update record comes after the one it contains: the database, the entry holding it, then
  // the settings listing the entries.
  RegisterRecords<ZT_IDS_Settings, ZtIpsUpdateDB, CIDSUpdateData, CIDSUpdateSettings>(registry);
}

}  // namespace zt
