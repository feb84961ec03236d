// Client synchronisation and client-list records: the group's registration, in declaration order.
#include "records/sync/group.h"

namespace zt {

void RegisterSyncRecords(TypeRegistry& registry) {
  (void)registry;  // no record types yet
}

}  // namespace zt
