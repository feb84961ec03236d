#include "zt/serializer/registry/crc32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace zt {
namespace {

// The register shifted one bit at a time, as the polynomial is defined.
uint32_t BitwiseUpdate(const uint8_t* p, uint32_t length, uint32_t crc) {
  for (uint32_t i = 0; i < length; ++i) {
    crc ^= static_cast<uint32_t>(p[i]) << 24;
    for (int k = 0; k < 8; ++k)
      crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  return crc;
}

TEST(Crc32, CheckValue) {
  EXPECT_EQ(Crc32("123456789", 9), 0xFC891918u);
  EXPECT_EQ(Crc32("", 0), 0u);
}

// Every length up to past the vector routine's block sizes, at every start within a word
// and from registers that are all ones, zero and arbitrary: each length takes its own path
// through the short-run handling.
TEST(Crc32, MatchesTheBitwiseRegisterAtEveryLength) {
  std::mt19937 random(43);
  std::vector<uint8_t> bytes(300 + 8);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
  const uint32_t registers[] = {0xFFFFFFFFu, 0u, 0x80000001u, static_cast<uint32_t>(random())};
  for (uint32_t start = 0; start < 8; ++start) {
    for (uint32_t length = 0; length <= 300; ++length) {
      for (uint32_t crc : registers) {
        const uint8_t* p = bytes.data() + start;
        ASSERT_EQ(internal::Crc32Update(p, length, crc), BitwiseUpdate(p, length, crc))
            << "start " << start << " length " << length << " register " << crc;
      }
    }
  }
}

// A run checksummed in two pieces gives what the whole run gives, wherever it is cut.
TEST(Crc32, PiecesChainToTheWhole) {
  std::vector<uint8_t> bytes(200);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 37 + 11);
  for (uint32_t length : {7u, 15u, 16u, 17u, 63u, 64u, 200u}) {
    const uint32_t whole = Crc32(bytes.data(), length);
    for (uint32_t cut = 0; cut <= length; ++cut) {
      const uint32_t head = internal::Crc32Update(bytes.data(), cut, 0xFFFFFFFFu);
      EXPECT_EQ(~internal::Crc32Update(bytes.data() + cut, length - cut, head), whole)
          << "length " << length << " cut " << cut;
    }
  }
}

}  // namespace
}  // namespace zt
