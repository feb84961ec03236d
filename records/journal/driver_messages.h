// Driver memory information and initialisation messages, and the generic empty reply.
#pragma once

#include "registry/record.h"

namespace zt {

class TypeRegistry;

// The reply of every driver request that returns no data.
struct CTL_OUT_EMPTY {};
ZT_RECORD_TYPE(CTL_OUT_EMPTY);

// Registers this file's record types in declaration order.
void RegisterDriverMessageRecords(TypeRegistry& registry);

}  // namespace zt
