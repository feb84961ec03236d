// A record with a std::string member: its description does not compile, and the compiler says
// what a member may be. Not part of the test program: the uncarried_member_message test
// compiles it and reads what the compiler says.
#include <string>

#include "zt/zt.h"

namespace own {
struct Named {
  std::string name;
};
}  // namespace own

namespace zt {
ZT_RECORD_TYPE(own::Named);
}  // namespace zt

ZT_DESCRIBE(own::Named) { ZT_MEMBER(name, "string"); }
