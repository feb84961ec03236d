// Counted strings that hold secrets: the ZTUString layout and wire form, nothing left behind.
#pragma once

#include <cstdint>

#include "core/status.h"
#include "core/wide_string.h"

namespace zt {

// A password or another secret text. It travels exactly as a ZTUString, but its text never
// lingers in memory: a buffer is never reused for another text, and every buffer it lets go
// (released, replaced, emptied) is overwritten whole before it returns to the heap. It has
// no text form, so no record text or log shows it.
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
};

static_assert(sizeof(ZtSecretString) == sizeof(ZTUString));

}  // namespace zt
