// Remote administration messages of the product service: member descriptions.
#include "zt/records/control/remote_admin.h"

#include "zt/serializer/members/builder.h"

ZT_DESCRIBE(zt::CTLS_STOP_REMOTE_ADMIN) { (void)zt_record; }

namespace zt {

void RegisterRemoteAdminRecords(TypeRegistry& registry) {
  RegisterRecords<CTLS_STOP_REMOTE_ADMIN>(registry);
}

}  // namespace zt
