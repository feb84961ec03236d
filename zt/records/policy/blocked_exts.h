// Blocked file extensions and the switches of the deactivated mode.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/serializer/codecs/raw_value.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

#pragma pack(push, 1)

// One blocked extension and its description, zero-padded.
struct TZtBlockExtRec {
  char16_t ext[11] = {};
  char16_t descr[61] = {};
};

// The blocked-extension table: room for forty entries, `count` of them in use from the first
// (stored as it comes, never checked against the forty).
struct TZtBlockedExts {
  uint32_t count = 0;
  TZtBlockExtRec exts[40];

  TZtBlockedExts() noexcept { Clear(); }
  // No entries: `count` 0 and every entry zero.
  void Clear() noexcept;
};

// The switches of the deactivated mode: the mode itself and the controls it turns off.
struct TZtDeactivatedModeInfo {
  WireBool deactivedModeOn = 0;
  WireBool logonCtrlDisabled = 0;
  WireBool fsControlDisabled = 0;
  WireBool fsAuditOff = 0;
  WireBool deviceCtrlDisabled = 0;
  WireBool printCtrlDisabled = 0;
  WireBool syncDisabled = 0;
  WireBool clearingDisabled = 0;
  WireBool crcCtrlDisabled = 0;
  WireBool cpbCtrlDisabled = 0;
  WireBool userRightsDisabled = 0;
  WireBool ioctlAccessCheckDisabled = 0;
  WireBool crcRegistryCtrlDisabled = 0;
  WireBool FirewallDisabled = 0;
  WireBool IPSDisabled = 0;
  WireBool IPSAppControlDisabled = 0;
};

#pragma pack(pop)

static_assert(sizeof(TZtBlockExtRec) == 144 && offsetof(TZtBlockExtRec, descr) == 22);
static_assert(sizeof(TZtBlockedExts) == 5764 && offsetof(TZtBlockedExts, exts) == 4);
static_assert(sizeof(TZtDeactivatedModeInfo) == 16 &&
              offsetof(TZtDeactivatedModeInfo, FirewallDisabled) == 13);

// Pointer-free, with a constructor of its own: its bytes travel as they are.
template <>
inline constexpr bool kTravelsRaw<TZtBlockedExts> = true;

// The blocked-extension table of one named group.
struct ZtSyncGrpBlockedExt {
  ZTUString grpName;
  TZtBlockedExts blockedExt;
  uint32_t blockedextRedefined = 0;
};

ZT_RECORD_TYPE(TZtBlockExtRec);
ZT_RECORD_TYPE(TZtBlockedExts);
ZT_RECORD_TYPE(ZtSyncGrpBlockedExt);
ZT_RECORD_TYPE(TZtDeactivatedModeInfo);

// Registers this file's record types in declaration order.
void RegisterBlockedExtRecords(TypeRegistry& registry);

}  // namespace zt
