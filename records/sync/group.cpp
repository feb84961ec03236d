// Client synchronisation and client-list records: the group's registration, in declaration order.
#include "records/sync/group.h"

#include "registry/builder.h"

namespace zt {

void RegisterSyncRecords(TypeRegistry& registry) {
  RegisterRecords<>(registry);
}

}  // namespace zt
