// Members whose types hold pointers: a view (its address would travel, and a read would set it
// from a peer's bytes), a fixed array of views, a list of aggregates holding a pointer and a
// secret field holding one. None compiles, and the compiler says, once for each type, what a
// member may be and how a class holding no pointer declares itself. Not part of the test
// program: the pointer_holding_member_message test compiles it and reads what the compiler
// says.
#include <cstdint>
#include <string_view>

#include "zt/zt.h"

namespace own {
struct Span {
  const uint8_t* bytes = nullptr;
  uint32_t length = 0;
};
struct KeyRef {
  const uint8_t* bytes = nullptr;
};
struct Greeting {
  std::string_view text;
  uint32_t id = 0;
  std::u16string_view names[2];
  zt::ZtArray<Span> spans;
  KeyRef key;
};
}  // namespace own

namespace zt {
ZT_RECORD_TYPE_NAMED(own::Greeting, "Greeting");
}  // namespace zt

ZT_DESCRIBE(own::Greeting) {
  ZT_MEMBER(text, "LPCSTR");
  ZT_MEMBER(id, "DWORD");
  ZT_MEMBER(names, "LPCWSTR");
  ZT_MEMBER(spans, "ZtArray<Span>");
  ZT_SECRET_FIELD(key, "KeyRef");
}
