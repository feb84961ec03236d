// Strings that hold secrets (passwords, PINs): wiped whole whenever their text goes.
#pragma once

#include <cstddef>

#include "core/status.h"
#include "core/wide_string.h"

namespace zt {

// Overwrites n bytes with zeros in a way the compiler keeps even when the memory is about
// to be released.
void WipeBytes(void* p, std::size_t n) noexcept;

// A ZTUString for a secret, with the same layout and the same wire form. Its whole buffer is
// overwritten before the buffer is released, and the spare bytes after the terminator are
// overwritten whenever a shorter text replaces a longer one in place, so no earlier text
// stays behind. It has no text form: a record's text never shows it. Change it through its
// own assignments below; the base's other mutators (append, format) do not wipe.
class ZtSecretString : public ZTUString {
 public:
  constexpr ZtSecretString() noexcept = default;
  ZtSecretString(const ZtSecretString& other) noexcept;
  ZtSecretString(ZtSecretString&& other) noexcept : ZTUString(static_cast<ZTUString&&>(other)) {}
  ZtSecretString& operator=(const ZtSecretString& other) noexcept;
  ZtSecretString& operator=(ZtSecretString&& other) noexcept;
  ~ZtSecretString() { Wipe(); }

  // Overwrites the whole buffer, then releases it: {0, 0, null}.
  void Wipe() noexcept;
  // Overwrites the buffer after the text's terminator.
  void WipeSpare() noexcept;

  // ZTUString's assignments, with the spare bytes wiped afterwards (and the whole buffer
  // wiped where a failure or a null text releases it).
  Status Assign(const char16_t* text, uint32_t byteLen) noexcept;
  Status Assign(const char16_t* text) noexcept;
  Status Assign(const ZTUString* other) noexcept;
  // Emptying and freeing wipe the whole buffer.
  void Empty() noexcept { Wipe(); }
  void Free() noexcept { Wipe(); }
};

}  // namespace zt
