// Strings that hold secrets.
#include "core/secret_string.h"

#include <cstring>

namespace zt {

void WipeBytes(void* p, std::size_t n) noexcept {
  if (n == 0) return;
  std::memset(p, 0, n);
  // The compiler must assume the zeros are read: the stores stay.
  __asm__ __volatile__("" : : "r"(p) : "memory");
}

ZtSecretString::ZtSecretString(const ZtSecretString& other) noexcept : ZTUString() {
  Assign(&other).Ignore();
}

ZtSecretString& ZtSecretString::operator=(const ZtSecretString& other) noexcept {
  Assign(&other).Ignore();
  return *this;
}

ZtSecretString& ZtSecretString::operator=(ZtSecretString&& other) noexcept {
  if (this != &other) {
    Wipe();
    ZTUString::operator=(static_cast<ZTUString&&>(other));
  }
  return *this;
}

void ZtSecretString::Wipe() noexcept {
  // The buffer belongs to this string; only its reader is const.
  if (capacity() != 0) WipeBytes(const_cast<char16_t*>(c_str()), capacity());
  ZTUString::Free();
}

void ZtSecretString::WipeSpare() noexcept {
  const uint32_t used = length() + 2u;  // the text and its terminator
  if (capacity() > used) {
    WipeBytes(reinterpret_cast<char*>(const_cast<char16_t*>(c_str())) + used, capacity() - used);
  }
}

// A failed assignment frees the buffer, which the guarded heap fills before releasing it; a
// successful one either took a new buffer (the old one released the same way) or wrote over
// the old text in place, leaving only the spare bytes to wipe.
Status ZtSecretString::Assign(const char16_t* text, uint32_t byteLen) noexcept {
  if (text == nullptr && byteLen == 0) {
    Wipe();
    return kStatusOk;
  }
  const Status status = ZTUString::Assign(text, byteLen);
  WipeSpare();
  return status;
}

Status ZtSecretString::Assign(const char16_t* text) noexcept {
  if (text == nullptr) {
    Wipe();
    return kStatusOk;
  }
  const Status status = ZTUString::Assign(text);
  WipeSpare();
  return status;
}

Status ZtSecretString::Assign(const ZTUString* other) noexcept {
  if (other == this) return kStatusOk;
  if (other == nullptr) {
    Wipe();
    return kStatusOk;
  }
  const Status status = ZTUString::Assign(other);
  WipeSpare();
  return status;
}

}  // namespace zt
