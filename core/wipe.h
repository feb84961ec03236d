// Wiping of secrets: bytes overwritten in a way the compiler may not drop.
#pragma once

#include <cstddef>

namespace zt {

// Overwrites the n bytes at p with zeros, even when the memory is released right after.
void SecureWipe(void* p, size_t n) noexcept;

}  // namespace zt
