// A record with a member of two dimensions: its description does not compile, and the compiler
// names the two ways on, which the record beside it takes (rows of a std::array, rows of a plain
// struct). Not part of the test program: the grid_member_message test compiles it and reads
// what the compiler says.
#include <array>
#include <cstdint>

#include "zt/zt.h"

namespace own {
struct Grid {
  uint16_t cells[2][3] = {};
};
struct Row {
  uint16_t cells[3];
};
struct Rows {
  std::array<std::array<uint16_t, 3>, 2> listed = {};
  Row rows[2] = {};
};
}  // namespace own

namespace zt {
ZT_RECORD_TYPE(own::Grid);
ZT_RECORD_TYPE(own::Rows);
}  // namespace zt

ZT_DESCRIBE(own::Grid) { ZT_MEMBER(cells, "WORD"); }
ZT_DESCRIBE(own::Rows) {
  ZT_MEMBER(listed, "WORD[3][2]");
  ZT_MEMBER(rows, "Row");
}
