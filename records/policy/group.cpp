// Account, configuration and security-policy records: the group's registration, in declaration order.
#include "records/policy/group.h"

#include "registry/builder.h"

namespace zt {

void RegisterPolicyRecords(TypeRegistry& registry) {
  RegisterRecords<>(registry);
}

}  // namespace zt
