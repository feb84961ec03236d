// Driver and service control messages: the group's registration, in declaration order.
#include "records/control/group.h"

#include "records/control/paging.h"
#include "records/control/remote_admin.h"
#include "registry/builder.h"

namespace zt {

void RegisterControlRecords(TypeRegistry& registry) {
  RegisterRecords<CTL_GET_NEXT_SERIALIZE_DATA>(registry);
  RegisterRecords<CTLS_STOP_REMOTE_ADMIN>(registry);
}

}  // namespace zt
