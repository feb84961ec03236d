// Weekly schedules of up to fifty times and the integrity-check policy.
#include "zt/records/policy/integrity.h"

#include <cstring>

#include "zt/serializer/members/builder.h"

namespace zt {

// Resets and copies the integrity-check policy and describes it, together with its schedules, for
// registration. The default constructor runs SetDefaults, so a fresh policy and a reset one hold
// the same values. The three methods of treating bIsDelta differ: SetDefaults clears it,
// assignment leaves it alone, and the description carries it as a member.
void TZtIntegrityPolicy::SetDefaults() noexcept {
  checkFsOnBoot = checkSwHwOnBoot = checkRegistryOnBoot = forceCheckByCheckOnAccess = 0;
  periodicalFsCheck = periodicalSwHwCheck = periodicalRegistryCheck = 0;
  std::memset(integrSignType, 0, sizeof(integrSignType));
  fsIntegrSchedule = swhwIntegrSchedule = regIntegrSchedule = ZtSchedule{};
  integrityFilesAccess = ZtIntegrityFilesAccess{};
  checkDigitalSignExts.Empty();
  bIsDelta = 0;
}

// The copy constructor is defaulted and does not pass through here, so a copy-constructed policy
// takes bIsDelta from its source while an assigned one keeps its own. Members are listed by hand:
// one added to the struct but not here is silently left out of assignment.
TZtIntegrityPolicy& TZtIntegrityPolicy::operator=(const TZtIntegrityPolicy& other) noexcept {
  if (&other == this) return *this;
  checkFsOnBoot = other.checkFsOnBoot;
  checkSwHwOnBoot = other.checkSwHwOnBoot;
  checkRegistryOnBoot = other.checkRegistryOnBoot;
  forceCheckByCheckOnAccess = other.forceCheckByCheckOnAccess;
  periodicalFsCheck = other.periodicalFsCheck;
  periodicalSwHwCheck = other.periodicalSwHwCheck;
  periodicalRegistryCheck = other.periodicalRegistryCheck;
  // A built-in array cannot be assigned, so its 19 values, 76 bytes, are copied as one block.
  std::memcpy(integrSignType, other.integrSignType, sizeof(integrSignType));
  fsIntegrSchedule = other.fsIntegrSchedule;
  swhwIntegrSchedule = other.swhwIntegrSchedule;
  regIntegrSchedule = other.regIntegrSchedule;
  integrityFilesAccess = other.integrityFilesAccess;
  checkDigitalSignExts.Assign(&other.checkDigitalSignExts).Ignore();
  return *this;
}

}  // namespace zt

ZT_DESCRIBE(zt::ZtScheduleItem) {
  ZT_MEMBER(hour, "DWORD");
  ZT_MEMBER(min, "DWORD");
  ZT_MEMBER(Monday, "bool");
  ZT_MEMBER(Tuesday, "bool");
  ZT_MEMBER(Wednesday, "bool");
  ZT_MEMBER(Thursday, "bool");
  ZT_MEMBER(Friday, "bool");
  ZT_MEMBER(Saturday, "bool");
  ZT_MEMBER(Sunday, "bool");
}

ZT_DESCRIBE(zt::ZtSchedule) {
  ZT_MEMBER(used, "bool");
  ZT_MEMBER(count, "DWORD");
  // The whole array is described whatever count says: 50 entries of 15 bytes make 750 of the
  // schedule's 755 bytes.
  ZT_MEMBER(items, "ZtScheduleItem");
}

ZT_DESCRIBE(zt::TZtIntegrityPolicy) {
  ZT_MEMBER(checkFsOnBoot, "bool", 1);
  ZT_MEMBER(checkSwHwOnBoot, "bool", 1);
  ZT_MEMBER(checkRegistryOnBoot, "bool", 1);
  ZT_MEMBER(forceCheckByCheckOnAccess, "bool", 1);
  ZT_MEMBER(periodicalFsCheck, "DWORD");
  ZT_MEMBER(periodicalSwHwCheck, "DWORD");
  ZT_MEMBER(periodicalRegistryCheck, "DWORD");
  ZT_MEMBER(integrSignType, "DWORD");
  ZT_MEMBER(fsIntegrSchedule, "ZtSchedule");
  ZT_MEMBER(swhwIntegrSchedule, "ZtSchedule");
  ZT_MEMBER(regIntegrSchedule, "ZtSchedule");
  ZT_MEMBER(integrityFilesAccess, "ZtIntegrityFilesAccess", 2);
  ZT_MEMBER(checkDigitalSignExts, "ZTUString");
  ZT_MEMBER(bIsDelta, "bool");
}

namespace zt {

// Each record type follows the ones it contains: the item, then the schedule made of items, then
// the policy with its three schedules.
void RegisterIntegrityRecords(TypeRegistry& registry) {
  RegisterRecords<ZtScheduleItem, ZtSchedule, TZtIntegrityPolicy>(registry);
}

}  // namespace zt
