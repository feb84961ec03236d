// The program's own status type, under a name a library could also use: it is on the include
// path before the library's headers, which reach theirs as "zt/core/status.h".
#pragma once

namespace app {

struct Status {
  bool ok;
};

}  // namespace app
