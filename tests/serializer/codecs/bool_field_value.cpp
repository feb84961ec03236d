// Aggregates with a bool field, or a field of an enumeration over bool: a value written on its
// own, a value read on its own and a record's member. None compiles, and the compiler says,
// once for each type, that such a field keeps an aggregate from travelling as its bytes and
// what carries it. Not part of the test program: the bool_field_value_message test compiles
// it and reads what the compiler says.
#include <cstdint>

#include "zt/zt.h"

namespace own {
enum class Toggle : bool { kOff, kOn };
struct Flagged {
  uint32_t n = 0;
  bool on = false;
};
struct Toggled {
  Toggle toggle = Toggle::kOff;
  uint8_t level = 0;
};
struct Switch {
  bool flags[2] = {};
};
struct Panel {
  Switch main;
};
}  // namespace own

namespace zt {
ZT_RECORD_TYPE(own::Panel);

Status WriteAndRead(ZtBinaryArray* out, const own::Flagged& flagged, own::Toggled& toggled) {
  Status s = WriteValue(out, nullptr, flagged);
  if (s.ok()) s = ReadValue(out, toggled);
  return s;
}
}  // namespace zt

ZT_DESCRIBE(own::Panel) { ZT_MEMBER(main, "Switch"); }
