// Record types of a program's own, described in one source (described_apart.cpp) and
// registered in another that sees only this header and the library's public one.
#pragma once

#include <cstdint>

#include "zt/zt.h"

namespace own {

struct Point {
  uint32_t x = 0;
  uint32_t y = 0;
};
struct Shape {
  zt::ZTUString name;
  zt::ZtArray<Point> corners;
};

}  // namespace own

namespace zt {
ZT_RECORD_TYPE(own::Point);
ZT_RECORD_TYPE(own::Shape);
}  // namespace zt
