// Secrets: wiping fields and secret texts.
#include "core/secret.h"

#include <cstring>
#include <utility>

namespace zt {

void WipeBytes(void* p, size_t n) noexcept {
  if (n == 0) return;
  std::memset(p, 0, n);
  // The compiler must assume the zeros are read: they are never dropped as dead stores.
  __asm__ __volatile__("" : : "r"(p) : "memory");
}

Status ZtSecretText::Take(ZTUString& fresh, Status status) noexcept {
  if (status.failed()) {
    text_.Free();
    return status;
  }
  text_ = std::move(fresh);  // releases the old buffer
  return kStatusOk;
}

Status ZtSecretText::Assign(const char16_t* text, uint32_t byteLen) noexcept {
  ZTUString fresh;
  const Status status = fresh.Assign(text, byteLen);
  return Take(fresh, status);
}

Status ZtSecretText::Assign(const char16_t* text) noexcept {
  ZTUString fresh;
  const Status status = fresh.Assign(text);
  return Take(fresh, status);
}

Status ZtSecretText::Assign(const ZtSecretText& other) noexcept {
  if (&other == this) return kStatusOk;
  if (other.empty()) {
    Wipe();
    return kStatusOk;
  }
  ZTUString fresh;
  const Status status = fresh.Assign(&other.text_);
  return Take(fresh, status);
}

}  // namespace zt
