// Counted strings that hold secrets.
#include "zt/core/secret_string.h"

#include <utility>

namespace zt {

Status ZtSecretString::Assign(const char16_t* text, uint32_t byteLen) noexcept {
  // The text may lie in this string's own buffer: copy it before the buffer goes.
  ZTUString fresh;
  const Status status = fresh.Assign(text, byteLen);
  Take(std::move(fresh));
  return status;
}

Status ZtSecretString::Assign(const char16_t* text) noexcept {
  ZTUString fresh;
  const Status status = fresh.Assign(text);
  Take(std::move(fresh));
  return status;
}

void ZtSecretString::Take(ZTUString&& text) noexcept {
  if (&text == static_cast<ZTUString*>(this)) return;
  Free();
  ZTUString::operator=(std::move(text));
}

}  // namespace zt
