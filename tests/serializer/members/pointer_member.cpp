// A member that is a pointer: it does not compile, and the compiler says what a member may be.
// Its bytes would be an address. Not part of the test program: the pointer_member_message
// test compiles it and reads what the compiler says.
#include <cstdint>

#include "zt/zt.h"

namespace own {
struct Counted {
  uint32_t* count = nullptr;
};
}  // namespace own

namespace zt {
ZT_RECORD_TYPE_NAMED(own::Counted, "Counted");
ZT_DESCRIBE(own::Counted) { ZT_MEMBER(count, "unsigned long*"); }
}  // namespace zt
