// A class declared to travel as its bytes, with an assignment of its own and an alignment of
// four, read on its own: it does not compile, and the compiler says how to declare it. Not
// part of the test program: the declared_aligned_class_message test compiles it and reads what
// the compiler says.
#include <cstdint>

#include "zt/zt.h"

namespace own {
class Pin {
 public:
  Pin() = default;
  Pin(const Pin&) = default;
  Pin& operator=(const Pin& other) noexcept {
    if (this != &other) digits_ = other.digits_;
    return *this;
  }

 private:
  uint32_t digits_ = 0;
};
}  // namespace own

template <>
inline constexpr bool zt::kTravelsRaw<own::Pin> = true;

namespace zt {

Status Read(ZtBinaryArray* in, own::Pin& pin) { return ReadValue(in, pin); }

}  // namespace zt
