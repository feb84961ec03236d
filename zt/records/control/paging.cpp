// Control messages shared by every client of the driver: member descriptions.
#include "zt/records/control/paging.h"

#include "zt/serializer/members/builder.h"

ZT_DESCRIBE(zt::CTL_GET_NEXT_SERIALIZE_DATA) { ZT_MEMBER(TransactionID, "DWORD"); }

namespace zt {

void RegisterPagingRecords(TypeRegistry& registry) {
  RegisterRecords<CTL_GET_NEXT_SERIALIZE_DATA>(registry);
}

}  // namespace zt
