// Driver memory information and initialisation messages, and the generic empty reply.
#pragma once

#include "registry/record.h"

namespace zt {

// The reply of every driver request that returns no data.
struct CTL_OUT_EMPTY {};
ZT_RECORD_TYPE(CTL_OUT_EMPTY);

}  // namespace zt
