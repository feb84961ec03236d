// Control messages shared by every client of the driver: the paging request.
#pragma once

#include <cstdint>

#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// Asks the driver for the next window of a pending reply; the identifier is the continuation
// that the previous window's trailer named.
#pragma pack(push, 1)
struct CTL_GET_NEXT_SERIALIZE_DATA {
  uint32_t TransactionID = 0;
};
#pragma pack(pop)
static_assert(sizeof(CTL_GET_NEXT_SERIALIZE_DATA) == 4);
ZT_RECORD_TYPE(CTL_GET_NEXT_SERIALIZE_DATA);

// Registers this file's record types in declaration order.
void RegisterPagingRecords(TypeRegistry& registry);

}  // namespace zt
