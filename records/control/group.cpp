// Driver and service control messages: the group's registration, in declaration order.
#include "records/control/group.h"

#include "records/control/paging.h"
#include "records/control/remote_admin.h"

namespace zt {

void RegisterControlRecords(TypeRegistry& registry) {
  RegisterPagingRecords(registry);
  RegisterRemoteAdminRecords(registry);
}

}  // namespace zt
