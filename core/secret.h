// Secrets (passwords, PINs): wiped whole when emptied, replaced or released.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/status.h"
#include "core/wide_string.h"

namespace zt {

template <class M>
struct TZtMemberInfo;

// Overwrites n bytes with zeros (a password or PIN held in a fixed field); the stores stay
// even when the memory is released next.
void WipeBytes(void* p, size_t n) noexcept;

// A secret text: the layout and wire form of a ZTUString, without its text form. Its buffer
// is never reused: emptying or replacing the text releases it first, and releasing a
// guarded block overwrites all of it.
class ZtSecretText {
 public:
  constexpr ZtSecretText() noexcept = default;
  // Deep copies; when a copy fails the target is empty.
  ZtSecretText(const ZtSecretText& other) noexcept { Assign(other).Ignore(); }
  ZtSecretText& operator=(const ZtSecretText& other) noexcept {
    Assign(other).Ignore();
    return *this;
  }
  ~ZtSecretText() = default;

  // Releases the text.
  void Wipe() noexcept { text_.Free(); }
  // Replace the text as ZTUString's assignments do; every failure leaves it empty.
  [[nodiscard]] Status Assign(const char16_t* text, uint32_t byteLen) noexcept;
  [[nodiscard]] Status Assign(const char16_t* text) noexcept;
  [[nodiscard]] Status Assign(const ZtSecretText& other) noexcept;

  const char16_t* c_str() const noexcept { return text_.c_str(); }
  // Length in bytes, terminator not counted.
  uint16_t length() const noexcept { return text_.length(); }
  bool empty() const noexcept { return text_.empty(); }

  friend bool operator==(const ZtSecretText& a, const ZtSecretText& b) noexcept {
    return a.text_.Compare(b.text_, false) == 0;
  }

 private:
  template <class M>
  friend struct TZtMemberInfo;  // the member descriptor reads and writes the text itself

  [[nodiscard]] Status Take(ZTUString& fresh, Status status) noexcept;

  ZTUString text_;
};

}  // namespace zt
