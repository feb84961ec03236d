// The security server's client list items.
#include "records/sync/client_list_items.h"

#include "registry/builder.h"

ZT_DESCRIBE(zt::TSSVCenterClientListItem) {
  ZT_MEMBER(compIP, "in_addr");
  ZT_MEMBER(compName, "ZTUString");
  ZT_MEMBER(seckey, "TZtKey");
  ZT_MEMBER(role, "DWORD");
  ZT_MEMBER(status, "DWORD");
}

namespace zt {

void RegisterClientListItemRecords(TypeRegistry& registry) {
  RegisterRecords<TSSVCenterClientListItem>(registry);
}

}  // namespace zt
