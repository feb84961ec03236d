// Account, configuration and security-policy records: the group's registration, in
// declaration order.
#include "records/policy/group.h"

#include "records/policy/identity.h"
#include "records/policy/time_values.h"
#include "registry/builder.h"

namespace zt {

void RegisterPolicyRecords(TypeRegistry& registry) {
  RegisterRecords<TZtAccessSubjPref, TZtAccessSubject, TZtDefaultLuidInfo, TZtAccountIdentificator,
                  ZtAccountInfoFlag, TZtHwId, TZtHwUserId, TZtSessionID>(registry);
  RegisterRecords<TZtSSVTimeStamp, ZtSystemTime, TZtSignature, ZtScheduleUser, ZtTimeRange>(
      registry);
}

}  // namespace zt
