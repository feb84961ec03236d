// Weekly schedules of up to fifty times and the integrity-check policy.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

#pragma pack(push, 1)

// One time of day and the days of the week on which it applies.
struct ZtScheduleItem {
  uint32_t hour = 0;
  uint32_t min = 0;
  WireBool Monday = 0;
  WireBool Tuesday = 0;
  WireBool Wednesday = 0;
  WireBool Thursday = 0;
  WireBool Friday = 0;
  WireBool Saturday = 0;
  WireBool Sunday = 0;
};

// A schedule: whether it is used, the number of entries in use from the first (stored as it
// comes, never checked against the fifty), and the entries.
struct ZtSchedule {
  WireBool used = 0;
  uint32_t count = 0;
  ZtScheduleItem items[50];
};

#pragma pack(pop)

static_assert(sizeof(ZtScheduleItem) == 15 && offsetof(ZtScheduleItem, Monday) == 8 &&
              offsetof(ZtScheduleItem, Sunday) == 14);
static_assert(sizeof(ZtSchedule) == 755 && offsetof(ZtSchedule, count) == 1 &&
              offsetof(ZtSchedule, items) == 5);

// Access mode of the integrity files; only its numbers are fixed.
enum ZtIntegrityFilesAccess : uint32_t {};

// The integrity-check policy. Construction and SetDefaults give all zero and an empty text;
// the registered defaults differ: the four boot checks on and files access 2.
struct TZtIntegrityPolicy {
  WireBool checkFsOnBoot = 0;
  WireBool checkSwHwOnBoot = 0;
  WireBool checkRegistryOnBoot = 0;
  WireBool forceCheckByCheckOnAccess = 0;
  uint32_t periodicalFsCheck = 0;
  uint32_t periodicalSwHwCheck = 0;
  uint32_t periodicalRegistryCheck = 0;
  uint32_t integrSignType[19] = {};
  ZtSchedule fsIntegrSchedule;
  ZtSchedule swhwIntegrSchedule;
  ZtSchedule regIntegrSchedule;
  ZtIntegrityFilesAccess integrityFilesAccess{};
  ZTUString checkDigitalSignExts;
  WireBool bIsDelta = 0;

  TZtIntegrityPolicy() noexcept { SetDefaults(); }
  TZtIntegrityPolicy(const TZtIntegrityPolicy& other) noexcept = default;
  // Every member but bIsDelta, which the target keeps. A text that cannot be copied for lack
  // of memory leaves the target's text empty.
  TZtIntegrityPolicy& operator=(const TZtIntegrityPolicy& other) noexcept;

  // All zero and an empty text; the text keeps its buffer.
  void SetDefaults() noexcept;
};

ZT_RECORD_TYPE(ZtScheduleItem);
ZT_RECORD_TYPE(ZtSchedule);
ZT_RECORD_TYPE(TZtIntegrityPolicy);

// Registers this file's record types in declaration order.
void RegisterIntegrityRecords(TypeRegistry& registry);

}  // namespace zt
