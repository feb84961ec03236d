// A fixed array of records written and read on its own: it does not compile, and the compiler
// says why. As a member it is one entry of struct records; on its own it would be its raw
// memory, neither checked nor read as records. Not part of the test program: the
// record_array_value_message test compiles it and reads what the compiler says.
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

Status WriteAndReadTwo(const TypeRegistry& registry, ZtBinaryArray* out) {
  own::Point two[2];
  Status s = WriteValue(registry, out, nullptr, two);
  if (s.ok()) s = ReadValue(registry, out, two);
  return s;
}

}  // namespace zt
