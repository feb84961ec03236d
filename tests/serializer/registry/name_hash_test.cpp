#include "zt/serializer/registry/name_hash.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string_view>
#include <vector>

#include "zt/serializer/registry/crc32.h"
#include "zt/serializer/registry/run_time_name_hash.h"

namespace zt {

using internal::MemberKey;
using internal::NameHashAtRunTime;
using internal::SameCharacters;

namespace {

TEST(NameHash, ReferenceValues) {
  struct Case {
    const char* name;
    uint32_t hash;
  };
  const Case cases[] = {
      {"", 0x7EBC6E8B},     {"a", 0xEDA86EEC},
      {"abc", 0xCCA76FB0},  {"JournalSignatureUpdate", 0x64FB7771},
      {"\xC0", 0xED076E4B},  // the byte counts as -64
      {"Desc", 0x3C707008}, {"ZTUString", 0x72387201},
      {"task", 0x3D2C703C}, {"TSSTask", 0x8E2A711B},
  };
  for (const Case& c : cases) EXPECT_EQ(NameHash(c.name), c.hash) << c.name;
  EXPECT_EQ(MemberKey("Desc", "ZTUString"), 0x4E480209u);
  EXPECT_EQ(MemberKey("task", "TSSTask"), 0xB3060127u);
  // Spaces of the declared spelling enter the key.
  EXPECT_NE(MemberKey("m", "ZtArray< DWORD >"), MemberKey("m", "ZtArray<DWORD>"));
}

// The lookup's hash agrees with NameHash at every length around its steps of eight and
// sixteen characters and the masked last step, with bytes above 0x7F in a step, in the last
// one and alone.
TEST(NameHash, RunTimeHashAgrees) {
  const char* const names[] = {
      "",
      "a",
      "abc",
      "ZTUString",
      "\xC0",
      "abcdefg",
      "abcdefgh",
      "abcdefghi",
      "CTL_OUT_SET_ZTPROPERTYVALUES_LIST",
      "ZtIpsAllUserAppControlStatisticHash",
      "abcdefgh\xC0",
      "\377\200\177\001abcdXYZ01234567",
      "abcdefg\x80hijklmnopq",
      "~~~~~~~~~~~~~~~~",
      "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF",
  };
  for (const char* name : names) {
    EXPECT_EQ(NameHashAtRunTime(name), NameHash(std::string_view(name))) << name;
  }
  // Each of these bytes at each place, in names of 1 to 40 characters held, with their length
  // given, in buffers of just that size (a sanitizer build sees a load past them).
  for (size_t length = 1; length <= 40; ++length) {
    std::vector<char> buffer(length);
    for (size_t at = 0; at < length; ++at) {
      for (int byte : {0x01, 0x7F, 0x80, 0xC0, 0xFF}) {
        for (size_t i = 0; i < length; ++i) buffer[i] = static_cast<char>('A' + (i * 7) % 50);
        buffer[at] = static_cast<char>(byte);
        ASSERT_EQ(NameHashAtRunTime(buffer.data(), length),
                  NameHash(std::string_view(buffer.data(), length)))
            << length << " " << at << " " << byte;
      }
    }
  }
}

// The comparison of a lookup's name sees every character of the length it is given, and none
// beyond: the characters sit in buffers of just that length (a sanitizer build sees a load
// past them), one of them changed at each place in turn, at every length the comparison
// takes in words, half-words and single characters.
TEST(NameHash, SameCharactersSeesEachCharacterOfTheLength) {
  for (size_t n = 0; n <= 40; ++n) {
    std::vector<char> a(n), b(n);
    for (size_t i = 0; i < n; ++i) a[i] = b[i] = static_cast<char>('A' + (i * 7) % 50);
    EXPECT_TRUE(SameCharacters(a.data(), b.data(), n)) << n;
    for (size_t i = 0; i < n; ++i) {
      b[i] = static_cast<char>(b[i] ^ 0x20);
      EXPECT_FALSE(SameCharacters(a.data(), b.data(), n)) << n << " " << i;
      b[i] = a[i];
    }
  }
}

// The table recurrence the checksum is defined by.
uint32_t ReferenceCrc(const uint8_t* data, size_t n, uint32_t crc) {
  uint32_t table[256];
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t r = i << 24;
    for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
    table[i] = r;
  }
  EXPECT_EQ(table[1], 0x04C11DB7u);
  for (size_t i = 0; i < n; ++i) crc = (crc << 8) ^ table[(crc >> 24) ^ data[i]];
  return crc;
}

TEST(Crc32, CheckValueAndAgreementWithTheTableRecurrence) {
  EXPECT_EQ(Crc32("123456789", 9), 0xFC891918u);
  std::vector<uint8_t> bytes(4099);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 131 + 7);
  for (size_t len : {0u, 1u, 3u, 64u, 255u, 4099u}) {
    for (uint32_t seed : {0xFFFFFFFFu, 0u, 0x12345678u}) {
      EXPECT_EQ(
          internal::Crc32Update(bytes.data() + 1, static_cast<uint32_t>(len - (len ? 1 : 0)), seed),
          ReferenceCrc(bytes.data() + 1, len - (len ? 1 : 0), seed));
    }
  }
  // Split runs chain.
  const uint32_t whole = internal::Crc32Update(bytes.data(), 1000, 0xFFFFFFFFu);
  EXPECT_EQ(internal::Crc32Update(bytes.data() + 400, 600,
                                  internal::Crc32Update(bytes.data(), 400, 0xFFFFFFFFu)),
            whole);
}

}  // namespace
}  // namespace zt
