// Remote administration messages of the product service.
#pragma once

#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// Ends remote administration; a channel in remote mode sends it before it closes.
struct CTLS_STOP_REMOTE_ADMIN {};
ZT_RECORD_TYPE(CTLS_STOP_REMOTE_ADMIN);

// Registers this file's record types in declaration order.
void RegisterRemoteAdminRecords(TypeRegistry& registry);

}  // namespace zt
