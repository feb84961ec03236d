// Account, configuration and security-policy records: the group's registration, in
// declaration order.
#include "records/policy/group.h"

#include "records/policy/identity.h"
#include "records/policy/time_values.h"
#include "records/policy/user_rights.h"
#include "registry/builder.h"

namespace zt {

void RegisterPolicyRecords(TypeRegistry& registry) {
  RegisterRecords<TZtAccessSubjPref, TZtAccessSubject, TZtDefaultLuidInfo, TZtAccountIdentificator,
                  ZtAccountInfoFlag, TZtHwId, TZtHwUserId, TZtSessionID>(registry);
  RegisterRecords<TZtSSVTimeStamp, ZtSystemTime, TZtSignature, TZtComputedUserParams,
                  ZtScheduleUser, ZtTimeRange, ZtAccountMandatMarks>(registry);
}

}  // namespace zt
