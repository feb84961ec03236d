// A program's own call of the readers' measured assignment: it does not compile. That
// assignment takes the text as holding no zero code unit, unlooked at; given one holding a
// zero unit, the string would be written whole, the text after the unit read back as the next
// value. Not part of the test program: the measured_assign_message test compiles it and reads
// what the compiler says.
#include <string_view>

#include "zt/zt.h"

namespace zt {

Status AssignMeasuredByHand(ZTUString& string) {
  using namespace std::string_view_literals;
  constexpr std::u16string_view kZeroInside = u"ab\0cd"sv;
  return string.AssignMeasured(kZeroInside.data(), 2 * static_cast<uint32_t>(kZeroInside.size()));
}

}  // namespace zt
