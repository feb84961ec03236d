// A record whose members hold 0 or 1 in each byte (a bool, an enumeration over bool, a fixed
// array of bools) given a stated default that sets their bytes (zt::Fill, zt::Block): the
// description does not compile, and the compiler says why, once for each of the four members.
// Beside them, the same defaults given numbers compile. Not part of the test program: the
// bool_byte_default_message test compiles it and reads what the compiler says.
#include <cstdint>

#include "zt/zt.h"

namespace own {
enum class Toggle : bool { kOff, kOn };
struct Panel {
  bool on = false;
  Toggle toggle = Toggle::kOff;
  bool flags[2] = {};
  bool more[2] = {};
  uint32_t words[2] = {};
  uint8_t bytes[2] = {};
};
inline constexpr uint8_t kOnes[2] = {1, 1};
}  // namespace own

namespace zt {
ZT_RECORD_TYPE(own::Panel);
}  // namespace zt

ZT_DESCRIBE(own::Panel) {
  ZT_MEMBER(on, "bool", zt::Fill{0xFF});
  ZT_MEMBER(toggle, "Toggle", zt::Block{own::kOnes});
  ZT_MEMBER(flags, "bool", zt::Fill{1});
  ZT_MEMBER(more, "bool", zt::Block{own::kOnes});
  ZT_MEMBER(words, "DWORD", zt::Fill{0x7F});
  ZT_MEMBER(bytes, "BYTE", zt::Block{own::kOnes});
}
