#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>

#include "zt/platform/types.h"

namespace zt {
namespace {

// Socket addresses travel whole, so a new one must not carry what its storage held before.
TEST(SocketAddress, ANewOneIsZeroInAllItsBytes) {
  alignas(SOCKADDR_INET) uint8_t storage[sizeof(SOCKADDR_INET)];
  for (int form = 0; form < 2; ++form) {
    std::memset(storage, 0xAB, sizeof(storage));
    if (form == 0) {
      ::new (storage) SOCKADDR_INET{};
    } else {
      ::new (storage) SOCKADDR_INET;
    }
    for (size_t i = 0; i < sizeof(storage); ++i)
      EXPECT_EQ(storage[i], 0) << "form " << form << " byte " << i;
  }
}

}  // namespace
}  // namespace zt
