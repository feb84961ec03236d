// IDS switches and the signature-update settings.
#pragma once

#include <cstdint>

#include "zt/core/array.h"
#include "zt/core/refcount.h"
#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/records/policy/time_values.h"
#include "zt/serializer/elements/instances.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// Address of the update server and the path of its update service: the registered default of
// CIDSUpdateSettings::Url. The one place that names the server.
inline constexpr char16_t kIdsUpdateUrl[] = u"https://update.example.com/Update";

// Update kinds 0..4 by their identifiers, the hashes of their names.
const uint32_t* UpdateKindIds() noexcept;
inline constexpr int kUpdateKindCount = 5;

// The ten global IDS switches. Shared through TPtr; the count is not part of the value.
struct ZT_IDS_Settings : Referenceable {
  BOOL m_IDSGlobalisOn = 1;
  BOOL m_isLogWatchOn = 1;
  BOOL m_isNetworkWatchOn = 1;
  BOOL m_isAttackScansWatchOn = 1;
  BOOL m_isProcessRightsWatchOn = 1;
  BOOL m_isNotVisibleAppRepeat = 1;
  BOOL m_isPrintScreenLock = 0;
  BOOL m_isExtIpSpoof = 0;
  BOOL m_isLastOffByFW = 0;
  BOOL m_isHiddenFromUser = 0;
  WireBool bIsDelta = 0;

  // The ten switches and `bIsDelta`.
  bool operator==(const ZT_IDS_Settings& other) const noexcept;
};

// The version of one signature database.
struct ZtIpsUpdateDB {
  ZtSystemTime Date;
  WORD ztVers = 0;
  DWORD ztBuild = 0;
  DWORD ztUpdate = 0;
  DWORD UpdateNumber = 0;
  ZTUString Comment;

  // The date's 16 bytes, the four numbers, then `Comment` (case respected).
  bool operator==(const ZtIpsUpdateDB& other) const noexcept;
};

// One update kind: its identifier (the name hash of the kind's name), whether updating it
// is on, and the version installed.
struct CIDSUpdateData {
  DWORD m_TypeID = 0;
  WireBool m_Enable = 0;
  ZtIpsUpdateDB m_Current;

  bool operator==(const CIDSUpdateData& other) const noexcept;
};

// Where and how often signatures are updated, with one entry per update kind. A value made
// here has an empty `Url`; the update address is the registered default only.
struct CIDSUpdateSettings {
  ZTUString Url;
  DWORD FreqUpdateHour = 0;
  WireBool EnableUpdateLog = 0;
  ZtArray<CIDSUpdateData> Settings;

  // `Url` (case respected), the two scalars, then the entries pairwise in order.
  bool operator==(const CIDSUpdateSettings& other) const noexcept;

  // The first entry of update kind `kind` (an index into UpdateKindIds()); null for a kind
  // past the last or when no entry carries the kind's identifier.
  CIDSUpdateData* FindUpdateData(uint32_t kind) noexcept;
  const CIDSUpdateData* FindUpdateData(uint32_t kind) const noexcept;
};

ZT_RECORD_TYPE(ZT_IDS_Settings);
ZT_RECORD_TYPE(ZtIpsUpdateDB);
ZT_RECORD_TYPE(CIDSUpdateData);
ZT_RECORD_TYPE(CIDSUpdateSettings);

// Registers this file's record types in declaration order.
void RegisterIdsSettingsRecords(TypeRegistry& registry);

}  // namespace zt
