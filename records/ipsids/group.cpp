// IPS application-control and IDS records: the group's registration, in declaration order.
#include "records/ipsids/group.h"

#include "registry/builder.h"

namespace zt {

void RegisterIpsIdsRecords(TypeRegistry& registry) {
  RegisterRecords<>(registry);
}

}  // namespace zt
