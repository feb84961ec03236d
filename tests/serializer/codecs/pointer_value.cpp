// A pointer written or read as a value on its own: it does not compile, and the compiler says
// why. It would travel as an address, and a read would set it from a peer's bytes. Not part
// of the test program: the pointer_value_message test compiles it and reads what the
// compiler says.
#include <cstdint>

#include "zt/zt.h"

namespace own {
struct Point {
  uint32_t x = 0;
  uint32_t y = 0;
};
}  // namespace own

namespace zt {
ZT_RECORD_TYPE_NAMED(own::Point, "Point");

Status WriteAndReadPointers(const TypeRegistry& registry, ZtBinaryArray* out, own::Point* point) {
  Status s = WriteValue(registry, out, nullptr, point);
  if (s.ok()) s = WriteValue(out, nullptr, &point->x);
  if (s.ok()) s = ReadValue(registry, out, point);
  if (s.ok()) s = ReadValue(out, point);
  return s;
}

}  // namespace zt
