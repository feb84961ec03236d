// Wiping of secrets.
#include "core/wipe.h"

#include <string.h>

namespace zt {

void SecureWipe(void* p, size_t n) noexcept {
  if (p != nullptr && n != 0) explicit_bzero(p, n);
}

}  // namespace zt
