// Run-time arguments of the applications a rule names.
#pragma once

#include "zt/core/refcount.h"

namespace zt {

// Arguments of the applications a rule names, kept by whoever evaluates rules; this layer
// only shares and releases them.
struct ZtAppPathArgs : Referenceable {};

}  // namespace zt
