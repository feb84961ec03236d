// One value of each kind of type nothing carries, written on its own or held in an aggregate: a
// pointer, a class known to hold pointers, a polymorphic class, a class that cannot be
// assigned, a long double, an enumeration of no fixed underlying type. None compiles, and the
// compiler names each cause with its own way on. Not part of the test program: the
// uncarried_causes_message test compiles it and reads what the compiler says.
#include <cstdint>
#include <string>

#include "zt/zt.h"

namespace own {
struct Link {
  const char* next = nullptr;
};
struct Named {
  std::string name;
  uint32_t id = 0;
};
struct Shape {
  virtual ~Shape() = default;
  uint32_t sides = 0;
};
struct Fixed {
  const uint32_t id = 0;
};
struct Measure {
  long double value = 0;
};
enum Colour { kRed, kGreen };
}  // namespace own

namespace zt {

Status WriteEach(ZtBinaryArray* out, const own::Link& link, const own::Named& named,
                 const own::Shape& shape, const own::Fixed& fixed, const own::Measure& measure,
                 own::Colour colour) {
  Status s = WriteValue(out, nullptr, link);
  if (s.ok()) s = WriteValue(out, nullptr, named);
  if (s.ok()) s = WriteValue(out, nullptr, shape);
  if (s.ok()) s = WriteValue(out, nullptr, fixed);
  if (s.ok()) s = WriteValue(out, nullptr, measure);
  if (s.ok()) s = WriteValue(out, nullptr, colour);
  return s;
}

}  // namespace zt
