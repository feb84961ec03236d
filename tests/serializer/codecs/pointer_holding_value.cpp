// Values whose types hold pointers, written or read on their own: a view, an aggregate of a
// program's own holding a pointer, the library's own classes that hold pointers, and classes
// derived from a view and from a shared pointer (an aggregate, and a class with a constructor
// of its own). None compiles, and the compiler says, once for each type, what a value may be and
// how a class holding no pointer declares itself. Not part of the test program: the
// pointer_holding_value_message test compiles it and reads what the compiler says.
#include <cstdint>
#include <string_view>

#include "zt/zt.h"

namespace own {
struct Pointed {
  const char* p = nullptr;
  uint32_t n = 0;
};
struct Tagged : std::string_view {};
struct Shared : zt::Referenceable {};
struct Handle : zt::TPtr<Shared> {
  Handle() {}
};
}  // namespace own

namespace zt {

Status WriteAndRead(ZtBinaryArray* out, std::string_view& view, own::Pointed& pointed, Text& text,
                    Block& block, ZtStructInfo& base, ZtArrayPosition& position,
                    platform::Heap& heap, const ZtMemberInfo& member, own::Tagged& tagged,
                    own::Handle& handle) {
  Status s = WriteValue(out, nullptr, view);
  if (s.ok()) s = ReadValue(out, pointed);
  if (s.ok()) s = WriteValue(Registry(), out, nullptr, text);
  if (s.ok()) s = ReadValue(Registry(), out, block);
  if (s.ok()) s = WriteValue(out, nullptr, base);
  if (s.ok()) s = WriteValue(out, nullptr, position);
  if (s.ok()) s = ReadValue(out, heap);
  if (s.ok()) s = WriteValue(out, nullptr, member);
  if (s.ok()) s = WriteValue(out, nullptr, tagged);
  if (s.ok()) s = ReadValue(out, handle);
  return s;
}

}  // namespace zt
