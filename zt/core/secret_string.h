// Counted strings that hold secrets: the ZTUString layout and wire form, nothing left behind.
#pragma once

#include <cstdint>

#include "zt/core/status.h"
#include "zt/core/wide_string.h"

namespace zt {

// A password or another secret text. It travels exactly as a ZTUString (the text before
// its first zero code unit, then one zero), but its text never lingers in memory: a buffer
// is never reused for another text, and every buffer it lets go (released, replaced,
// emptied) is overwritten whole before it returns to the heap. It has no text form, so no
// record text or log shows it.
class ZtSecretString : private ZTUString {
 public:
  ZtSecretString() noexcept = default;
  ZtSecretString(const ZtSecretString& other) noexcept : ZTUString() { Assign(other).Ignore(); }
  ZtSecretString(ZtSecretString&& other) noexcept : ZTUString(static_cast<ZTUString&&>(other)) {}
  ZtSecretString& operator=(const ZtSecretString& other) noexcept {
    Assign(other).Ignore();
    return *this;
  }
  ZtSecretString& operator=(ZtSecretString&& other) noexcept {
    Take(static_cast<ZTUString&&>(other));
    return *this;
  }
  ~ZtSecretString() = default;  // the release overwrites the buffer

  // Copies `byteLen` bytes of UTF-16 text into a new buffer, then wipes the old one. Fails
  // as ZTUString::Assign does, leaving the secret empty.
  Status Assign(const char16_t* text, uint32_t byteLen) noexcept;
  // Zero-terminated text; null empties the secret and succeeds.
  Status Assign(const char16_t* text) noexcept;
  Status Assign(const ZtSecretString& other) noexcept {
    return &other == this ? Status(kStatusOk) : Assign(other.c_str(), other.length());
  }
  // Takes the buffer of `text`, which is left empty; the old buffer is wiped.
  void Take(ZTUString&& text) noexcept;
  // Wipes the text and releases its buffer.
  void Clear() noexcept { Free(); }

  using ZTUString::c_str;
  using ZTUString::capacity;
  using ZTUString::empty;
  using ZTUString::length;
  using ZTUString::LengthBeforeZero;
  using ZTUString::size;

  // Same text. Every code unit of the common length is looked at, whatever differs first.
  friend bool operator==(const ZtSecretString& a, const ZtSecretString& b) noexcept {
    if (a.length() != b.length()) return false;
    const char16_t* x = a.c_str();
    const char16_t* y = b.c_str();
    char16_t diff = 0;
    for (uint32_t i = 0; i < a.length() / 2u; ++i) diff |= static_cast<char16_t>(x[i] ^ y[i]);
    return diff == 0;
  }
};

static_assert(sizeof(ZtSecretString) == sizeof(ZTUString));

}  // namespace zt
