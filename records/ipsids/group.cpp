// IPS application-control and IDS records: the group's registration, in declaration order.
#include "records/ipsids/group.h"

namespace zt {

void RegisterIpsIdsRecords(TypeRegistry& registry) {
  (void)registry;  // no record types yet
}

}  // namespace zt
